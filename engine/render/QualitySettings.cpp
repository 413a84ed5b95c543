/*
 * Keeps the chosen shadow projection in an attachment of the running application, not in a global.
 * Without an application a set is dropped and a get answers StableFit.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Application.h"

namespace engine::QualitySettings {

namespace {

struct QualityState {
    ShadowProjection shadowProjection = ShadowProjection::StableFit;
};

} // namespace

ShadowProjection GetShadowProjection()
{
    Application* app = Application::Instance();
    return app != nullptr ? app->Attachment<QualityState>().shadowProjection : ShadowProjection::StableFit;
}

void SetShadowProjection(ShadowProjection projection)
{
    if (Application* app = Application::Instance()) {
        app->Attachment<QualityState>().shadowProjection = projection;
    }
}

} // namespace engine::QualitySettings

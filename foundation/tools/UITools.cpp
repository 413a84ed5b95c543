/*
 * Greys buttons and single images out and back by swapping their material. For a button, the
 * listener's disable flag both blocks it and records its state, so the flag is tested first and
 * the press effect and images follow it. The image overloads look at no flag and act on every
 * call.
 */
#include "foundation/tools/UITools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "foundation/components/ButtonEffect.h"
#include "foundation/ui_base/UIEventListener.h"

namespace UITools {

namespace {

std::shared_ptr<engine::Material> s_GrayMat;

void SetImagesMaterial(engine::GameObject& obj, const std::shared_ptr<engine::Material>& material)
{
    for (engine::Image* image : obj.GetComponentsInChildren<engine::Image>()) {
        image->SetMaterial(material);
    }
}

} // namespace

// Callers share one material, so a property changed on it reaches them all. A failed shader lookup
// is not remembered, and the next call tries again.
std::shared_ptr<engine::Material> GetGrayMat()
{
    if (!s_GrayMat) {
        if (auto shader = engine::Shader::Find("Custom/UI-Gray")) {
            s_GrayMat = std::make_shared<engine::Material>(std::move(shader));
        }
    }
    return s_GrayMat;
}

void SetUIGray(engine::GameObject& obj)
{
    auto* listener = obj.GetComponent<UIEventListener>();
    if (listener == nullptr || listener->disable) {
        return;
    }
    listener->disable = true;
    if (auto* effect = obj.GetComponent<ButtonEffect>()) {
        effect->disable = true;
    }
    SetImagesMaterial(obj, GetGrayMat());
}

void ResetUI(engine::GameObject& obj)
{
    auto* listener = obj.GetComponent<UIEventListener>();
    if (listener == nullptr || !listener->disable) {
        return;
    }
    listener->disable = false;
    if (auto* effect = obj.GetComponent<ButtonEffect>()) {
        effect->disable = false;
    }
    // Earlier materials are not saved by SetUIGray, so images return to the default one, not to a
    // custom one they had before.
    SetImagesMaterial(obj, nullptr);
}

void SetUIGray(engine::Image& image) { image.SetMaterial(GetGrayMat()); }

void ResetUI(engine::Image& image) { image.SetMaterial(nullptr); }

} // namespace UITools

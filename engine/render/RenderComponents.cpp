/*
 * Ties template component names to their classes and hooks picture loading into template building.
 * It has to run before a template naming these components is read.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"

namespace engine {

void RegisterRenderComponents()
{
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    // MeshRenderer has no ReadTemplate of its own, so the lambda passes it to the base class's
    // reader as a Renderer.
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer",
                                              [](TemplateReader& r, MeshRenderer& m) { Renderer::ReadTemplate(r, m); });
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    // What a template brings is loading: its pictures are read there, not in its first frame.
    Templates::SetBuiltHook([](GameObject& root) {
        // Asked at each build rather than once at registration, so a later change of the answer
        // takes effect.
        if (FrameRenderer::PreparesAhead()) {
            FrameRenderer::PreparePictures(root);
        }
    });
}

} // namespace engine

/*
 * Blurs the camera's picture by repeated pairs of one-directional passes, then copies the result
 * to the destination. The shader and its material come from the base class.
 */
#include "shell/ui/adapters/BlurProjectorClip.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"

void BlurProjectorClip::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination)
{
    if (imgShader != nullptr) {
        engine::Material* blur = material();
        const int width = engine::Screen::Width();
        const int height = engine::Screen::Height();
        for (int pass = 0; pass < BlurAmount; ++pass) {
            // Horizontal into the temporary, vertical back into the source: in place, pass by pass.
            auto temporary = engine::RenderTexture::GetTemporary(width, height, 0, engine::FilterMode::Bilinear);
            // The pixel distance becomes a fraction of the screen width: 2 pixels on a width of
            // 1000 give 0.002. The other axis stays 0, so this blit samples horizontally.
            blur->SetVector("_Offset", {SampleStep / static_cast<float>(width), 0, 0, 0});
            engine::Graphics::Blit(source, temporary, blur);
            blur->SetVector("_Offset", {0, SampleStep / static_cast<float>(height), 0, 0});
            engine::Graphics::Blit(*temporary, &source, blur);
            engine::RenderTexture::ReleaseTemporary(temporary);
        }
    }
    // Runs on both paths, so with no shader or no passes the destination still receives the
    // picture.
    engine::Graphics::Blit(source, &destination);
}

void BlurProjectorClip::ReadTemplate(engine::TemplateReader& reader, BlurProjectorClip& effect)
{
    PostEffectBase::ReadTemplate(reader, effect);
    reader("BlurAmount", effect.BlurAmount)("SampleStep", effect.SampleStep);
}

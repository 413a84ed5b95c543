/*
 * Draws a texture over every pixel of a target as two opaque triangles. A blit first settles its
 * destination, reports itself to the recorder in force, then hands the triangles to the
 * rasterizer. Recorders form a chain through one static pointer, each remembering the one it
 * replaced.
 */
#include "engine/render/Graphics.h"

#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderKinds.h"
#include "engine/render/TextureCache.h"
#include "engine/render/raster/DrawList.h"
#include "engine/render/raster/Rasterizer.h"

#include <utility>
#include <vector>

namespace engine::Graphics {

void Blit(const Texture& source, RenderTexture* destination, const Material* material)
{
    // Held for the whole call, so that the raw pointer taken from it below stays valid.
    std::shared_ptr<RenderTexture> active = RenderTexture::Active();
    if (destination == nullptr) {
        destination = active.get();
    }
    // Recorded after the destination is resolved and before the size check, so a blit onto an
    // empty target still counts.
    if (BlitRecorder* recorder = BlitRecorder::Current(); recorder != nullptr) {
        BlitRecord record;
        record.source = &source;
        record.destination = destination;
        record.width = source.Width();
        record.height = source.Height();
        if (material != nullptr) {
            record.shader = material->GetShader() != nullptr ? material->GetShader()->Name() : std::string();
            for (const auto& [name, value] : material->Properties().Vectors()) {
                record.vectors.emplace(name, value);
            }
        }
        recorder->Add(std::move(record));
    }
    raster::PixelBuffer& target = destination != nullptr ? destination->Buffer() : FrameRenderer::ScreenBuffer();
    if (target.Width() <= 0 || target.Height() <= 0) {
        return;
    }
    // Drawing a buffer onto itself reads what it is writing: take a copy of the source first.
    std::vector<std::uint32_t> copy;
    raster::TextureView view = TextureCache::Get().View(&source);
    if (view.owner == &target) {
        copy = std::as_const(target).Colors();
        view.pixels = copy.data();
        view.owner = nullptr;
    }
    raster::DrawState state;
    state.blend = raster::BlendMode::Opaque;
    state.texture = view;
    const ShaderKind kind = ShaderKinds::Of(material, ShaderKind::Default);
    ShaderKinds::Apply(kind, material, state);
    // Set again because Apply is handed the state: whatever blend it leaves there, the blit must
    // replace the pixels.
    state.blend = raster::BlendMode::Opaque;
    const Color tint = ShaderKinds::TintOf(material);
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    // Maps the unit square to pixels and to texture coordinates alike: on a 200 by 100 target,
    // corner(1, 0) lies at x 200, y 0 with u 1, v 0.
    auto corner = [&](float x, float y) {
        raster::RasterVertex v;
        v.x = x * w;
        v.y = y * h;
        v.u = x;
        v.v = y;
        v.r = tint.r;
        v.g = tint.g;
        v.b = tint.b;
        v.a = tint.a;
        return v;
    };
    raster::Rasterizer raster(target);
    raster.DrawTriangle(state, corner(0, 0), corner(0, 1), corner(1, 1));
    raster.DrawTriangle(state, corner(1, 1), corner(1, 0), corner(0, 0));
    // Recorded draws must not outlive the copy they read.
    if (raster::DrawList* list = raster::DrawList::Recording(); list != nullptr && !copy.empty()) {
        // Settled while the copy is still alive; without a copy the draws can stay pending.
        list->Settle();
    }
    if (destination != nullptr) {
        destination->MarkDrawn();
    }
}

void Blit(const Texture& source, const std::shared_ptr<RenderTexture>& destination, const Material* material)
{
    Blit(source, destination.get(), material);
}

namespace {

BlitRecorder*& CurrentRecorder()
{
    static BlitRecorder* current = nullptr;
    return current;
}

} // namespace

BlitRecorder::BlitRecorder() : m_Previous(CurrentRecorder()) { CurrentRecorder() = this; }

// Puts the outer recorder back, which needs recorders to be destroyed in the reverse order of
// their construction, as nested scopes do.
BlitRecorder::~BlitRecorder() { CurrentRecorder() = m_Previous; }

BlitRecorder* BlitRecorder::Current() { return CurrentRecorder(); }

} // namespace engine::Graphics

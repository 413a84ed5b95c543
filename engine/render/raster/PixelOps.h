#pragma once
// The per-pixel arithmetic of the software rasteriser on premultiplied RGBA8 pixels (one uint32 a
// pixel, bytes r, g, b, a in memory order): texture fetches, modulation by a colour, and writing into
// the target with a blend. Each operation has an SSE2 path and a scalar twin that give the same
// bytes; the twin is what runs where SSE2 is missing or when a test switches the SIMD paths off.

#include <cstdint>

namespace engine::raster {

class PixelBuffer;

/// How a source pixel lands on the target.
enum class BlendMode { Opaque, Alpha, Additive };

/// A texture as the rasteriser reads it: premultiplied pixels, row 0 at the bottom.
struct TextureView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool bilinear = true;
    bool repeat = false;
    /// The buffer the pixels belong to when they are a render target's (recorded draws that read a
    /// target wait for the draws into it).
    const PixelBuffer* owner = nullptr;

    bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    bool operator==(const TextureView&) const = default;
};

/// x / 255 rounded to nearest, exact for x in [0, 65025].
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

constexpr std::uint32_t PackRgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t ChannelOf(std::uint32_t pixel, int channel) { return (pixel >> (8 * channel)) & 0xFFu; }

/// Premultiplies a straight-alpha pixel.
std::uint32_t Premultiply(std::uint32_t straight);
/// Back to straight alpha (a colour of a fully transparent pixel reads black).
std::uint32_t Unpremultiply(std::uint32_t premultiplied);

/// Whether the SSE2 paths run (true where the build has them); tests compare both.
bool SimdEnabled();
void SetSimdEnabled(bool enabled);
/// Whether the wider (AVX2) paths may run where the processor has them; off, the SSE2 paths do all.
bool WideSimdEnabled();
void SetWideSimdEnabled(bool enabled);

/// out[i] = (start + i step) >> 16 for i < count (a span's texel coordinates from 32 fraction bits),
/// where every value fits in 32 bits and count is at most 4096.
void StepSpan(std::int64_t start, std::int64_t step, int count, std::int32_t* out);
/// Fetches count texels at u, v (16.16 fixed point in texels, the texel centre at .5): nearest or
/// bilinear with 7-bit weights, edges clamped or repeated as the view says.
void SampleSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                std::uint32_t* out);
/// SampleSpan, then BlendSpan of what it fetched with no mask: the same bytes, without keeping the
/// fetched pixels (the commonest draw, a picture in its own colours).
void SampleBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                     BlendMode mode, std::uint32_t* target);
/// SampleBlendSpan of an upright run: u as StepSpan(uStart, uStep) gives it, v one value.
void SampleBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                    BlendMode mode, std::uint32_t* target);
/// SampleSpan, ModulateColourSpan by tint, then BlendSpan with no mask: the same bytes in one pass (a
/// tinted picture; a white tint changes nothing).
void SampleTintBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                         std::uint32_t tint, BlendMode mode, std::uint32_t* target);
/// SampleTintBlendSpan of an upright run, u and v as SampleBlendRow takes them.
void SampleTintBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                        std::uint32_t tint, BlendMode mode, std::uint32_t* target);
/// SampleSpan of an upright run, u and v as SampleBlendRow takes them.
void SampleRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
               std::uint32_t* out);
/// out[i] = out[i] x colour[i] per channel (both premultiplied).
void ModulateSpan(std::uint32_t* out, const std::uint32_t* colour, int count);
/// ModulateSpan by one colour for every pixel (a tint that does not change along a run).
void ModulateColourSpan(std::uint32_t* out, std::uint32_t colour, int count);
/// Writes count source pixels where mask[i] is not 0 (a null mask: every pixel).
void BlendSpan(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count, std::uint32_t* target);
/// BlendSpan of count source pixels all of one colour, with no mask (a flat colour over a run).
void BlendColourSpan(BlendMode mode, std::uint32_t colour, int count, std::uint32_t* target);
/// out[i] = value for i < count (a colour or a depth over a run; the same as std::fill).
void FillSpan(std::uint32_t value, int count, std::uint32_t* out);
void FillSpan(float value, int count, float* out);

/// Writes depth and colour where depth is at most depthRow[i] (a solid span facing the view, depth
/// tested and written).
void FillNearerSpan(float depth, std::uint32_t colour, int count, float* depthRow, std::uint32_t* row);

namespace scalar {
void StepSpan(std::int64_t start, std::int64_t step, int count, std::int32_t* out);
void SampleSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                std::uint32_t* out);
void SampleBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                     BlendMode mode, std::uint32_t* target);
void SampleBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                    BlendMode mode, std::uint32_t* target);
void SampleTintBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                         std::uint32_t tint, BlendMode mode, std::uint32_t* target);
void SampleTintBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                        std::uint32_t tint, BlendMode mode, std::uint32_t* target);
void SampleRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
               std::uint32_t* out);
void ModulateSpan(std::uint32_t* out, const std::uint32_t* colour, int count);
void ModulateColourSpan(std::uint32_t* out, std::uint32_t colour, int count);
void BlendSpan(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count, std::uint32_t* target);
void BlendColourSpan(BlendMode mode, std::uint32_t colour, int count, std::uint32_t* target);
void FillNearerSpan(float depth, std::uint32_t colour, int count, float* depthRow, std::uint32_t* row);
} // namespace scalar

} // namespace engine::raster

#include "engine/render/raster/PixelOps.h"

#include "engine/render/raster/PixelOpsKernels.h"

#include <algorithm>

// Texture fetches: bilinear taps four pixels a step on SSE2 and eight on AVX2, straight into the
// target with a blend (and a tint) where nothing is kept, upright runs from one window of texels.

namespace engine::raster {

namespace {

using kernels::BilinearTap;
using kernels::kSampleBlendChunk;
using kernels::NearestAt;
using kernels::TapAt;

} // namespace

// ----- scalar twins -----

namespace scalar {

void StepSpan(std::int64_t start, std::int64_t step, int count, std::int32_t* out)
{
    kernels::StepValues(start, step, count, out);
}

void SampleSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count, std::uint32_t* out)
{
    if (!texture.bilinear) {
        for (int i = 0; i < count; ++i) {
            out[i] = NearestAt(texture, u[i], v[i]);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const BilinearTap tap = TapAt(texture, u[i], v[i]);
        std::uint32_t result = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t h0 =
                (ChannelOf(tap.p00, c) * (128 - tap.fx) + ChannelOf(tap.p10, c) * tap.fx + 64) >> 7;
            const std::uint32_t h1 =
                (ChannelOf(tap.p01, c) * (128 - tap.fx) + ChannelOf(tap.p11, c) * tap.fx + 64) >> 7;
            result |= ((h0 * (128 - tap.fy) + h1 * tap.fy + 64) >> 7) << (8 * c);
        }
        out[i] = result;
    }
}

void SampleBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                     BlendMode mode, std::uint32_t* target)
{
    std::uint32_t fetched[kSampleBlendChunk];
    for (int i = 0, n = 0; i < count; i += n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::SampleSpan(texture, u + i, v + i, n, fetched);
        scalar::BlendSpan(mode, fetched, nullptr, n, target + i);
    }
}

void SampleBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                    BlendMode mode, std::uint32_t* target)
{
    std::int32_t u[kSampleBlendChunk];
    std::int32_t vs[kSampleBlendChunk];
    std::fill(vs, vs + std::min(count, kSampleBlendChunk), v);
    for (int i = 0, n = 0; i < count; i += n, uStart += uStep * n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::StepSpan(uStart, uStep, n, u);
        scalar::SampleBlendSpan(texture, u, vs, n, mode, target + i);
    }
}

void SampleTintBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                         std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
    std::uint32_t fetched[kSampleBlendChunk];
    for (int i = 0, n = 0; i < count; i += n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::SampleSpan(texture, u + i, v + i, n, fetched);
        scalar::ModulateColourSpan(fetched, tint, n);
        scalar::BlendSpan(mode, fetched, nullptr, n, target + i);
    }
}

void SampleTintBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                        std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
    std::int32_t u[kSampleBlendChunk];
    std::int32_t vs[kSampleBlendChunk];
    std::fill(vs, vs + std::min(count, kSampleBlendChunk), v);
    for (int i = 0, n = 0; i < count; i += n, uStart += uStep * n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::StepSpan(uStart, uStep, n, u);
        scalar::SampleTintBlendSpan(texture, u, vs, n, tint, mode, target + i);
    }
}

void SampleRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
               std::uint32_t* out)
{
    std::int32_t u[kSampleBlendChunk];
    std::int32_t vs[kSampleBlendChunk];
    std::fill(vs, vs + std::min(count, kSampleBlendChunk), v);
    for (int i = 0, n = 0; i < count; i += n, uStart += uStep * n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::StepSpan(uStart, uStep, n, u);
        scalar::SampleSpan(texture, u, vs, n, out + i);
    }
}

} // namespace scalar

// ----- SSE2 and AVX2 paths -----

#if ANT_RASTER_SSE2

namespace kernels {

namespace {

// Bilinear fetch of one texel with 16-bit lanes; the same arithmetic as the scalar twin.
inline std::uint32_t BilinearSse2(const TextureView& t, std::int32_t u, std::int32_t v)
{
    const BilinearTap tap = TapAt(t, u, v);
    const __m128i zero = _mm_setzero_si128();
    // Lanes 0-3: the bottom row's left texel, lanes 4-7: the top row's left texel; likewise right.
    const __m128i left = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(tap.p00)), _mm_cvtsi32_si128(static_cast<int>(tap.p01))),
        zero);
    const __m128i right = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(tap.p10)), _mm_cvtsi32_si128(static_cast<int>(tap.p11))),
        zero);
    const __m128i fx = _mm_set1_epi16(static_cast<short>(tap.fx));
    const __m128i gx = _mm_set1_epi16(static_cast<short>(128 - tap.fx));
    const __m128i rows = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, gx), _mm_mullo_epi16(right, fx)), _mm_set1_epi16(64)), 7);
    const __m128i top = _mm_srli_si128(rows, 8);
    const __m128i fy = _mm_set1_epi16(static_cast<short>(tap.fy));
    const __m128i gy = _mm_set1_epi16(static_cast<short>(128 - tap.fy));
    const __m128i result = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(rows, gy), _mm_mullo_epi16(top, fy)), _mm_set1_epi16(64)), 7);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(result, zero)));
}

// Two bilinear fetches at once: lanes 0-3 for the first pixel, 4-7 for the second.
inline void Bilinear2Sse2(const TextureView& t, std::int32_t ua, std::int32_t va, std::int32_t ub, std::int32_t vb,
                          std::uint32_t* out)
{
    const BilinearTap a = TapAt(t, ua, va);
    const BilinearTap b = TapAt(t, ub, vb);
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](std::uint32_t pa, std::uint32_t pb) {
        return _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(pa)), _mm_cvtsi32_si128(static_cast<int>(pb))), zero);
    };
    auto weights = [](std::uint32_t wa, std::uint32_t wb) {
        return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(wa)), _mm_set1_epi16(static_cast<short>(wb)));
    };
    const __m128i fx = weights(a.fx, b.fx);
    const __m128i gx = weights(128 - a.fx, 128 - b.fx);
    const __m128i fy = weights(a.fy, b.fy);
    const __m128i gy = weights(128 - a.fy, 128 - b.fy);
    const __m128i round = _mm_set1_epi16(64);
    const __m128i bottom = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(pair(a.p00, b.p00), gx), _mm_mullo_epi16(pair(a.p10, b.p10), fx)),
                      round),
        7);
    const __m128i top = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(pair(a.p01, b.p01), gx), _mm_mullo_epi16(pair(a.p11, b.p11), fx)),
                      round),
        7);
    const __m128i result =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(bottom, gy), _mm_mullo_epi16(top, fy)), round), 7);
    Store2(out, _mm_packus_epi16(result, zero));
}

// (a (128 - f) + b f + 64) >> 7 on 16-bit lanes, the twin's rounding, written as 128 a + (b - a) f:
// the same integers (the sum stays in 0..32640, so the lanes' wrapping cancels), one multiply fewer.
inline __m128i Lerp7Sse2(__m128i a, __m128i b, __m128i f)
{
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(a, 7), _mm_mullo_epi16(_mm_sub_epi16(b, a), f)), _mm_set1_epi16(64)),
        7);
}

// The weights of four pixels (32-bit lanes) in the 16-bit lanes of their channels: pixels 0, 1
// (low) or 2, 3 (high).
inline __m128i SpreadSse2(__m128i w, bool high)
{
    const __m128i doubled = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    return high ? _mm_unpackhi_epi32(doubled, doubled) : _mm_unpacklo_epi32(doubled, doubled);
}

inline __m128i WidenSse2(__m128i p, bool high)
{
    return high ? _mm_unpackhi_epi8(p, _mm_setzero_si128()) : _mm_unpacklo_epi8(p, _mm_setzero_si128());
}

// Splits four (left, right) texel pairs, each read as 64 bits, into the four lefts and the four rights.
inline void SplitPairs(__m128i pairs01, __m128i pairs23, __m128i& left, __m128i& right)
{
    const __m128 a = _mm_castsi128_ps(pairs01);
    const __m128 b = _mm_castsi128_ps(pairs23);
    left = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

inline __m128i LoadPairs(const std::uint32_t* a, const std::uint32_t* b)
{
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(Load2(a)), reinterpret_cast<const double*>(b)));
}

// Four bilinear fetches where all four fall inside the texture (no edge rule): each corner pair is
// one 64-bit read. False, with nothing written, when one of them reaches an edge. The texture is at
// least 2 x 2 and narrower than 32768 texels (the row products are taken on 16 bits).
inline bool Bilinear4Sse2(const TextureView& t, const std::int32_t* u, const std::int32_t* v, std::uint32_t* out)
{
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i us = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u)), half);
    const __m128i vs = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), half);
    const __m128i x0 = _mm_srai_epi32(us, 16);
    const __m128i y0 = _mm_srai_epi32(vs, 16);
    const __m128i zero = _mm_setzero_si128();
    const __m128i outside =
        _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(x0, _mm_set1_epi32(t.width - 2)), _mm_cmpgt_epi32(zero, x0)),
                     _mm_or_si128(_mm_cmpgt_epi32(y0, _mm_set1_epi32(t.height - 2)), _mm_cmpgt_epi32(zero, y0)));
    if (_mm_movemask_epi8(outside) != 0) {
        return false;
    }
    // y0 and the width are below 32768: one 16-bit product a lane.
    const __m128i index = _mm_add_epi32(_mm_madd_epi16(y0, _mm_set1_epi32(t.width)), x0);
    const std::uint32_t* p0 = t.pixels + _mm_cvtsi128_si32(index);
    const std::uint32_t* p1 = t.pixels + _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
    const std::uint32_t* p2 = t.pixels + _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 2));
    const std::uint32_t* p3 = t.pixels + _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 3));
    const int w = t.width;
    __m128i p00;
    __m128i p10;
    __m128i p01;
    __m128i p11;
    SplitPairs(LoadPairs(p0, p1), LoadPairs(p2, p3), p00, p10);
    SplitPairs(LoadPairs(p0 + w, p1 + w), LoadPairs(p2 + w, p3 + w), p01, p11);
    const __m128i weightBits = _mm_set1_epi32(127);
    const __m128i fx = _mm_and_si128(_mm_srli_epi32(us, 9), weightBits);
    const __m128i fy = _mm_and_si128(_mm_srli_epi32(vs, 9), weightBits);
    __m128i halves[2];
    for (int h = 0; h < 2; ++h) {
        const bool high = h == 1;
        const __m128i wx = SpreadSse2(fx, high);
        const __m128i bottom = Lerp7Sse2(WidenSse2(p00, high), WidenSse2(p10, high), wx);
        const __m128i top = Lerp7Sse2(WidenSse2(p01, high), WidenSse2(p11, high), wx);
        halves[h] = Lerp7Sse2(bottom, top, SpreadSse2(fy, high));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(halves[0], halves[1]));
    return true;
}

#if ANT_RASTER_AVX2

// Each pixel's weight in both 16-bit halves of its lane.
ANT_AVX2 inline __m256i Doubled(__m256i w) { return _mm256_or_si256(w, _mm256_slli_epi32(w, 16)); }

// Half of eight pixels (0, 1 and 4, 5, or 2, 3 and 6, 7) with 16-bit channels, and their weights
// spread over the four channels.
ANT_AVX2 inline __m256i Widen(__m256i p, bool high)
{
    return high ? _mm256_unpackhi_epi8(p, _mm256_setzero_si256()) : _mm256_unpacklo_epi8(p, _mm256_setzero_si256());
}

ANT_AVX2 inline __m256i Spread(__m256i w, bool high)
{
    return high ? _mm256_unpackhi_epi32(w, w) : _mm256_unpacklo_epi32(w, w);
}

// The twin's lerp, (a (128 - f) + b f + 64) >> 7, is a + ((b - a) f + 64) >> 7 (128 a leaves the
// rounding alone): one rounded high multiply by f << 8, exactly ((b - a) 256 f + 2^14) >> 15. The
// weights come here already shifted (f256).
ANT_AVX2 inline __m256i Lerp7(__m256i a, __m256i b, __m256i f256)
{
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), f256));
}

// Eight (left, right) texel pairs, read 64 bits each, as the eight lefts and the eight rights (in
// pixel order: pairs 0-3 fill the low lane, 4-7 the high one).
ANT_AVX2 inline void SplitPairs8(const std::uint32_t* const* p, int offset, __m256i& left, __m256i& right)
{
    const __m256i a = _mm256_inserti128_si256(_mm256_castsi128_si256(LoadPairs(p[0] + offset, p[1] + offset)),
                                              LoadPairs(p[4] + offset, p[5] + offset), 1);
    const __m256i b = _mm256_inserti128_si256(_mm256_castsi128_si256(LoadPairs(p[2] + offset, p[3] + offset)),
                                              LoadPairs(p[6] + offset, p[7] + offset), 1);
    left =
        _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    right =
        _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

ANT_AVX2 inline __m256i Read8(const std::uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The least of eight values, in every lane.
ANT_AVX2 inline __m256i LeastOf8(__m256i x)
{
    __m256i m = _mm256_min_epi32(x, _mm256_permute2x128_si256(x, x, 1));
    m = _mm256_min_epi32(m, _mm256_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm256_min_epi32(m, _mm256_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Eight fetches on one texel row whose left texels lie within eight of each other (a sprite drawn
// upright, at its size or larger): the texels come from four 256-bit reads of the two rows, at the
// leftmost texel and one further, each pixel's picked by a lane permute. False when they do not, or
// when the reads would pass the end of the texture (the texels they take beyond a row go unused).
ANT_AVX2 inline bool WindowPairs8(const TextureView& t, __m256i index, __m256i y0, __m256i x0, __m256i& p00,
                                  __m256i& p10, __m256i& p01, __m256i& p11)
{
    const __m256i row = _mm256_permutevar8x32_epi32(y0, _mm256_setzero_si256());
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(y0, row)) != -1) {
        return false;
    }
    const __m256i least = LeastOf8(x0);
    const __m256i offset = _mm256_sub_epi32(x0, least);
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(offset, _mm256_set1_epi32(7))) != 0) {
        return false;
    }
    // The least index is the row's leftmost texel; the reads end 9 texels past it on the row above.
    const std::int64_t base = _mm_cvtsi128_si32(_mm256_castsi256_si128(LeastOf8(index)));
    if (base + t.width + 9 > static_cast<std::int64_t>(t.width) * t.height) {
        return false;
    }
    const std::uint32_t* p = t.pixels + base;
    p00 = _mm256_permutevar8x32_epi32(Read8(p), offset);
    p10 = _mm256_permutevar8x32_epi32(Read8(p + 1), offset);
    p01 = _mm256_permutevar8x32_epi32(Read8(p + t.width), offset);
    p11 = _mm256_permutevar8x32_epi32(Read8(p + t.width + 1), offset);
    return true;
}

// Eight bilinear fetches at once where all eight fall inside the texture (no edge rule): each corner
// pair is one 64-bit read (a gather costs more on some processors) unless one row's window holds them
// all, then the twin's 16-bit arithmetic, four pixels a register. False, with nothing fetched, when one
// of them reaches an edge. The texture is as Bilinear4Sse2 needs it.
ANT_AVX2 inline bool Fetch8Avx2(const TextureView& t, const std::int32_t* u, const std::int32_t* v, __m256i& result)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i us = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u)), half);
    const __m256i vs = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)), half);
    const __m256i x0 = _mm256_srai_epi32(us, 16);
    const __m256i y0 = _mm256_srai_epi32(vs, 16);
    const __m256i outside = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(x0, _mm256_set1_epi32(t.width - 2)), _mm256_cmpgt_epi32(zero, x0)),
        _mm256_or_si256(_mm256_cmpgt_epi32(y0, _mm256_set1_epi32(t.height - 2)), _mm256_cmpgt_epi32(zero, y0)));
    if (_mm256_testz_si256(outside, outside) == 0) {
        return false;
    }
    const __m256i index = _mm256_add_epi32(_mm256_madd_epi16(y0, _mm256_set1_epi32(t.width)), x0);
    __m256i p00;
    __m256i p10;
    __m256i p01;
    __m256i p11;
    if (!WindowPairs8(t, index, y0, x0, p00, p10, p01, p11)) {
        alignas(32) std::int32_t indices[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(indices), index);
        const std::uint32_t* p[8];
        for (int k = 0; k < 8; ++k) {
            p[k] = t.pixels + indices[k];
        }
        SplitPairs8(p, 0, p00, p10);
        SplitPairs8(p, t.width, p01, p11);
    }
    // The 7-bit weights (bits 9-15 of the offsets), shifted left by 8 for Lerp7.
    const __m256i weightBits = _mm256_set1_epi32(127 << 8);
    const __m256i fx = Doubled(_mm256_and_si256(_mm256_srli_epi32(us, 1), weightBits));
    const __m256i fy = Doubled(_mm256_and_si256(_mm256_srli_epi32(vs, 1), weightBits));
    __m256i halves[2];
    for (int h = 0; h < 2; ++h) {
        const bool high = h == 1;
        const __m256i wx = Spread(fx, high);
        const __m256i bottom = Lerp7(Widen(p00, high), Widen(p10, high), wx);
        const __m256i top = Lerp7(Widen(p01, high), Widen(p11, high), wx);
        halves[h] = Lerp7(bottom, top, Spread(fy, high));
    }
    result = _mm256_packus_epi16(halves[0], halves[1]);
    return true;
}

// Groups of eight fetches; returns how many pixels it did, a multiple of eight: it stops at the
// first group that reaches an edge.
ANT_AVX2 int Bilinear8Avx2(const TextureView& t, const std::int32_t* u, const std::int32_t* v, int count,
                           std::uint32_t* out)
{
    int i = 0;
    for (__m256i result; i + 8 <= count && Fetch8Avx2(t, u + i, v + i, result); i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    }
    return i;
}

// Fetches, tints (a white tint: not at all) and blends groups of eight; returns how many pixels it
// did (see Bilinear8Avx2).
template <bool Tinted>
ANT_AVX2 int SampleBlend8Avx2(const TextureView& t, const std::int32_t* u, const std::int32_t* v, int count,
                              std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
    const __m256i tint16 = Tinted ? TintLanes8(tint) : _mm256_setzero_si256();
    int i = 0;
    for (__m256i result; i + 8 <= count && Fetch8Avx2(t, u + i, v + i, result); i += 8) {
        if constexpr (Tinted) {
            result = Tint8(result, tint16);
        }
        Blend8Avx2(mode, result, target + i);
    }
    return i;
}

#endif

// StepSpan in 32-bit lanes: value i is (start >> 16) + i (step >> 16) + (((start & 0xFFFF) + i (step & 0xFFFF)) >> 16),
// the same integers as the 64-bit sums (the low sums stay below 2^31 for 4096 values, and the high
// sums wrap only where the values, which fit, do not).
struct StepLanes {
    std::int32_t high;
    std::int32_t low;
    std::int32_t stepHigh;
    std::int32_t stepLow;
};

inline StepLanes StepLanesOf(std::int64_t start, std::int64_t step)
{
    auto wrap = [](std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); };
    return {wrap(start >> 16), wrap(start & 0xFFFF), wrap(step >> 16), wrap(step & 0xFFFF)};
}

#if ANT_RASTER_AVX2
ANT_AVX2 int StepSpanAvx2(const StepLanes& s, int count, std::int32_t* out)
{
    const __m256i order = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i high =
        _mm256_add_epi32(_mm256_set1_epi32(s.high), _mm256_mullo_epi32(order, _mm256_set1_epi32(s.stepHigh)));
    __m256i low = _mm256_add_epi32(_mm256_set1_epi32(s.low), _mm256_mullo_epi32(order, _mm256_set1_epi32(s.stepLow)));
    const __m256i stepHigh = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(s.stepHigh) * 8u));
    const __m256i stepLow = _mm256_set1_epi32(s.stepLow * 8);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_add_epi32(high, _mm256_srli_epi32(low, 16)));
        high = _mm256_add_epi32(high, stepHigh);
        low = _mm256_add_epi32(low, stepLow);
    }
    return i;
}
#endif

void StepSpanSse2(std::int64_t start, std::int64_t step, int count, std::int32_t* out)
{
    const StepLanes s = StepLanesOf(start, step);
    int i = 0;
#if ANT_RASTER_AVX2
    if (HasAvx2()) {
        i = StepSpanAvx2(s, count, out);
    }
#endif
    if (i + 4 <= count) {
        auto lane = [&](int k) {
            return static_cast<int>(static_cast<std::uint32_t>(s.high) +
                                    static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(s.stepHigh));
        };
        __m128i high = _mm_set_epi32(lane(i + 3), lane(i + 2), lane(i + 1), lane(i));
        __m128i low = _mm_set_epi32(s.low + (i + 3) * s.stepLow, s.low + (i + 2) * s.stepLow,
                                    s.low + (i + 1) * s.stepLow, s.low + i * s.stepLow);
        const __m128i stepHigh = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(s.stepHigh) * 4u));
        const __m128i stepLow = _mm_set1_epi32(4 * s.stepLow);
        for (; i + 4 <= count; i += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi32(high, _mm_srli_epi32(low, 16)));
            high = _mm_add_epi32(high, stepHigh);
            low = _mm_add_epi32(low, stepLow);
        }
    }
    StepValues(start + step * i, step, count - i, out + i);
}

// Four pixels: the fetch inside the texture, else pairs with the edge rule.
inline void Bilinear4OrPairsSse2(const TextureView& t, bool inside, const std::int32_t* u, const std::int32_t* v,
                                 std::uint32_t* out)
{
    if (inside && Bilinear4Sse2(t, u, v, out)) {
        return;
    }
    Bilinear2Sse2(t, u[0], v[0], u[1], v[1], out);
    Bilinear2Sse2(t, u[2], v[2], u[3], v[3], out + 2);
}

void SampleSpanSse2(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                    std::uint32_t* out)
{
    if (!texture.bilinear) {
        scalar::SampleSpan(texture, u, v, count, out);
        return;
    }
    // The fetches that skip the edge rule need two texels each way, and take row products on 16 bits.
    const bool inside = texture.width >= 2 && texture.height >= 2 && texture.width < 32768 && texture.height < 32768;
    int i = 0;
#if ANT_RASTER_AVX2
    // Groups of eight inside the texture take the wide path; a group at an edge, four at a time.
    if (inside && HasAvx2()) {
        while (i + 8 <= count) {
            i += Bilinear8Avx2(texture, u + i, v + i, count - i, out + i);
            if (i + 8 > count) {
                break;
            }
            for (const int end = i + 8; i < end; i += 4) {
                Bilinear4OrPairsSse2(texture, inside, u + i, v + i, out + i);
            }
        }
    }
#endif
    for (; i + 4 <= count; i += 4) {
        Bilinear4OrPairsSse2(texture, inside, u + i, v + i, out + i);
    }
    for (; i + 2 <= count; i += 2) {
        Bilinear2Sse2(texture, u[i], v[i], u[i + 1], v[i + 1], out + i);
    }
    if (i < count) {
        out[i] = BilinearSse2(texture, u[i], v[i]);
    }
}

// The texture sizes the fetches that skip the edge rule take: two texels each way, row products on 16 bits.
inline bool FetchesInside(const TextureView& t)
{
    return t.bilinear && t.width >= 2 && t.height >= 2 && t.width < 32768 && t.height < 32768;
}

// The untinted and tinted fetches apart, so that the commoner keeps no test of the tint per step.
template <bool Tinted>
void SampleBlendSpanOf(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                       std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
    int i = 0;
#if ANT_RASTER_AVX2
    // Groups of eight inside the texture go straight from the fetch to the target.
    if (FetchesInside(texture) && HasAvx2()) {
        std::uint32_t fetched[8];
        while (i + 8 <= count) {
            i += SampleBlend8Avx2<Tinted>(texture, u + i, v + i, count - i, tint, mode, target + i);
            if (i + 8 > count) {
                break;
            }
            SampleSpanSse2(texture, u + i, v + i, 8, fetched);
            if constexpr (Tinted) {
                ModulateColourSpanSse2(fetched, tint, 8);
            }
            BlendSourceSse2(mode, fetched, 8, target + i);
            i += 8;
        }
    }
#endif
    std::uint32_t fetched[kSampleBlendChunk];
    for (int n = 0; i < count; i += n) {
        n = std::min(kSampleBlendChunk, count - i);
        SampleSpanSse2(texture, u + i, v + i, n, fetched);
        if constexpr (Tinted) {
            ModulateColourSpanSse2(fetched, tint, n);
        }
        BlendSourceSse2(mode, fetched, n, target + i);
    }
}

void SampleBlendSpanSse2(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                         std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
    if (tint == 0xFFFFFFFFu) {
        SampleBlendSpanOf<false>(texture, u, v, count, tint, mode, target);
    } else {
        SampleBlendSpanOf<true>(texture, u, v, count, tint, mode, target);
    }
}

// What an upright run does with its fetched pixels: a blend (the BlendMode's value) or, kStore, keep them.
constexpr int kStore = 3;

inline int WriteOf(BlendMode mode) { return static_cast<int>(mode); }

// An upright run through the general path, a chunk at a time (a tint only where it blends).
template <bool Tinted>
void SampleBlendRowChunks(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v,
                          int count, int write, std::uint32_t tint, std::uint32_t* target)
{
    std::int32_t u[kSampleBlendChunk];
    std::int32_t vs[kSampleBlendChunk];
    std::fill(vs, vs + std::min(count, kSampleBlendChunk), v);
    for (int i = 0, n = 0; i < count; i += n, uStart += uStep * n) {
        n = std::min(kSampleBlendChunk, count - i);
        StepSpanSse2(uStart, uStep, n, u);
        if (write == kStore) {
            SampleSpanSse2(texture, u, vs, n, target + i);
        } else {
            SampleBlendSpanOf<Tinted>(texture, u, vs, n, tint, static_cast<BlendMode>(write), target + i);
        }
    }
}

#if ANT_RASTER_AVX2

// Eight fetches of an upright run from one window of a texel row pair (see WindowPairs8), tinted
// when Tinted: offset picks each pixel's left texels from p, us are the pixels' u less half a texel.
template <bool Tinted>
ANT_AVX2 inline __m256i UprightFetch8(const std::uint32_t* p, int width, __m256i offset, __m256i us, __m256i fyLow,
                                      __m256i fyHigh, __m256i tint16)
{
    const __m256i p00 = _mm256_permutevar8x32_epi32(Read8(p), offset);
    const __m256i p10 = _mm256_permutevar8x32_epi32(Read8(p + 1), offset);
    const __m256i p01 = _mm256_permutevar8x32_epi32(Read8(p + width), offset);
    const __m256i p11 = _mm256_permutevar8x32_epi32(Read8(p + width + 1), offset);
    const __m256i fx = Doubled(_mm256_and_si256(_mm256_srli_epi32(us, 1), _mm256_set1_epi32(127 << 8)));
    __m256i halves[2];
    for (int h = 0; h < 2; ++h) {
        const bool upper = h == 1;
        const __m256i wx = Spread(fx, upper);
        const __m256i bottom = Lerp7(Widen(p00, upper), Widen(p10, upper), wx);
        const __m256i top = Lerp7(Widen(p01, upper), Widen(p11, upper), wx);
        halves[h] = Lerp7(bottom, top, upper ? fyHigh : fyLow);
        if constexpr (Tinted) {
            // The lerps stay in 0..255: these are the lanes Tint8 would widen the packed pixels to.
            halves[h] = Div255Lanes8(_mm256_mullo_epi16(halves[h], tint16));
        }
    }
    return _mm256_packus_epi16(halves[0], halves[1]);
}

// An upright run's u in lanes, stepped as StepSpanAvx2 steps it.
struct UprightLanes {
    __m256i high, low, stepHigh, stepLow;
};

ANT_AVX2 inline UprightLanes UprightLanesOf(std::int64_t uStart, std::int64_t uStep)
{
    const StepLanes s = StepLanesOf(uStart, uStep);
    const __m256i order = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return {_mm256_add_epi32(_mm256_set1_epi32(s.high), _mm256_mullo_epi32(order, _mm256_set1_epi32(s.stepHigh))),
            _mm256_add_epi32(_mm256_set1_epi32(s.low), _mm256_mullo_epi32(order, _mm256_set1_epi32(s.stepLow))),
            _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(s.stepHigh) * 8u)),
            _mm256_set1_epi32(s.stepLow * 8)};
}

// The upright run where every group of eight is known to lie in one window, inside the texture.
template <int Write, bool Tinted>
ANT_AVX2 void UprightRunInside(const TextureView& t, const std::uint32_t* row, UprightLanes lanes, bool backwards,
                               __m256i fyLow, __m256i fyHigh, __m256i tint16, int groups, int tail,
                               std::uint32_t* target)
{
    // Half a texel off once, not per group: the lanes wrap alike either way.
    lanes.high = _mm256_sub_epi32(lanes.high, _mm256_set1_epi32(32768));
    // The group's leftmost pixel: the first going right, the last going left.
    const __m256i leftmost = _mm256_set1_epi32(backwards ? 7 : 0);
    for (int g = 0; g < groups; ++g, target += 8) {
        const __m256i us = _mm256_add_epi32(lanes.high, _mm256_srli_epi32(lanes.low, 16));
        lanes.high = _mm256_add_epi32(lanes.high, lanes.stepHigh);
        lanes.low = _mm256_add_epi32(lanes.low, lanes.stepLow);
        const __m256i x0 = _mm256_srai_epi32(us, 16);
        const __m256i least = _mm256_permutevar8x32_epi32(x0, leftmost);
        const std::uint32_t* p = row + _mm_cvtsi128_si32(_mm256_castsi256_si128(least));
        const __m256i fetched =
            UprightFetch8<Tinted>(p, t.width, _mm256_sub_epi32(x0, least), us, fyLow, fyHigh, tint16);
        if constexpr (Write == kStore) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), fetched);
        } else {
            Blend8Avx2(static_cast<BlendMode>(Write), fetched, target);
        }
    }
    if (tail == 0) {
        return;
    }
    // The last pixels: a whole group fetched (its window is inside the texture), written under a mask.
    const __m256i us = _mm256_add_epi32(lanes.high, _mm256_srli_epi32(lanes.low, 16));
    const __m256i x0 = _mm256_srai_epi32(us, 16);
    const __m256i least = _mm256_permutevar8x32_epi32(x0, leftmost);
    const std::uint32_t* p = row + _mm_cvtsi128_si32(_mm256_castsi256_si128(least));
    const __m256i fetched = UprightFetch8<Tinted>(p, t.width, _mm256_sub_epi32(x0, least), us, fyLow, fyHigh, tint16);
    int* out = reinterpret_cast<int*>(target);
    const __m256i lanesMask = FirstLanes(tail);
    if constexpr (Write == kStore || Write == static_cast<int>(BlendMode::Opaque)) {
        _mm256_maskstore_epi32(out, lanesMask, fetched);
    } else {
        const __m256i d = _mm256_maskload_epi32(out, lanesMask);
        const __m256i blended =
            Write == static_cast<int>(BlendMode::Additive) ? _mm256_adds_epu8(fetched, d) : AlphaOver8(fetched, d);
        _mm256_maskstore_epi32(out, lanesMask, blended);
    }
}

template <int Write>
[[gnu::always_inline]] ANT_AVX2 inline void
UprightRun(const TextureView& t, const std::uint32_t* row, UprightLanes lanes, bool backwards, __m256i fyLow,
           __m256i fyHigh, bool tinted, __m256i tint16, int groups, int tail, std::uint32_t* target)
{
    if (tinted) {
        UprightRunInside<Write, true>(t, row, lanes, backwards, fyLow, fyHigh, tint16, groups, tail, target);
    } else {
        UprightRunInside<Write, false>(t, row, lanes, backwards, fyLow, fyHigh, tint16, groups, tail, target);
    }
}

// The upright run eight pixels a step: the texel rows found once, and when the whole run lies inside
// the texture with every group's texels in one window (a step below one texel a pixel), no check per
// group. Otherwise each group's left texels are checked from its first and last pixel (u is
// monotonic along the run), and a group outside the window takes the general path.
template <bool Tinted>
ANT_AVX2 void SampleBlendRowAvx2(const TextureView& t, std::int64_t uStart, std::int64_t uStep, std::int32_t v,
                                 int count, int write, std::uint32_t tint, std::uint32_t* target)
{
    const std::int32_t vs = v - 32768;
    const int y0 = vs >> 16;
    const std::int64_t texels = static_cast<std::int64_t>(t.width) * t.height;
    const bool rowInside = y0 >= 0 && y0 + 1 < t.height;
    const std::uint32_t* row = t.pixels + (rowInside ? static_cast<std::ptrdiff_t>(y0) * t.width : 0);
    const std::int64_t rowStart = static_cast<std::int64_t>(rowInside ? y0 : 0) * t.width;
    const __m256i fy =
        Doubled(_mm256_set1_epi32(static_cast<std::int32_t>((static_cast<std::uint32_t>(vs) >> 1) & 0x7F00u)));
    const __m256i fyLow = Spread(fy, false);
    const __m256i fyHigh = Spread(fy, true);
    auto leftTexel = [](std::int64_t u) { return (static_cast<std::int32_t>(u >> 16) - 32768) >> 16; };
    // Whether group g's texels lie in one window inside the texture.
    auto fits = [&](int g) {
        const std::int64_t first = uStart + uStep * (g * 8);
        const int xa = leftTexel(first);
        const int xb = leftTexel(first + uStep * 7);
        const int least = std::min(xa, xb);
        const int most = std::max(xa, xb);
        return rowInside && least >= 0 && most + 1 < t.width && most - least <= 7 &&
               rowStart + most + t.width + 9 <= texels;
    };
    // The run's groups that fit are one stretch (u is monotonic); the groups before and after it take
    // the general path. Seven steps move u by at most 7 |step| 2^-16 + 1 (the truncation) in 16.16:
    // below this step, every group between two that fit fits too.
    constexpr std::int64_t kWindowStep = ((std::int64_t{7} << 16) - 1) * 65536 / 7;
    const int groups = count / 8;
    int begin = 0;
    int end = groups;
    // The pixels past the last whole group, taken as one more group under a mask where it would fit
    // (seven more steps of the window's size keep u far inside 32 bits).
    int tail = 0;
    if (uStep <= kWindowStep && uStep >= -kWindowStep) {
        while (begin < end && !fits(begin)) {
            ++begin;
        }
        while (end > begin && !fits(end - 1)) {
            --end;
        }
        if (end == groups && count > groups * 8 && fits(groups)) {
            tail = count - groups * 8;
        }
    } else {
        end = 0;
    }
    SampleBlendRowChunks<Tinted>(t, uStart, uStep, v, begin * 8, write, tint, target);
    if (end > begin || tail > 0) {
        const UprightLanes lanes = UprightLanesOf(uStart + uStep * (begin * 8), uStep);
        const bool backwards = uStep < 0;
        const bool tinted = Tinted && write != kStore;
        const __m256i tint16 = tinted ? TintLanes8(tint) : _mm256_setzero_si256();
        std::uint32_t* out = target + begin * 8;
        const int groups = end - begin;
        switch (write) {
        case static_cast<int>(BlendMode::Opaque):
            UprightRun<static_cast<int>(BlendMode::Opaque)>(t, row, lanes, backwards, fyLow, fyHigh, tinted, tint16,
                                                            groups, tail, out);
            break;
        case static_cast<int>(BlendMode::Alpha):
            UprightRun<static_cast<int>(BlendMode::Alpha)>(t, row, lanes, backwards, fyLow, fyHigh, tinted, tint16,
                                                           groups, tail, out);
            break;
        case static_cast<int>(BlendMode::Additive):
            UprightRun<static_cast<int>(BlendMode::Additive)>(t, row, lanes, backwards, fyLow, fyHigh, tinted, tint16,
                                                              groups, tail, out);
            break;
        default: UprightRun<kStore>(t, row, lanes, backwards, fyLow, fyHigh, false, tint16, groups, tail, out); break;
        }
    }
    // Past the stretch: whole groups that do not fit and the last pixels.
    const int done = tail > 0 ? count : std::max(begin, end) * 8;
    SampleBlendRowChunks<Tinted>(t, uStart + uStep * done, uStep, v, count - done, write, tint, target + done);
}

#endif

void SampleBlendRowSse2(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                        int write, std::uint32_t tint, std::uint32_t* target)
{
    const bool tinted = write != kStore && tint != 0xFFFFFFFFu;
#if ANT_RASTER_AVX2
    if (FetchesInside(texture) && HasAvx2()) {
        if (tinted) {
            SampleBlendRowAvx2<true>(texture, uStart, uStep, v, count, write, tint, target);
        } else {
            SampleBlendRowAvx2<false>(texture, uStart, uStep, v, count, write, tint, target);
        }
        return;
    }
#endif
    if (tinted) {
        SampleBlendRowChunks<true>(texture, uStart, uStep, v, count, write, tint, target);
    } else {
        SampleBlendRowChunks<false>(texture, uStart, uStep, v, count, write, tint, target);
    }
}

} // namespace

} // namespace kernels

#endif

void SampleSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count, std::uint32_t* out)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::SampleSpanSse2(texture, u, v, count, out);
        return;
    }
#endif
    scalar::SampleSpan(texture, u, v, count, out);
}

void StepSpan(std::int64_t start, std::int64_t step, int count, std::int32_t* out)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::StepSpanSse2(start, step, count, out);
        return;
    }
#endif
    scalar::StepSpan(start, step, count, out);
}

void SampleBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                     BlendMode mode, std::uint32_t* target)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::SampleBlendSpanSse2(texture, u, v, count, 0xFFFFFFFFu, mode, target);
        return;
    }
#endif
    scalar::SampleBlendSpan(texture, u, v, count, mode, target);
}

void SampleTintBlendSpan(const TextureView& texture, const std::int32_t* u, const std::int32_t* v, int count,
                         std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::SampleBlendSpanSse2(texture, u, v, count, tint, mode, target);
        return;
    }
#endif
    scalar::SampleTintBlendSpan(texture, u, v, count, tint, mode, target);
}

void SampleTintBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                        std::uint32_t tint, BlendMode mode, std::uint32_t* target)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::SampleBlendRowSse2(texture, uStart, uStep, v, count, kernels::WriteOf(mode), tint, target);
        return;
    }
#endif
    scalar::SampleTintBlendRow(texture, uStart, uStep, v, count, tint, mode, target);
}

void SampleBlendRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
                    BlendMode mode, std::uint32_t* target)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::SampleBlendRowSse2(texture, uStart, uStep, v, count, kernels::WriteOf(mode), 0xFFFFFFFFu, target);
        return;
    }
#endif
    scalar::SampleBlendRow(texture, uStart, uStep, v, count, mode, target);
}

void SampleRow(const TextureView& texture, std::int64_t uStart, std::int64_t uStep, std::int32_t v, int count,
               std::uint32_t* out)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::SampleBlendRowSse2(texture, uStart, uStep, v, count, kernels::kStore, 0xFFFFFFFFu, out);
        return;
    }
#endif
    scalar::SampleRow(texture, uStart, uStep, v, count, out);
}

} // namespace engine::raster

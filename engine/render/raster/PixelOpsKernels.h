#pragma once
// What the two files of pixel kernels share (PixelOps.cpp: blends, modulation and fills;
// PixelOpsFetch.cpp: texture fetches; each with its scalar twins): the SIMD switches of the build,
// the texel helpers of the twins and the SIMD paths, and the small lane helpers both inline. Not for
// use outside engine/render/raster.

#include "engine/render/raster/PixelOps.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ANT_RASTER_SSE2 1
#else
#define ANT_RASTER_SSE2 0
#endif

// Wider vectors where the processor has them, chosen when the program runs.
#if ANT_RASTER_SSE2 && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ANT_RASTER_AVX2 1
#else
#define ANT_RASTER_AVX2 0
#endif

#if ANT_RASTER_AVX2
#define ANT_AVX2 __attribute__((target("avx2")))
#endif

namespace engine::raster::kernels {

// The switches SimdEnabled and WideSimdEnabled read, read inline by the kernels' own switches.
inline std::atomic<bool> g_Simd{ANT_RASTER_SSE2 != 0};
inline std::atomic<bool> g_WideSimd{true};

inline bool SimdOn() { return g_Simd.load(std::memory_order_relaxed); }

// out[i] = (start + i step) >> 16: scalar::StepSpan, and the tail of the SIMD steps.
inline void StepValues(std::int64_t start, std::int64_t step, int count, std::int32_t* out)
{
    for (int i = 0; i < count; ++i, start += step) {
        out[i] = static_cast<std::int32_t>(start >> 16);
    }
}

constexpr int kSampleBlendChunk = 64;

inline int WrapIndex(int i, int size, bool repeat)
{
    if (repeat) {
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(i, 0, size - 1);
}

inline std::uint32_t Texel(const TextureView& t, int x, int y)
{
    return t.pixels[static_cast<std::size_t>(WrapIndex(y, t.height, t.repeat)) * static_cast<std::size_t>(t.width) +
                    static_cast<std::size_t>(WrapIndex(x, t.width, t.repeat))];
}

// The four texels and the 7-bit weights of a bilinear fetch.
struct BilinearTap {
    std::uint32_t p00, p10, p01, p11;
    std::uint32_t fx, fy;
};

inline BilinearTap TapAt(const TextureView& t, std::int32_t u, std::int32_t v)
{
    const std::int32_t us = u - 32768;
    const std::int32_t vs = v - 32768;
    const int x0 = us >> 16;
    const int y0 = vs >> 16;
    BilinearTap tap;
    tap.fx = static_cast<std::uint32_t>(us >> 9) & 127u;
    tap.fy = static_cast<std::uint32_t>(vs >> 9) & 127u;
    // Inside the texture no edge rule applies: read the four texels straight.
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < t.width && y0 + 1 < t.height) {
        const std::uint32_t* row =
            t.pixels + static_cast<std::size_t>(y0) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x0);
        tap.p00 = row[0];
        tap.p10 = row[1];
        tap.p01 = row[t.width];
        tap.p11 = row[t.width + 1];
        return tap;
    }
    tap.p00 = Texel(t, x0, y0);
    tap.p10 = Texel(t, x0 + 1, y0);
    tap.p01 = Texel(t, x0, y0 + 1);
    tap.p11 = Texel(t, x0 + 1, y0 + 1);
    return tap;
}

inline std::uint32_t NearestAt(const TextureView& t, std::int32_t u, std::int32_t v)
{
    return Texel(t, u >> 16, v >> 16);
}

#if ANT_RASTER_SSE2

// Div255 on eight 16-bit lanes holding products up to 65025. With t = x + 128 below 65536,
// (t + (t >> 8)) >> 8 is (257 t) >> 16 for every t: one high multiply instead of two shifts and an add.
inline __m128i Div255Lanes(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

inline __m128i Load2(const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

inline void Store2(std::uint32_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// The SSE2 blends and tints the fetches end in (PixelOps.cpp).
void BlendSpanSse2(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count,
                   std::uint32_t* target);
// BlendSpanSse2 with no mask.
void BlendSourceSse2(BlendMode mode, const std::uint32_t* source, int count, std::uint32_t* target);

#if ANT_RASTER_AVX2

// The lanes of the first count (below eight) values of a group: a run's last few under a mask.
ANT_AVX2 inline __m256i FirstLanes(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Whether the AVX2 paths run: the processor has them and they are switched on.
inline bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has && g_WideSimd.load(std::memory_order_relaxed);
}

// Div255 on sixteen 16-bit lanes, as Div255Lanes.
ANT_AVX2 inline __m256i Div255Lanes8(__m256i x)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// What shows of the target below an alpha-blended source, on 16-bit channels: d (255 - source alpha) / 255.
ANT_AVX2 inline __m256i BelowShown8(__m256i s16, __m256i d16)
{
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    return Div255Lanes8(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// Eight opaque source pixels cover what is below.
ANT_AVX2 inline bool AllOpaque8(__m256i s)
{
    return _mm256_movemask_epi8(
               _mm256_cmpeq_epi32(_mm256_or_si256(s, _mm256_set1_epi32(0x00FFFFFF)), _mm256_set1_epi32(-1))) == -1;
}

// Eight alpha blends, Blend4Sse2's arithmetic.
ANT_AVX2 inline __m256i AlphaOver8(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = BelowShown8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i high = BelowShown8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

// Eight pixels of BlendSpan with no mask.
ANT_AVX2 inline void Blend8Avx2(BlendMode mode, __m256i s, std::uint32_t* target)
{
    __m256i* t = reinterpret_cast<__m256i*>(target);
    if (mode == BlendMode::Opaque || (mode == BlendMode::Alpha && AllOpaque8(s))) {
        _mm256_storeu_si256(t, s);
        return;
    }
    const __m256i d = _mm256_loadu_si256(t);
    _mm256_storeu_si256(t, mode == BlendMode::Additive ? _mm256_adds_epu8(s, d) : AlphaOver8(s, d));
}

// One colour's channels in the 16-bit lanes of four pixels (every pixel the same).
ANT_AVX2 inline __m256i TintLanes8(std::uint32_t tint)
{
    return _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), _mm256_setzero_si256());
}

// Eight pixels times one colour, ModulateColourSpanAvx2's arithmetic.
ANT_AVX2 inline __m256i Tint8(__m256i p, __m256i tint16)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), tint16));
    const __m256i high = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), tint16));
    return _mm256_packus_epi16(low, high);
}

// ModulateColourSpan eight pixels a step (PixelOps.cpp); returns how many it did.
ANT_AVX2 int ModulateColourSpanAvx2(std::uint32_t* out, std::uint32_t colour, int count);

#endif

// ModulateColourSpan on SSE2 (eight pixels a step where AVX2 runs), inline where the fetches tint.
inline void ModulateColourSpanSse2(std::uint32_t* out, std::uint32_t colour, int count)
{
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
#if ANT_RASTER_AVX2
    if (HasAvx2()) {
        i = ModulateColourSpanAvx2(out, colour, count);
    }
#endif
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    for (; i + 2 <= count; i += 2) {
        const __m128i a = _mm_unpacklo_epi8(Load2(out + i), zero);
        Store2(out + i, _mm_packus_epi16(Div255Lanes(_mm_mullo_epi16(a, c)), zero));
    }
    if (i < count) {
        // The twin's arithmetic for the last pixel.
        out[i] = PackRgba(
            Div255(ChannelOf(out[i], 0) * ChannelOf(colour, 0)), Div255(ChannelOf(out[i], 1) * ChannelOf(colour, 1)),
            Div255(ChannelOf(out[i], 2) * ChannelOf(colour, 2)), Div255(ChannelOf(out[i], 3) * ChannelOf(colour, 3)));
    }
}

#endif

} // namespace engine::raster::kernels

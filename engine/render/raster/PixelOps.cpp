/*
 * Runs of premultiplied pixels are blended, tinted and filled here, and a solid run can be depth
 * tested as it is written. A public function asks once per span whether SIMD is on and otherwise
 * takes the scalar twin. In most kernels the AVX2 helper goes first and returns how many pixels it
 * did, the SSE2 loop carries on from that index, and the twin finishes the rest. The seams stay
 * invisible only while all the paths round and saturate alike, so a change to one formula has to
 * be made in its counterparts too. The two atomic switches are the only state that outlives a
 * call.
 */
#include "engine/render/raster/PixelOps.h"

#include "engine/render/raster/PixelOpsKernels.h"

#include <algorithm>
#include <atomic>

// Blends, modulation by a colour and fills: the scalar twins and the paths four pixels a step on SSE2
// and eight on AVX2. The texture fetches are in PixelOpsFetch.cpp.

namespace engine::raster {

namespace {

using kernels::kSampleBlendChunk;

} // namespace

// Reports the switch the public span functions consult, so false means they run the scalar twins.
bool SimdEnabled() { return kernels::SimdOn(); }

// The request is combined with the build's SSE2 support, so asking for SIMD in a build without it
// leaves the switch off. Relaxed order is enough: the flag publishes no other data, and either
// path gives the same pixels.
void SetSimdEnabled(bool enabled) { kernels::g_Simd.store(enabled && ANT_RASTER_SSE2 != 0, std::memory_order_relaxed); }

// Returns the stored wish only; it does not tell whether the processor has AVX2.
bool WideSimdEnabled() { return kernels::g_WideSimd.load(std::memory_order_relaxed); }

// Stored as given, with no check against the build or the processor, unlike SetSimdEnabled.
void SetWideSimdEnabled(bool enabled) { kernels::g_WideSimd.store(enabled, std::memory_order_relaxed); }

// Scales r, g and b by alpha and keeps alpha itself. With alpha 128, a red of 200 gives 25600,
// which Div255 rounds to 100.
std::uint32_t Premultiply(std::uint32_t straight)
{
    const std::uint32_t a = ChannelOf(straight, 3);
    return PackRgba(Div255(ChannelOf(straight, 0) * a), Div255(ChannelOf(straight, 1) * a),
                    Div255(ChannelOf(straight, 2) * a), a);
}

// Divides each colour channel by alpha, rounded to nearest. The round trip can lose a step at low
// alpha: red 200 at alpha 128 premultiplies to 100, and (100 * 255 + 64) / 128 comes back as 199.
std::uint32_t Unpremultiply(std::uint32_t premultiplied)
{
    const std::uint32_t a = ChannelOf(premultiplied, 3);
    // Must come before the division below, which would otherwise divide by zero.
    if (a == 0) {
        return 0;
    }
    // A shortcut with the same result: at alpha 255 the formula returns each channel unchanged.
    if (a == 255) {
        return premultiplied;
    }
    auto channel = [&](int c) {
        // Adding a / 2 turns the truncating division into rounding. The clamp matters for a
        // channel larger than its alpha, which is not a valid premultiplied value: 200 at alpha
        // 100 would give 510 and spill into the next byte when packed.
        return std::min<std::uint32_t>(255u, (ChannelOf(premultiplied, c) * 255u + a / 2) / a);
    };
    return PackRgba(channel(0), channel(1), channel(2), a);
}

// ----- scalar twins -----

namespace scalar {

// Works in place, alpha included. The largest product is 255 * 255 = 65025, the top of the range
// where Div255 is exact, and a channel of 255 in the colour leaves the pixel's channel as it was.
void ModulateSpan(std::uint32_t* out, const std::uint32_t* colour, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = PackRgba(Div255(ChannelOf(out[i], 0) * ChannelOf(colour[i], 0)),
                          Div255(ChannelOf(out[i], 1) * ChannelOf(colour[i], 1)),
                          Div255(ChannelOf(out[i], 2) * ChannelOf(colour[i], 2)),
                          Div255(ChannelOf(out[i], 3) * ChannelOf(colour[i], 3)));
    }
}

// The reference for the SIMD blends: result = source + target * (255 - source alpha) / 255 for
// Alpha, a plain sum for Additive, a copy for Opaque. The mask only selects pixels; its value is
// not a coverage weight, so 1 and 255 act the same.
void BlendSpan(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count, std::uint32_t* target)
{
    for (int i = 0; i < count; ++i) {
        if (mask != nullptr && mask[i] == 0) {
            continue;
        }
        const std::uint32_t s = source[i];
        const std::uint32_t d = target[i];
        switch (mode) {
        case BlendMode::Opaque: target[i] = s; break;
        case BlendMode::Alpha: {
            const std::uint32_t inverse = 255u - ChannelOf(s, 3);
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c) {
                // The source is already multiplied by its alpha, so only the target is scaled. A
                // source channel of 100 at alpha 128 over 200 gives 100 + Div255(200 * 127) = 100
                // + 100 = 200. Valid premultiplied input cannot pass 255 here; the clamp matches
                // the saturating add of the SIMD paths for input that is not.
                result |= std::min<std::uint32_t>(255u, ChannelOf(s, c) + Div255(ChannelOf(d, c) * inverse)) << (8 * c);
            }
            target[i] = result;
            break;
        }
        case BlendMode::Additive: {
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c) {
                // Alpha is added and clamped like the colour channels, so 200 + 100 stays at 255
                // instead of carrying into the next channel.
                result |= std::min<std::uint32_t>(255u, ChannelOf(s, c) + ChannelOf(d, c)) << (8 * c);
            }
            target[i] = result;
            break;
        }
        }
    }
}

// Repeats the colour into a small stack run and hands it to ModulateSpan chunk by chunk, so a tint
// goes through exactly the same arithmetic as a span of colours.
void ModulateColourSpan(std::uint32_t* out, std::uint32_t colour, int count)
{
    std::uint32_t run[kSampleBlendChunk];
    // Only the entries the first chunk needs are filled. No later chunk is longer than the first,
    // so none reads past them.
    std::fill(run, run + std::min(count, kSampleBlendChunk), colour);
    for (int i = 0, n = 0; i < count; i += n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::ModulateSpan(out + i, run, n);
    }
}

// Uses the same chunking as ModulateColourSpan, with BlendSpan doing the arithmetic. The null mask
// means every pixel is written.
void BlendColourSpan(BlendMode mode, std::uint32_t colour, int count, std::uint32_t* target)
{
    std::uint32_t run[kSampleBlendChunk];
    std::fill(run, run + std::min(count, kSampleBlendChunk), colour);
    for (int i = 0, n = 0; i < count; i += n) {
        n = std::min(kSampleBlendChunk, count - i);
        scalar::BlendSpan(mode, run, nullptr, n, target + i);
    }
}

// Equal depth passes, so of two spans at the same depth the later one wins. A NaN on either side
// fails the comparison and leaves the pixel alone. The row must hold real depths: one still owed
// its clear has to be settled before this reads it.
void FillNearerSpan(float depth, std::uint32_t colour, int count, float* depthRow, std::uint32_t* row)
{
    for (int i = 0; i < count; ++i) {
        if (depth <= depthRow[i]) {
            depthRow[i] = depth;
            row[i] = colour;
        }
    }
}

} // namespace scalar

// ----- SSE2 and AVX2 paths -----

#if ANT_RASTER_SSE2

namespace kernels {

namespace {

#if ANT_RASTER_AVX2

// BlendSpan eight pixels a step; returns how many it did (a multiple of eight).
ANT_AVX2 int BlendSpanAvx2(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count,
                           std::uint32_t* target)
{
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i keep = _mm256_set1_epi32(-1);
        bool every = true;
        if (mask != nullptr) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + i));
            // All eight mask bytes are 0, so nothing is loaded from source or target and the
            // target stays untouched.
            if (_mm_cvtsi128_si64(bytes) == 0) {
                continue;
            }
            // Widens each mask byte to a 32-bit lane and turns non-zero into all ones, which
            // selects whole pixels in the final blend. Zero extension keeps bytes from 128 up
            // positive for the signed compare.
            keep = _mm256_cmpgt_epi32(_mm256_cvtepu8_epi32(bytes), zero);
            every = _mm256_movemask_epi8(keep) == -1;
        }
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        __m256i* t = reinterpret_cast<__m256i*>(target + i);
        const bool covers = mode == BlendMode::Opaque || (mode == BlendMode::Alpha && AllOpaque8(s));
        // What is below matters only where it shows through or stays.
        if (every && covers) {
            _mm256_storeu_si256(t, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(t);
        const __m256i result = covers ? s : mode == BlendMode::Additive ? _mm256_adds_epu8(s, d) : AlphaOver8(s, d);
        // Under a partial mask all eight pixels are stored, the unselected ones with the value
        // just read from them.
        _mm256_storeu_si256(t, every ? result : _mm256_blendv_epi8(d, result, keep));
    }
    return i;
}

// One colour s over eight pixels d, its alpha taken once (inverse: 255 less it in every lane).
ANT_AVX2 inline __m256i ColourOver8(__m256i s, __m256i inverse, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking against zero widens bytes to 16 bits, where the largest product, 65025, still fits
    // unsigned. The unpacks and the pack both work within 128-bit halves, so the pack puts the
    // pixels back in their original order.
    const __m256i low = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inverse));
    const __m256i high = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inverse));
    return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

// BlendColourSpan eight pixels a step, blended or added (an opaque colour is a fill), the whole run;
// returns how many it did. AlphaOver8's arithmetic with the source's alpha taken once.
ANT_AVX2 int BlendColourSpanAvx2(BlendMode mode, std::uint32_t colour, int count, std::uint32_t* target)
{
    // The mode must be Additive or Alpha: anything but Additive falls through to the alpha
    // formula. BlendColourSpanSse2 ensures this by filling opaque runs before it calls here.
    const __m256i s = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    // The last few pixels under a mask: the same arithmetic, lanes past the run neither read nor written.
    if (mode == BlendMode::Additive) {
        for (; i + 8 <= count; i += 8) {
            __m256i* t = reinterpret_cast<__m256i*>(target + i);
            _mm256_storeu_si256(t, _mm256_adds_epu8(s, _mm256_loadu_si256(t)));
        }
        if (i < count) {
            int* t = reinterpret_cast<int*>(target + i);
            const __m256i lanes = FirstLanes(count - i);
            _mm256_maskstore_epi32(t, lanes, _mm256_adds_epu8(s, _mm256_maskload_epi32(t, lanes)));
        }
        return count;
    }
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255u - ChannelOf(colour, 3)));
    for (; i + 8 <= count; i += 8) {
        __m256i* t = reinterpret_cast<__m256i*>(target + i);
        _mm256_storeu_si256(t, ColourOver8(s, inverse, _mm256_loadu_si256(t)));
    }
    if (i < count) {
        int* t = reinterpret_cast<int*>(target + i);
        const __m256i lanes = FirstLanes(count - i);
        _mm256_maskstore_epi32(t, lanes, ColourOver8(s, inverse, _mm256_maskload_epi32(t, lanes)));
    }
    // The masked step above has finished the tail, so reporting the full count leaves the caller's
    // SSE2 loop and scalar twin nothing to do.
    return count;
}

#endif

#if ANT_RASTER_AVX2
// ModulateSpan eight pixels a step; returns how many it did (a multiple of eight).
ANT_AVX2 int ModulateSpanAvx2(std::uint32_t* out, const std::uint32_t* colour, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* o = reinterpret_cast<__m256i*>(out + i);
        const __m256i a = _mm256_loadu_si256(o);
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colour + i));
        // The low half holds pixels 0, 1, 4 and 5 and the high half 2, 3, 6 and 7, because
        // unpacking works per 128-bit half. Packing the two restores the order 0 to 7.
        const __m256i low =
            Div255Lanes8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)));
        const __m256i high =
            Div255Lanes8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)));
        _mm256_storeu_si256(o, _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

} // namespace

#if ANT_RASTER_AVX2
// ModulateColourSpan eight pixels a step, ModulateSpanAvx2's arithmetic with the colour's channels
// widened once; returns how many it did.
ANT_AVX2 int ModulateColourSpanAvx2(std::uint32_t* out, std::uint32_t colour, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    // Every pixel of c is the same, so these widened channels serve all steps of the loop.
    const __m256i cLow = _mm256_unpacklo_epi8(c, zero);
    const __m256i cHigh = _mm256_unpackhi_epi8(c, zero);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* o = reinterpret_cast<__m256i*>(out + i);
        const __m256i a = _mm256_loadu_si256(o);
        const __m256i low = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), cLow));
        const __m256i high = Div255Lanes8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), cHigh));
        _mm256_storeu_si256(o, _mm256_packus_epi16(low, high));
    }
    return i;
}
#endif

namespace {

// Each stage resumes where the previous one stopped. With AVX2, a count of 13 splits into 8 pixels
// there, 4 in two SSE2 steps and 1 in the scalar twin.
void ModulateSpanSse2(std::uint32_t* out, const std::uint32_t* colour, int count)
{
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
#if ANT_RASTER_AVX2
    if (HasAvx2()) {
        i = ModulateSpanAvx2(out, colour, count);
    }
#endif
    for (; i + 2 <= count; i += 2) {
        const __m128i a = _mm_unpacklo_epi8(Load2(out + i), zero);
        const __m128i b = _mm_unpacklo_epi8(Load2(colour + i), zero);
        Store2(out + i, _mm_packus_epi16(Div255Lanes(_mm_mullo_epi16(a, b)), zero));
    }
    scalar::ModulateSpan(out + i, colour + i, count - i);
}

// Four opaque source pixels cover what is below.
inline bool AllOpaque(__m128i s)
{
    // Setting all colour bits leaves alpha as the only part that can differ from all ones. One
    // pixel with alpha 254 becomes 0xFEFFFFFF, fails the compare and clears four bits of the mask.
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(-1))) ==
           0xFFFF;
}

// One blend of four pixels (two in each half of a 16-bit lane pair).
inline __m128i Blend4Sse2(BlendMode mode, __m128i s, __m128i d)
{
    switch (mode) {
    case BlendMode::Opaque: return s;
    case BlendMode::Additive: return _mm_adds_epu8(s, d);
    case BlendMode::Alpha:
    default: {
        const __m128i zero = _mm_setzero_si128();
        const __m128i all = _mm_set1_epi16(255);
        auto half = [&](__m128i s16, __m128i d16) {
            // Copies the fourth word of each pixel, its alpha, over all four of its channel words,
            // so one multiply scales the whole pixel.
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            return Div255Lanes(_mm_mullo_epi16(d16, _mm_sub_epi16(all, alpha)));
        };
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        return _mm_adds_epu8(s, _mm_packus_epi16(low, high));
    }
    }
}

// Shared body of the masked and unmasked blends. It takes up after the AVX2 steps, works four
// pixels at a time and leaves at most three to the scalar twin.
inline void BlendSpanOf(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count,
                        std::uint32_t* target)
{
    int i = 0;
#if ANT_RASTER_AVX2
    if (HasAvx2()) {
        i = BlendSpanAvx2(mode, source, mask, count, target);
    }
#endif
    for (; i + 4 <= count; i += 4) {
        bool every = true;
        if (mask != nullptr) {
            // The bytes are gathered one by one, so nothing past the four mask entries of this
            // step is read.
            const std::uint32_t m =
                static_cast<std::uint32_t>(mask[i]) | (static_cast<std::uint32_t>(mask[i + 1]) << 8) |
                (static_cast<std::uint32_t>(mask[i + 2]) << 16) | (static_cast<std::uint32_t>(mask[i + 3]) << 24);
            if (m == 0) {
                continue;
            }
            every = mask[i] != 0 && mask[i + 1] != 0 && mask[i + 2] != 0 && mask[i + 3] != 0;
        }
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i* t = reinterpret_cast<__m128i*>(target + i);
        const bool covers = mode == BlendMode::Opaque || (mode == BlendMode::Alpha && AllOpaque(s));
        // What is below matters only where it shows through or stays.
        if (every && covers) {
            _mm_storeu_si128(t, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(t);
        const __m128i result = covers ? s : Blend4Sse2(mode, s, d);
        if (every) {
            _mm_storeu_si128(t, result);
            continue;
        }
        // Lanes are given highest first, so mask[i] lands in the lowest lane, under pixel i.
        const __m128i keep = _mm_set_epi32(mask[i + 3] != 0 ? -1 : 0, mask[i + 2] != 0 ? -1 : 0,
                                           mask[i + 1] != 0 ? -1 : 0, mask[i] != 0 ? -1 : 0);
        // Takes the result where keep is all ones and the old pixel elsewhere, using and, andnot
        // and or because SSE2 has no blend instruction.
        _mm_storeu_si128(t, _mm_or_si128(_mm_and_si128(keep, result), _mm_andnot_si128(keep, d)));
    }
    // A null mask has to be passed on as null: offset by i it would no longer compare equal to
    // null, and the twin would read through it.
    scalar::BlendSpan(mode, source + i, mask != nullptr ? mask + i : nullptr, count - i, target + i);
}
} // namespace

void BlendSpanSse2(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count,
                   std::uint32_t* target)
{
    BlendSpanOf(mode, source, mask, count, target);
}

// With no mask, every one of the count pixels is blended.
void BlendSourceSse2(BlendMode mode, const std::uint32_t* source, int count, std::uint32_t* target)
{
    BlendSpanOf(mode, source, nullptr, count, target);
}

namespace {

void BlendColourSpanSse2(BlendMode mode, std::uint32_t colour, int count, std::uint32_t* target)
{
    // This exit is also what keeps Opaque away from the AVX2 helper, which has no case for it.
    if (mode == BlendMode::Opaque || (mode == BlendMode::Alpha && ChannelOf(colour, 3) == 255u)) {
        // The colour covers what is below.
        FillSpan(colour, count, target);
        return;
    }
    int i = 0;
#if ANT_RASTER_AVX2
    if (HasAvx2()) {
        // The helper does the whole run, so i becomes count and the code below handles pixels only
        // when AVX2 is not used.
        i = BlendColourSpanAvx2(mode, colour, count, target);
    }
#endif
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= count; i += 4) {
        __m128i* t = reinterpret_cast<__m128i*>(target + i);
        _mm_storeu_si128(t, Blend4Sse2(mode, s, _mm_loadu_si128(t)));
    }
    scalar::BlendColourSpan(mode, colour, count - i, target + i);
}

#if ANT_RASTER_AVX2
// Fills sixteen values a step, the last few under a mask.
ANT_AVX2 void FillSpanAvx2(std::uint32_t value, int count, std::uint32_t* out)
{
    // A count of 29 takes one step of 16, one of 8, and 5 values under the mask. A count of zero
    // or less passes no test and writes nothing.
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), v);
    }
    if (i + 8 <= count) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
        i += 8;
    }
    if (i < count) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), FirstLanes(count - i), v);
    }
}

ANT_AVX2 void FillSpanAvx2(float value, int count, float* out)
{
    // Same steps as the integer overload, with float stores.
    const __m256 v = _mm256_set1_ps(value);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm256_storeu_ps(out + i, v);
        _mm256_storeu_ps(out + i + 8, v);
    }
    if (i + 8 <= count) {
        _mm256_storeu_ps(out + i, v);
        i += 8;
    }
    if (i < count) {
        _mm256_maskstore_ps(out + i, FirstLanes(count - i), v);
    }
}

// FillNearerSpan eight pixels a step; returns how many it did.
ANT_AVX2 int FillNearerSpanAvx2(float depth, std::uint32_t colour, int count, float* depthRow, std::uint32_t* row)
{
    const __m256 near = _mm256_set1_ps(depth);
    const __m256i fill = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 below = _mm256_loadu_ps(depthRow + i);
        // Ordered, as the twin's <=.
        const __m256 pass = _mm256_cmp_ps(near, below, _CMP_LE_OQ);
        const int passed = _mm256_movemask_ps(pass);
        // No pixel passes, so neither row is written; where all eight pass, the old colours are
        // not even loaded.
        if (passed == 0) {
            continue;
        }
        __m256i* pixels = reinterpret_cast<__m256i*>(row + i);
        if (passed == 0xFF) {
            _mm256_storeu_ps(depthRow + i, near);
            _mm256_storeu_si256(pixels, fill);
            continue;
        }
        _mm256_storeu_ps(depthRow + i, _mm256_blendv_ps(below, near, pass));
        // The compare left each lane all ones or all zeros, so the byte-wise blend picks whole
        // pixels, the same ones whose depth was just replaced.
        _mm256_storeu_si256(pixels, _mm256_blendv_epi8(_mm256_loadu_si256(pixels), fill, _mm256_castps_si256(pass)));
    }
    return i;
}
#endif

// Continues after the AVX2 steps, four pixels at a time, then the twin. _mm_cmple_ps is false for
// NaN, as the twin's <= is.
void FillNearerSpanSse2(float depth, std::uint32_t colour, int count, float* depthRow, std::uint32_t* row)
{
    int i = 0;
#if ANT_RASTER_AVX2
    if (HasAvx2()) {
        i = FillNearerSpanAvx2(depth, colour, count, depthRow, row);
    }
#endif
    const __m128 near = _mm_set1_ps(depth);
    const __m128i fill = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= count; i += 4) {
        const __m128 below = _mm_loadu_ps(depthRow + i);
        const __m128 pass = _mm_cmple_ps(near, below);
        const int passed = _mm_movemask_ps(pass);
        if (passed == 0) {
            continue;
        }
        __m128i* pixels = reinterpret_cast<__m128i*>(row + i);
        if (passed == 0xF) {
            _mm_storeu_ps(depthRow + i, near);
            _mm_storeu_si128(pixels, fill);
            continue;
        }
        const __m128i keep = _mm_castps_si128(pass);
        // Depth and colour are selected by the same compare result, so a pixel gets both new
        // values or keeps both old ones.
        _mm_storeu_ps(depthRow + i, _mm_or_ps(_mm_and_ps(pass, near), _mm_andnot_ps(pass, below)));
        _mm_storeu_si128(pixels,
                         _mm_or_si128(_mm_and_si128(keep, fill), _mm_andnot_si128(keep, _mm_loadu_si128(pixels))));
    }
    scalar::FillNearerSpan(depth, colour, count - i, depthRow + i, row + i);
}

} // namespace

} // namespace kernels

#endif

// The kernel finishes the entire span, scalar tail included, so the twin below runs only when SIMD
// is off or not built.
void ModulateSpan(std::uint32_t* out, const std::uint32_t* colour, int count)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::ModulateSpanSse2(out, colour, count);
        return;
    }
#endif
    scalar::ModulateSpan(out, colour, count);
}

// The mask may be null, and both paths then write every pixel.
void BlendSpan(BlendMode mode, const std::uint32_t* source, const std::uint8_t* mask, int count, std::uint32_t* target)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::BlendSpanSse2(mode, source, mask, count, target);
        return;
    }
#endif
    scalar::BlendSpan(mode, source, mask, count, target);
}

void ModulateColourSpan(std::uint32_t* out, std::uint32_t colour, int count)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::ModulateColourSpanSse2(out, colour, count);
        return;
    }
#endif
    scalar::ModulateColourSpan(out, colour, count);
}

void BlendColourSpan(BlendMode mode, std::uint32_t colour, int count, std::uint32_t* target)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::BlendColourSpanSse2(mode, colour, count, target);
        return;
    }
#endif
    scalar::BlendColourSpan(mode, colour, count, target);
}

// There is no SSE2 step here: without AVX2, or with SIMD switched off, std::fill does the work.
void FillSpan(std::uint32_t value, int count, std::uint32_t* out)
{
#if ANT_RASTER_AVX2
    if (kernels::SimdOn() && kernels::HasAvx2()) {
        kernels::FillSpanAvx2(value, count, out);
        return;
    }
#endif
    // A negative count would give std::fill an end before its start; clamped to 0 it writes
    // nothing, as the AVX2 path does.
    std::fill(out, out + std::max(count, 0), value);
}

void FillSpan(float value, int count, float* out)
{
#if ANT_RASTER_AVX2
    if (kernels::SimdOn() && kernels::HasAvx2()) {
        kernels::FillSpanAvx2(value, count, out);
        return;
    }
#endif
    std::fill(out, out + std::max(count, 0), value);
}

// Reads and writes both rows over the same count pixels, so colour and depth must start at the
// same x.
void FillNearerSpan(float depth, std::uint32_t colour, int count, float* depthRow, std::uint32_t* row)
{
#if ANT_RASTER_SSE2
    if (kernels::SimdOn()) {
        kernels::FillNearerSpanSse2(depth, colour, count, depthRow, row);
        return;
    }
#endif
    scalar::FillNearerSpan(depth, colour, count, depthRow, row);
}

} // namespace engine::raster

/*
 * Stretches a tagged model to a new size by moving two of each vertex's three coordinates.
 * TryRemap drives the work: it checks the array shapes and tags, measures the bounds, calls
 * TryDetectBand once for the width tags and once for the height tags, then passes each vertex
 * through RemapAxis on the two axes found. The third coordinate is copied unchanged. A failed
 * check ends in a failed result with its reason, not partly moved positions. No state is kept
 * between calls.
 */
#include "ant_logic/pixel/MeshRemapMath.h"

#include "ant_logic/game/CompositeFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace MeshRemapMath {

namespace {

constexpr float TagTolerance = 1e-4f;

// AxisName would turn the undetected axis -1 into "Z", so a failed detection is shown as "?"
// instead.
std::string DetectedAxisName(bool found, int axis) { return found ? AxisName(axis) : std::string("?"); }

} // namespace

DetectedAxes::DetectedAxes(int widthAxis, int heightAxis, float bxN, float byN, bool flipWidth, bool flipHeight)
    : WidthAxis(widthAxis), HeightAxis(heightAxis), BxN(bxN), ByN(byN), FlipWidth(flipWidth), FlipHeight(flipHeight)
{}

RemapResult::RemapResult(bool ok, std::vector<float> verts, DetectedAxes axes, std::vector<int> tagGroups,
                         float effectiveBx, float effectiveBy, std::string failReason)
    : Ok(ok),
      Verts(std::move(verts)),
      Axes(axes),
      TagGroups(std::move(tagGroups)),
      EffectiveBx(effectiveBx),
      EffectiveBy(effectiveBy),
      FailReason(std::move(failReason))
{}

RemapResult RemapResult::Failed(std::string reason)
{
    return RemapResult(false, {}, DetectedAxes(0, 0, 0, 0, false, false), {}, 0, 0, std::move(reason));
}

bool IsExactTag(float v, bool& hasNeg)
{
    if (std::fabs(v + 1.0f) <= TagTolerance) {
        hasNeg = true;
        return true;
    }
    return std::fabs(v - 1.0f) <= TagTolerance || std::fabs(v) <= TagTolerance;
}

bool IsTagChannel(std::span<const float> xy)
{
    if (xy.empty() || xy.size() % 2 != 0) {
        return false;
    }
    // Ordinary texture coordinates lying only at 0 and 1 would pass the value test too; requiring
    // a -1 tells a tag channel apart from them.
    bool hasNeg = false;
    for (const float v : xy) {
        if (!IsExactTag(v, hasNeg)) {
            return false;
        }
    }
    return hasNeg;
}

float ClampBand(float v) { return std::clamp(v, 0.01f, 0.49f); }

int RoundToInt(float v)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(v)) {
        return std::numeric_limits<int>::min();
    }
    // Compared in double because float cannot hold the largest int exactly; it would round up to
    // 2147483648, and casting that value to int is undefined.
    const double rounded = std::round(static_cast<double>(v));
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

std::string AxisName(int axis)
{
    if (axis == 0) {
        return "X";
    }
    if (axis == 1) {
        return "Y";
    }
    return "Z";
}

float RemapAxis(float vN, int tag, float bN, int cells)
{
    const float half = static_cast<float>(cells) * 0.5f;
    // Example with 4 cells and bN 0.1, so half is 2: an end vertex at 0.05 goes to -2 + 0.05 =
    // -1.95, and one at 0.95 goes to 1.9 + 0.05 = 1.95. Both keep their distance of 0.05 from the
    // end whatever the cell count.
    if (tag < 0) {
        return bN <= 0 ? -half : -half + vN;
    }
    if (tag > 0) {
        return bN <= 0 ? half - bN : (half - bN) + (vN - (1.0f - bN));
    }
    const float srcSpan = (1.0f - bN) - bN;
    // Maps the source middle [bN, 1 - bN] onto the space between the bands. With 4 cells and bN
    // 0.1 the factor is 3.8 / 0.8 = 4.75, so 0.5 lands on 0 and 0.9 on 1.9, meeting the upper band
    // without a gap. From bN 0.5 on the source middle has no width, and factor 0 avoids the
    // division.
    const float factor = (1.0f - bN) <= bN ? 0.0f : ((half - bN) - (bN - half)) / srcSpan;
    return (bN - half) + (vN - bN) * factor;
}

bool TryDetectBand(std::span<const float> verts, std::span<const float> tags, bool useTagY,
                   const std::array<float, 3>& min, const std::array<float, 3>& max, int& axis, float& bN,
                   bool& flipped)
{
    axis = -1;
    bN = -1;
    flipped = false;
    float best = std::numeric_limits<float>::max();
    const std::size_t count = std::min(verts.size() / 3, tags.size() / 2);
    for (int i = 0; i < 3; ++i) {
        const float extent = max[i] - min[i];
        // Written as a negation so that a NaN extent is skipped along with a flat axis, which
        // could not be divided by below.
        if (!(extent > 0)) {
            continue;
        }
        bool hasNegGroup = false;
        bool hasPosGroup = false;
        float negMin = 0, negMax = 0, posMin = 0, posMax = 0;
        for (std::size_t v = 0; v < count; ++v) {
            const int t = RoundToInt(tags[v * 2 + (useTagY ? 1 : 0)]);
            if (t == 0) {
                continue;
            }
            const float coord = verts[v * 3 + static_cast<std::size_t>(i)];
            if (t < 0) {
                negMin = hasNegGroup ? std::min(negMin, coord) : coord;
                negMax = hasNegGroup ? std::max(negMax, coord) : coord;
                hasNegGroup = true;
            } else {
                posMin = hasPosGroup ? std::min(posMin, coord) : coord;
                posMax = hasPosGroup ? std::max(posMax, coord) : coord;
                hasPosGroup = true;
            }
        }
        if (!hasNegGroup || !hasPosGroup) {
            continue;
        }
        const float negSpan = negMax - negMin;
        const float posSpan = posMax - posMin;
        const float thickness = std::max(negSpan, posSpan);
        // On an axis the tags do not describe, both groups tend to run along the same length and
        // overlap, which rules it out. Groups that merely touch are not separate either.
        const bool separate = negMax < posMin || negMin > posMax;
        if (!separate || !(thickness < extent * 0.5f) || !(thickness < best)) {
            continue;
        }
        axis = i;
        // The mean of both spans as a fraction of the extent: on an axis of length 10 with -1
        // vertices at 0 to 1 and +1 vertices at 9 to 10, bN is 0.1 and flipped is false.
        bN = (posSpan + negSpan) * 0.5f / extent;
        flipped = (negMin + negMax) * 0.5f > (posMin + posMax) * 0.5f;
        best = thickness;
    }
    return axis >= 0;
}

RemapResult TryRemap(std::span<const float> verts, std::span<const float> tags, int wCells, int hCells,
                     float bOverrideX, float bOverrideY)
{
    if (verts.size() <= 2 || verts.size() % 3 != 0 || tags.size() != verts.size() / 3 * 2) {
        return RemapResult::Failed("顶点/标记数组形状不匹配(顶点须 xyz 三元组、标记须逐顶点 xy 对)");
    }

    const std::size_t count = verts.size() / 3;
    std::vector<int> groups(9, 0);
    for (std::size_t v = 0; v < count; ++v) {
        const int tx = RoundToInt(tags[v * 2]);
        const int ty = RoundToInt(tags[v * 2 + 1]);
        // Tags are rounded first, so 1.4 counts as +1 while 1.6 becomes 2 and fails the whole
        // mesh. This check also keeps the group index below within 0 to 8.
        if (tx < -1 || tx > 1 || ty < -1 || ty > 1) {
            return RemapResult::Failed(
                AntLogic::Format("uv 标记值超出 {{−1,0,+1}} 编码(顶点#{0}: ({1},{2}))——美术侧标记异常",
                                 static_cast<long long>(v), tags[v * 2], tags[v * 2 + 1]));
        }
        // Counted from the tags as given, before any flip: the pair (-1, +1) falls into group 0 *
        // 3 + 2 = 2.
        ++groups[static_cast<std::size_t>((tx + 1) * 3 + (ty + 1))];
    }

    std::array<float, 3> min{verts[0], verts[1], verts[2]};
    std::array<float, 3> max = min;
    for (std::size_t v = 1; v < count; ++v) {
        for (std::size_t i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], verts[v * 3 + i]);
            max[i] = std::max(max[i], verts[v * 3 + i]);
        }
    }

    int widthAxis = -1, heightAxis = -1;
    float bxN = -1, byN = -1;
    bool flipWidth = false, flipHeight = false;
    const bool widthFound = TryDetectBand(verts, tags, false, min, max, widthAxis, bxN, flipWidth);
    const bool heightFound = TryDetectBand(verts, tags, true, min, max, heightAxis, byN, flipHeight);
    const auto extentOf = [&](int axis) {
        return max[static_cast<std::size_t>(axis)] - min[static_cast<std::size_t>(axis)];
    };
    // The found flags must be tested before extentOf, since an undetected axis is -1 and would
    // index outside the arrays.
    if (!widthFound || !heightFound || widthAxis == heightAxis || extentOf(widthAxis) == 0 ||
        extentOf(heightAxis) == 0) {
        return RemapResult::Failed("9-slice 带结构检测失败(tagX→" + DetectedAxisName(widthFound, widthAxis) +
                                   ", tagY→" + DetectedAxisName(heightFound, heightAxis) +
                                   ")——标记组未在任一轴形成贴端窄带,或两标记轴重合");
    }

    // An override of zero or less means the detected thickness is used, unclamped; an override of
    // 0.6 becomes 0.49.
    const float effectiveBx = bOverrideX > 0 ? ClampBand(bOverrideX) : bxN;
    const float effectiveBy = bOverrideY > 0 ? ClampBand(bOverrideY) : byN;
    std::vector<float> out(verts.begin(), verts.end());
    const auto wa = static_cast<std::size_t>(widthAxis);
    const auto ha = static_cast<std::size_t>(heightAxis);
    for (std::size_t v = 0; v < count; ++v) {
        int tx = RoundToInt(tags[v * 2]);
        int ty = RoundToInt(tags[v * 2 + 1]);
        // RemapAxis takes -1 as the low end, so on a flipped axis only the tag changes sign. The
        // coordinate itself is not mirrored, which keeps the model's orientation.
        if (flipWidth) {
            tx = -tx;
        }
        if (flipHeight) {
            ty = -ty;
        }
        const float wN = (verts[v * 3 + wa] - min[wa]) / (max[wa] - min[wa]);
        const float hN = (verts[v * 3 + ha] - min[ha]) / (max[ha] - min[ha]);
        out[v * 3 + wa] = RemapAxis(wN, tx, effectiveBx, wCells);
        out[v * 3 + ha] = RemapAxis(hN, ty, effectiveBy, hCells);
    }
    return RemapResult(true, std::move(out), DetectedAxes(widthAxis, heightAxis, bxN, byN, flipWidth, flipHeight),
                       std::move(groups), effectiveBx, effectiveBy, {});
}

} // namespace MeshRemapMath

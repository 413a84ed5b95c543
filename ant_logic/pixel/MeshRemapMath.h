#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

// Fits the one authored big-block model to a block of any size in cells. Every vertex carries a
// nine-slice tag pair (width tag, height tag), each -1, 0 or +1, in a spare texture channel: the end
// bands keep their thickness while the middle stretches. Pure arithmetic on flat float arrays.
namespace MeshRemapMath {

// Which model axes carry the width and height tags, how thick their end bands are (as a fraction of
// the axis extent), and whether the -1 band lies at the high end of its axis.
struct DetectedAxes {
    int WidthAxis = 0;
    int HeightAxis = 0;
    float BxN = 0;
    float ByN = 0;
    bool FlipWidth = false;
    bool FlipHeight = false;

    DetectedAxes() = default;
    DetectedAxes(int widthAxis, int heightAxis, float bxN, float byN, bool flipWidth, bool flipHeight);

    // The axis that carries neither tag: the block's thickness.
    int ThicknessAxis() const { return 3 - WidthAxis - HeightAxis; }
};

// The outcome of TryRemap: remapped positions, the detected axes, the vertex count of each of the nine
// tag groups ((width tag + 1) * 3 + height tag + 1), the band thicknesses used, or why it failed.
struct RemapResult {
    bool Ok = false;
    std::vector<float> Verts;
    DetectedAxes Axes;
    std::vector<int> TagGroups;
    float EffectiveBx = 0;
    float EffectiveBy = 0;
    std::string FailReason;

    RemapResult() = default;
    RemapResult(bool ok, std::vector<float> verts, DetectedAxes axes, std::vector<int> tagGroups, float effectiveBx,
                float effectiveBy, std::string failReason);

    // A failed result: no arrays, zero axes and bands, and the reason.
    static RemapResult Failed(std::string reason);
};

// Whether the array is a tag channel: non-empty, of even length, every value an exact tag and at least
// one of them -1.
bool IsTagChannel(std::span<const float> xy);

// Whether v lies within 1e-4 of -1, 0 or +1; sets hasNeg when it is -1 (and leaves it otherwise).
bool IsExactTag(float v, bool& hasNeg);

// Remaps the positions (x, y, z per vertex) by their tags (width, height per vertex) onto a block of
// wCells x hCells centred on 0; a positive override replaces the detected band thickness (clamped).
RemapResult TryRemap(std::span<const float> verts, std::span<const float> tags, int wCells, int hCells,
                     float bOverrideX, float bOverrideY);

// Finds the model axis on which the vertices tagged -1 and +1 (width tags, or height tags when useTagY)
// form two narrow, separate end bands; the thinnest qualifying axis wins, ties going to the lower one.
bool TryDetectBand(std::span<const float> verts, std::span<const float> tags, bool useTagY,
                   const std::array<float, 3>& min, const std::array<float, 3>& max, int& axis, float& bN,
                   bool& flipped);

// Moves one coordinate, normalised to [0, 1] over the model's extent, onto [-cells/2, +cells/2] so that
// the end bands keep bN as an absolute thickness and the middle stretches.
float RemapAxis(float vN, int tag, float bN, int cells);

// The band thickness limited to [0.01, 0.49].
float ClampBand(float v);

// v rounded to the nearest integer, halves away from zero; values beyond the int range saturate and NaN
// gives the smallest int, so that it reads as no valid tag.
int RoundToInt(float v);

// "X", "Y" or "Z" (every value other than 0 and 1).
std::string AxisName(int axis);

} // namespace MeshRemapMath

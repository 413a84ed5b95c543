#pragma once
// Rebuilding layouts: sizes are computed children first, then rectangles are set parents first;
// horizontal before vertical (text wraps by width). Root canvases rebuild every layout under them after
// each frame's LateUpdate; code that must read a layout's result in the same step forces it here.

namespace engine {

class RectTransform;

namespace LayoutRebuilder {

/// Rebuilds the layout of rect and of the layout elements and controllers below it, now.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// Rebuilds every layout root (a rectangle with a layout controller whose parent has no layout group)
/// at or below root.
void RebuildLayoutsUnder(RectTransform& root);

} // namespace LayoutRebuilder

} // namespace engine

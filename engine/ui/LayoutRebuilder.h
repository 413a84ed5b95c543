#pragma once
// Rebuilding layouts: sizes are computed children first, then rectangles are set parents first;
// horizontal before vertical (text wraps by width). Root canvases rebuild, after each frame's
// LateUpdate, the layouts marked since: a rectangle marks itself when its placement or size changes,
// when its object's activity, components or place among its siblings change, and layout elements and
// controllers mark theirs when an input of their sizes changes. A layout is rebuilt from its root: the
// outermost of the layout groups directly above the marked rectangle. Code that must read a layout's
// result in the same step forces it here.

#include <utility>

namespace engine {

class Component;
class RectTransform;

namespace LayoutRebuilder {

/// Rebuilds the layout of rect and of the layout elements and controllers below it, now.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// Rebuilds the marked layouts whose roots (a rectangle with a layout controller whose parent has no
/// layout group) are at or below root. The first call for a root, and the first after the fonts
/// changed, rebuilds every layout root below it.
void RebuildLayoutsUnder(RectTransform& root);

/// Marks the layout rect takes part in for the next rebuild.
void MarkLayoutForRebuild(RectTransform& rect);
/// Marks the layout of a component's rectangle (nothing while it is not on a UI object).
void MarkLayoutForRebuild(const Component& component);
/// Marks rect's layout and those of the rectangles below it that stretch with it.
void MarkSizeChanged(RectTransform& rect);

/// Sets an input of a layout element or controller, marking its layout when the value changes.
template <class T, class U>
void SetLayoutInput(const Component& owner, T& field, U&& value)
{
    if (!(field == value)) {
        field = std::forward<U>(value);
        MarkLayoutForRebuild(owner);
    }
}

} // namespace LayoutRebuilder

} // namespace engine

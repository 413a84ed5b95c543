#pragma once
// The layout sizes of a rectangle: what the enabled layout elements on its object report (the highest
// priority with an opinion wins; equal priorities take the largest), zero when none has an opinion.

#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

namespace LayoutUtility {

/// Minimum size along an axis (0 horizontal, 1 vertical).
float GetMinSize(const RectTransform& rect, int axis);
/// Preferred size, never below the minimum.
float GetPreferredSize(const RectTransform& rect, int axis);
/// Flexible size (share of leftover space).
float GetFlexibleSize(const RectTransform& rect, int axis);
float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetFlexibleWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
float GetFlexibleHeight(const RectTransform& rect);

} // namespace LayoutUtility

} // namespace engine

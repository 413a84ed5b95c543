/*
 * Reduces the answers of an object's layout elements to one number per size and axis. The per-size
 * functions each pass a small getter to one shared scan, and the axis versions just choose between
 * width and height. Nothing is cached: each call walks the components again and sees their current
 * state.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>

namespace engine::LayoutUtility {

namespace {

template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback)
{
    float value = fallback;
    int bestPriority = INT_MIN;
    for (Component* component : rect.GetGameObject().GetAllComponents()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component);
        if (element == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        const int priority = element->LayoutPriority();
        // Starting from INT_MIN, the bar rises only when a value is accepted, so the order of the
        // components does not affect the result.
        if (priority < bestPriority) {
            continue;
        }
        const float property = get(*element);
        // A negative size means no opinion. It is skipped before bestPriority moves, so a lower
        // priority can still answer: priority 5 reporting -1 and priority 1 reporting 40 give 40.
        if (property < 0.0f) {
            continue;
        }
        if (priority > bestPriority) {
            value = property;
            bestPriority = priority;
        } else {
            value = std::max(value, property);
        }
    }
    return value;
}

} // namespace

float GetMinWidth(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f);
}

float GetMinHeight(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

// Minimum and preferred are scanned separately and may come from different elements; a minimum of
// 80 with a preferred size of 50 gives 80.
float GetPreferredWidth(const RectTransform& rect)
{
    return std::max(GetMinWidth(rect),
                    LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f));
}

float GetPreferredHeight(const RectTransform& rect)
{
    return std::max(GetMinHeight(rect),
                    LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f));
}

float GetFlexibleWidth(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f);
}

float GetFlexibleHeight(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

// In the three axis versions, a value other than 0 counts as vertical.
float GetMinSize(const RectTransform& rect, int axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }
float GetPreferredSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float GetFlexibleSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

} // namespace engine::LayoutUtility

/*
 * Keeps a number inside its range and mirrors it in the anchors of a fill and a handle. Changes
 * from code or the pointer go through Set, which clamps, redraws and then tells the listeners.
 * Pointer input first becomes a share from 0 to 1 along a parent rectangle and is then mapped onto
 * the range. ReadTemplate stores the rectangles as paths, which Awake resolves.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

void Slider::SetMinValue(float value)
{
    m_Fields.minValue = value;
    Set(m_Fields.value, true);
    // Set skips the redraw when the value survives the new range, yet its share can still move: 5
    // in 0 to 10 shows at 0.5, and at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    m_Fields.maxValue = value;
    Set(m_Fields.value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value)
{
    m_Fields.wholeNumbers = value;
    Set(m_Fields.value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction)
{
    m_Fields.direction = direction;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const
{
    // Ordering the two ends first lets a minimum above the maximum work: 10 and 0 still clamp to 0
    // through 10.
    const float low = std::fmin(m_Fields.minValue, m_Fields.maxValue);
    const float high = std::fmax(m_Fields.minValue, m_Fields.maxValue);
    float clamped = Mathf::Clamp(value, low, high);
    if (m_Fields.wholeNumbers) {
        clamped = Mathf::Round(clamped);
    }
    return clamped;
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // An unchanged value ends here with no redraw and no event, which also stops a listener that
    // sets the same value again from looping.
    if (clamped == m_Fields.value) {
        return;
    }
    m_Fields.value = clamped;
    UpdateVisuals();
    if (notify) {
        m_Runtime.onValueChanged.Invoke(m_Fields.value);
    }
}

float Slider::NormalizedValue() const
{
    if (Mathf::Approximately(m_Fields.minValue, m_Fields.maxValue)) {
        return 0.0f;
    }
    return Mathf::InverseLerp(m_Fields.minValue, m_Fields.maxValue, m_Fields.value);
}

// The result still passes through Set's clamp and rounding: 0.26 of 0 to 10 is 2.6, stored as 3
// with whole numbers on.
void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(m_Fields.minValue, m_Fields.maxValue, value)); }

RectTransform* Slider::FillRect() const { return m_Fields.fillRect.ref.Get(); }

void Slider::SetFillRect(RectTransform* rect)
{
    m_Fields.fillRect.ref = Ref<RectTransform>(rect);
    // With the path gone, Awake has nothing to resolve and keeps this rectangle.
    m_Fields.fillRect.path.clear();
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const { return m_Fields.handleRect.ref.Get(); }

void Slider::SetHandleRect(RectTransform* rect)
{
    m_Fields.handleRect.ref = Ref<RectTransform>(rect);
    m_Fields.handleRect.path.clear();
    UpdateVisuals();
}

int Slider::Axis() const
{
    return m_Fields.direction == Direction::LeftToRight || m_Fields.direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const
{
    return m_Fields.direction == Direction::RightToLeft || m_Fields.direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals()
{
    const float shown = NormalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = m_Fields.fillRect.ref.Get()) {
        Image* image = fill->GetComponent<Image>();
        // A Filled image takes the share as its fill amount and its anchors are left alone; other
        // fills are stretched through their anchors.
        if (image != nullptr && image->GetType() == Image::Type::Filled) {
            image->SetFillAmount(shown);
        } else {
            Vector2 anchorMin = Vector2::Zero();
            Vector2 anchorMax = Vector2::One();
            // At share 0.25, LeftToRight spans 0 to 0.25 along the axis and RightToLeft spans 0.75
            // to 1, so the fill grows from the starting end.
            if (Reversed()) {
                anchorMin[axis] = 1.0f - shown;
            } else {
                anchorMax[axis] = shown;
            }
            fill->SetAnchorMin(anchorMin);
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (RectTransform* handle = m_Fields.handleRect.ref.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // Both anchors meet at one point on the sliding axis, while the other axis keeps spanning
        // the whole parent.
        anchorMin[axis] = anchorMax[axis] = Reversed() ? 1.0f - shown : shown;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& data)
{
    RectTransform* clickRect = nullptr;
    if (RectTransform* handle = m_Fields.handleRect.ref.Get()) {
        clickRect = handle->ParentRect();
    }
    if (clickRect == nullptr) {
        if (RectTransform* fill = m_Fields.fillRect.ref.Get()) {
            clickRect = fill->ParentRect();
        }
    }
    const int axis = Axis();
    if (clickRect == nullptr || clickRect->GetRect().Size()[axis] <= 0.0f) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, data.position, data.PressEventCamera(),
                                                                  local)) {
        return;
    }
    const Rect area = clickRect->GetRect();
    // The share runs from the area's low edge: with the area starting at -100 and 200 wide, a
    // local 50 gives 0.75, or 0.25 when reversed. Clamp01 holds a pointer past an end at that end.
    const float share = Mathf::Clamp01((local[axis] - area.Position()[axis]) / area.Size()[axis]);
    SetNormalizedValue(Reversed() ? 1.0f - share : share);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (data.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data)
{
    if (data.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(data);
    }
}

void Slider::Awake()
{
    Selectable::Awake();
    if (!m_Fields.fillRect.path.empty()) {
        m_Fields.fillRect.ref = ResolveComponentPath<RectTransform>(*this, m_Fields.fillRect.path, "rectangle");
    }
    if (!m_Fields.handleRect.path.empty()) {
        m_Fields.handleRect.ref = ResolveComponentPath<RectTransform>(*this, m_Fields.handleRect.path, "rectangle");
    }
    // Written directly, not through Set, so no listener hears of the template's value being
    // brought into range; the redraw then has to be called separately.
    m_Fields.value = ClampValue(m_Fields.value);
    UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::ReadTemplate(TemplateReader& reader, Slider& slider)
{
    Selectable::ReadTemplate(reader, slider);
    reader("minValue", slider.m_Fields.minValue)("maxValue", slider.m_Fields.maxValue)(
        "wholeNumbers", slider.m_Fields.wholeNumbers)("value", slider.m_Fields.value);
    reader("fillRect", slider.m_Fields.fillRect.path)("handleRect", slider.m_Fields.handleRect.path);
    ReadEnumField<Direction>(reader, "direction", slider.m_Fields.direction,
                             {{"LeftToRight", Direction::LeftToRight},
                              {"RightToLeft", Direction::RightToLeft},
                              {"BottomToTop", Direction::BottomToTop},
                              {"TopToBottom", Direction::TopToBottom}});
}

} // namespace engine

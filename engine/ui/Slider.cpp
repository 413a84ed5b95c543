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

Slider::Slider(const Slider& other)
    : Selectable(other),
      m_MinValue(other.m_MinValue),
      m_MaxValue(other.m_MaxValue),
      m_WholeNumbers(other.m_WholeNumbers),
      m_Value(other.m_Value),
      m_Direction(other.m_Direction),
      m_FillPath(other.m_FillPath),
      m_FillRect(other.m_FillPath.empty() ? other.m_FillRect : Ref<RectTransform>()),
      m_HandlePath(other.m_HandlePath),
      m_HandleRect(other.m_HandlePath.empty() ? other.m_HandleRect : Ref<RectTransform>())
{}

void Slider::SetMinValue(float value)
{
    m_MinValue = value;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    m_MaxValue = value;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value)
{
    m_WholeNumbers = value;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction)
{
    m_Direction = direction;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const
{
    const float low = std::fmin(m_MinValue, m_MaxValue);
    const float high = std::fmax(m_MinValue, m_MaxValue);
    float clamped = Mathf::Clamp(value, low, high);
    if (m_WholeNumbers) {
        clamped = Mathf::Round(clamped);
    }
    return clamped;
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    if (clamped == m_Value) {
        return;
    }
    m_Value = clamped;
    UpdateVisuals();
    if (notify) {
        m_OnValueChanged.Invoke(m_Value);
    }
}

float Slider::NormalizedValue() const
{
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) {
        return 0.0f;
    }
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, m_Value);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(m_MinValue, m_MaxValue, value)); }

RectTransform* Slider::FillRect() const { return m_FillRect.Get(); }

void Slider::SetFillRect(RectTransform* rect)
{
    m_FillRect = Ref<RectTransform>(rect);
    m_FillPath.clear();
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const { return m_HandleRect.Get(); }

void Slider::SetHandleRect(RectTransform* rect)
{
    m_HandleRect = Ref<RectTransform>(rect);
    m_HandlePath.clear();
    UpdateVisuals();
}

int Slider::Axis() const
{
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

void Slider::UpdateVisuals()
{
    const float shown = NormalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = m_FillRect.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image != nullptr && image->GetType() == Image::Type::Filled) {
            image->SetFillAmount(shown);
        } else {
            Vector2 anchorMin = Vector2::Zero();
            Vector2 anchorMax = Vector2::One();
            if (Reversed()) {
                anchorMin[axis] = 1.0f - shown;
            } else {
                anchorMax[axis] = shown;
            }
            fill->SetAnchorMin(anchorMin);
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        anchorMin[axis] = anchorMax[axis] = Reversed() ? 1.0f - shown : shown;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& data)
{
    RectTransform* clickRect = nullptr;
    if (RectTransform* handle = m_HandleRect.Get()) {
        clickRect = handle->ParentRect();
    }
    if (clickRect == nullptr) {
        if (RectTransform* fill = m_FillRect.Get()) {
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
    if (!m_FillPath.empty()) {
        m_FillRect = ResolveComponentPath<RectTransform>(*this, m_FillPath, "rectangle");
    }
    if (!m_HandlePath.empty()) {
        m_HandleRect = ResolveComponentPath<RectTransform>(*this, m_HandlePath, "rectangle");
    }
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::ReadTemplate(TemplateReader& reader, Slider& slider)
{
    Selectable::ReadTemplate(reader, slider);
    reader("minValue", slider.m_MinValue)("maxValue", slider.m_MaxValue)("wholeNumbers", slider.m_WholeNumbers)(
        "value", slider.m_Value);
    reader("fillRect", slider.m_FillPath)("handleRect", slider.m_HandlePath);
    ReadEnumField<Direction>(reader, "direction", slider.m_Direction,
                             {{"LeftToRight", Direction::LeftToRight},
                              {"RightToLeft", Direction::RightToLeft},
                              {"BottomToTop", Direction::BottomToTop},
                              {"TopToBottom", Direction::TopToBottom}});
}

} // namespace engine

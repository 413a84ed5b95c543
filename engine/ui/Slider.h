#pragma once
// Slider: a value between a minimum and a maximum (whole numbers when asked), shown by stretching its
// fill rectangle and moving its handle; pressing or dragging sets the value from the pointer's place
// along the handle's (else the fill's) parent rectangle.

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class RectTransform;

/// A value control.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    /// A copy takes the settings, not the listeners.
    Slider(const Slider& other) = default;

    float MinValue() const { return m_Fields.minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return m_Fields.maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_Fields.wholeNumbers; }
    void SetWholeNumbers(bool value);
    float Value() const { return m_Fields.value; }
    /// Sets the value (clamped, rounded for whole numbers) and tells the listeners when it changed.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// The value as a share of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Direction GetDirection() const { return m_Fields.direction; }
    void SetDirection(Direction direction);
    Event<float>& OnValueChanged() { return m_Runtime.onValueChanged; }

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    /// Template fields: minValue, maxValue, wholeNumbers, value, direction (LeftToRight, RightToLeft,
    /// BottomToTop, TopToBottom), fillRect and handleRect (paths), and those of Selectable.
    static void ReadTemplate(TemplateReader& reader, Slider& slider);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    int Axis() const;
    bool Reversed() const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        float minValue = 0.0f;
        float maxValue = 1.0f;
        bool wholeNumbers = false;
        float value = 0.0f;
        Direction direction = Direction::LeftToRight;
        BoundRef<RectTransform> fillRect;
        BoundRef<RectTransform> handleRect;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        Event<float> onValueChanged;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

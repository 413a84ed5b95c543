#pragma once
// A slider bent into a ring: the value between a minimum and a maximum shows as a radially filled
// image covering that share of an arc, with an optional handle on a circle round the centre; dragging
// round the ring changes the value by whole hundredths of the range, and at most ten of them per drag
// event, so the pointer must stay near the handle.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class RectTransform;
class TemplateReader;
} // namespace engine

/// A ring slider.
class AnnularSlider final : public engine::Selectable, public engine::IDragHandler {
public:
    /// Raised with the new value.
    using DragValueEvent = engine::Event<float>;
    /// Raised when a drag begins, moves or ends.
    using DragEvent = engine::Event<>;

    AnnularSlider();
    /// A copy takes the settings, not the listeners.
    AnnularSlider(const AnnularSlider& other);

    engine::Image* FillImage() const { return _fillImage.Get(); }
    void FillImage(engine::Image* image);
    /// Where the arc starts: bottom 0, right 1, top 2, left 3.
    int FillOrigin() const { return _fillOrigin; }
    void FillOrigin(int origin);
    bool Clockwise() const { return _clockwise; }
    void Clockwise(bool clockwise);
    bool WholeNumbers() const { return _wholeNumbers; }
    void WholeNumbers(bool wholeNumbers);
    float MinValue() const { return _minValue; }
    void MinValue(float value);
    float MaxValue() const { return _maxValue; }
    void MaxValue(float value);
    /// Degrees of arc that the whole range covers.
    float MaxAngle() const { return _maxAngle; }
    void MaxAngle(float degrees);
    /// The value (rounded halves to even with whole numbers); writing it clamps and raises the event.
    float Value() const;
    void Value(float value);
    engine::RectTransform* HandleRect() const { return _handleRect.Get(); }
    void HandleRect(engine::RectTransform* handle);
    /// Radius of the handle's circle, in the control's local units.
    float Radius() const { return _radius; }
    void Radius(float radius);
    /// Whether the handle also turns to face along the circle.
    bool TowardCenter() const { return _towardCenter; }
    void TowardCenter(bool toward);
    /// The value as a share of the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void NormalizedValue(float value);

    DragValueEvent& OnValueChanged() const { return *_onValueChanged; }
    void OnValueChanged(std::shared_ptr<DragValueEvent> event);
    DragEvent& OnBeginDragged() const { return *_onBeginDragged; }
    void OnBeginDragged(std::shared_ptr<DragEvent> event);
    DragEvent& OnDragging() const { return *_onDragging; }
    void OnDragging(std::shared_ptr<DragEvent> event);
    DragEvent& OnEndDragged() const { return *_onEndDragged; }
    void OnEndDragged(std::shared_ptr<DragEvent> event);

    /// The share of the arc (0 to 100) last applied by a drag: the reference for the next one.
    double DegValue() const { return degValue; }

    /// The arc angle in degrees of a point in the fill image's space, measured from the origin.
    float GetAngleFromFillOrigin(const engine::Vector2& local) const;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;

    /// Template fields: fillImage and handleRect (paths), fillOrigin, clockwise, wholeNumbers, minValue,
    /// maxValue, maxAngle, value, radius, towardCenter, and those of Selectable.
    static void ReadTemplate(engine::TemplateReader& reader, AnnularSlider& slider);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    /// Clamps (and rounds) the value, stores it, redraws, and raises the change event when asked.
    void Set(float value, bool send);
    void ApplyFillSettings();
    void UpdateVisuals();
    /// Active, interactable and the primary button.
    bool MayTrack(const engine::PointerEventData& data) const;
    float ClampAndRound(float value) const;

    engine::Ref<engine::Image> _fillImage;
    int _fillOrigin = 0;
    bool _clockwise = false;
    bool _wholeNumbers = false;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _maxAngle = 360.0f;
    float _value = 0.0f;
    engine::Ref<engine::RectTransform> _handleRect;
    float _radius = 10.0f;
    bool _towardCenter = false;
    std::shared_ptr<DragValueEvent> _onValueChanged;
    std::shared_ptr<DragEvent> _onBeginDragged;
    std::shared_ptr<DragEvent> _onDragging;
    std::shared_ptr<DragEvent> _onEndDragged;
    bool _delayedUpdateVisuals = false;
    double degValue = 0.0;

    std::string m_FillImagePath;
    std::string m_HandleRectPath;
};

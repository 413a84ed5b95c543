#pragma once
// A slider bent into a ring: the value between a minimum and a maximum shows as a radially filled
// image covering that share of an arc, with an optional handle on a circle round the centre; dragging
// round the ring changes the value by whole hundredths of the range, and at most ten of them per drag
// event, so the pointer must stay near the handle.

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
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
    AnnularSlider(const AnnularSlider& other) = default;

    engine::Image* FillImage() const { return m_Fields.fillImage.ref.Get(); }
    void FillImage(engine::Image* image);
    /// Where the arc starts: bottom 0, right 1, top 2, left 3.
    int FillOrigin() const { return m_Fields.fillOrigin; }
    void FillOrigin(int origin);
    bool Clockwise() const { return m_Fields.clockwise; }
    void Clockwise(bool clockwise);
    bool WholeNumbers() const { return m_Fields.wholeNumbers; }
    void WholeNumbers(bool wholeNumbers);
    float MinValue() const { return m_Fields.minValue; }
    void MinValue(float value);
    float MaxValue() const { return m_Fields.maxValue; }
    void MaxValue(float value);
    /// Degrees of arc that the whole range covers.
    float MaxAngle() const { return m_Fields.maxAngle; }
    void MaxAngle(float degrees);
    /// The value (rounded halves to even with whole numbers); writing it clamps and raises the event.
    float Value() const;
    void Value(float value);
    engine::RectTransform* HandleRect() const { return m_Fields.handleRect.ref.Get(); }
    void HandleRect(engine::RectTransform* handle);
    /// Radius of the handle's circle, in the control's local units.
    float Radius() const { return m_Fields.radius; }
    void Radius(float radius);
    /// Whether the handle also turns to face along the circle.
    bool TowardCenter() const { return m_Fields.towardCenter; }
    void TowardCenter(bool toward);
    /// The value as a share of the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void NormalizedValue(float value);

    DragValueEvent& OnValueChanged() const { return *m_Runtime.onValueChanged; }
    void OnValueChanged(std::shared_ptr<DragValueEvent> event);
    DragEvent& OnBeginDragged() const { return *m_Runtime.onBeginDragged; }
    void OnBeginDragged(std::shared_ptr<DragEvent> event);
    DragEvent& OnDragging() const { return *m_Runtime.onDragging; }
    void OnDragging(std::shared_ptr<DragEvent> event);
    DragEvent& OnEndDragged() const { return *m_Runtime.onEndDragged; }
    void OnEndDragged(std::shared_ptr<DragEvent> event);

    /// The share of the arc (0 to 100) last applied by a drag: the reference for the next one.
    double DegValue() const { return m_Runtime.degValue; }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        engine::BoundRef<engine::Image> fillImage;
        int fillOrigin = 0;
        bool clockwise = false;
        bool wholeNumbers = false;
        float minValue = 0.0f;
        float maxValue = 1.0f;
        float maxAngle = 360.0f;
        float value = 0.0f;
        engine::BoundRef<engine::RectTransform> handleRect;
        float radius = 10.0f;
        bool towardCenter = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::shared_ptr<DragValueEvent> onValueChanged = std::make_shared<DragValueEvent>();
        std::shared_ptr<DragEvent> onBeginDragged = std::make_shared<DragEvent>();
        std::shared_ptr<DragEvent> onDragging = std::make_shared<DragEvent>();
        std::shared_ptr<DragEvent> onEndDragged = std::make_shared<DragEvent>();
        bool delayedUpdateVisuals = false;
        double degValue = 0.0;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};

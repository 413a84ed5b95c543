/*
 * Maps a value in a range to the fill of a ring image and the position of a handle, and maps drags
 * round the ring back to a value. Once the template is read, changes of the value go through Set,
 * which clamps, stores, redraws and then notifies listeners. A drag runs from screen point to
 * local point, to direction, to percentage of the arc, and reaches Set only if it passes the step
 * limit. The angle calculations are in AnnularSliderMath; an absent image or handle is skipped
 * when drawing.
 */
#include "foundation/components/AnnularSlider.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/components/AnnularSliderMath.h"

#include <cmath>

namespace {

// Half-to-even rounding of a double, as the drag's percentage is rounded.
double RoundHalfEven(double value) { return std::nearbyint(value); }

} // namespace

AnnularSlider::AnnularSlider() = default;

void AnnularSlider::Awake()
{
    engine::Selectable::Awake();
    // The template supplies only paths, which become references here, before OnEnable draws with
    // them. An empty path leaves the reference as it is.
    if (!m_Fields.fillImage.path.empty()) {
        m_Fields.fillImage.ref =
            engine::ResolveComponentPath<engine::Image>(*this, m_Fields.fillImage.path, "fill image");
    }
    if (!m_Fields.handleRect.path.empty()) {
        m_Fields.handleRect.ref =
            engine::ResolveComponentPath<engine::RectTransform>(*this, m_Fields.handleRect.path, "handle");
    }
}

void AnnularSlider::OnEnable()
{
    engine::Selectable::OnEnable();
    ApplyFillSettings();
    // Brings the template's raw value into range without raising the change event. Set returns
    // early when the value already fits, so the redraw below is still needed for the first
    // picture.
    Set(m_Fields.value, false);
    UpdateVisuals();
}

void AnnularSlider::Update()
{
    if (m_Runtime.delayedUpdateVisuals) {
        m_Runtime.delayedUpdateVisuals = false;
        UpdateVisuals();
    }
}

void AnnularSlider::FillImage(engine::Image* image)
{
    if (m_Fields.fillImage.ref.Get() == image) {
        return;
    }
    m_Fields.fillImage.ref = image;
    ApplyFillSettings();
    UpdateVisuals();
}

void AnnularSlider::FillOrigin(int origin)
{
    if (m_Fields.fillOrigin == origin) {
        return;
    }
    m_Fields.fillOrigin = origin;
    UpdateVisuals();
}

void AnnularSlider::Clockwise(bool clockwise)
{
    if (m_Fields.clockwise == clockwise) {
        return;
    }
    m_Fields.clockwise = clockwise;
    UpdateVisuals();
}

void AnnularSlider::WholeNumbers(bool wholeNumbers)
{
    if (m_Fields.wholeNumbers == wholeNumbers) {
        return;
    }
    m_Fields.wholeNumbers = wholeNumbers;
    // Switching whole numbers on rounds the stored value, so 2.6 becomes 3 and listeners are told.
    // Switching it off keeps the rounded value.
    Set(m_Fields.value, true);
    UpdateVisuals();
}

void AnnularSlider::MinValue(float value)
{
    if (m_Fields.minValue == value) {
        return;
    }
    m_Fields.minValue = value;
    Set(m_Fields.value, true);
    // Set does nothing when the value still fits, yet its share of the range has changed: with
    // value 5 and maximum 10, raising the minimum from 0 to 4 moves the share from 0.5 to about
    // 0.17.
    UpdateVisuals();
}

void AnnularSlider::MaxValue(float value)
{
    if (m_Fields.maxValue == value) {
        return;
    }
    m_Fields.maxValue = value;
    Set(m_Fields.value, true);
    UpdateVisuals();
}

void AnnularSlider::MaxAngle(float degrees)
{
    if (m_Fields.maxAngle == degrees) {
        return;
    }
    m_Fields.maxAngle = degrees;
    UpdateVisuals();
}

float AnnularSlider::Value() const
{
    // Rounds on reading too, since the field can still hold a template's fractional value that has
    // not passed through Set.
    return m_Fields.wholeNumbers ? engine::Mathf::Round(m_Fields.value) : m_Fields.value;
}

void AnnularSlider::Value(float value) { Set(value, true); }

void AnnularSlider::HandleRect(engine::RectTransform* handle)
{
    if (m_Fields.handleRect.ref.Get() == handle) {
        return;
    }
    m_Fields.handleRect.ref = handle;
    UpdateVisuals();
}

void AnnularSlider::Radius(float radius)
{
    if (m_Fields.radius == radius) {
        return;
    }
    m_Fields.radius = radius;
    UpdateVisuals();
}

void AnnularSlider::TowardCenter(bool toward)
{
    if (m_Fields.towardCenter == toward) {
        return;
    }
    m_Fields.towardCenter = toward;
    UpdateVisuals();
}

float AnnularSlider::NormalizedValue() const
{
    // An empty range would divide by zero below. Otherwise 30 in a range of 20 to 60 gives 0.25.
    if (engine::Mathf::Approximately(m_Fields.minValue, m_Fields.maxValue)) {
        return 0.0f;
    }
    return engine::Mathf::Clamp01((Value() - m_Fields.minValue) / (m_Fields.maxValue - m_Fields.minValue));
}

void AnnularSlider::NormalizedValue(float value)
{
    Set(m_Fields.minValue + engine::Mathf::Clamp01(value) * (m_Fields.maxValue - m_Fields.minValue), true);
}

void AnnularSlider::OnValueChanged(std::shared_ptr<DragValueEvent> event)
{
    // A null argument becomes a new event without listeners, so the getter and Set can dereference
    // the pointer without a check. The three drag events follow the same rule.
    m_Runtime.onValueChanged = event ? std::move(event) : std::make_shared<DragValueEvent>();
}

void AnnularSlider::OnBeginDragged(std::shared_ptr<DragEvent> event)
{
    m_Runtime.onBeginDragged = event ? std::move(event) : std::make_shared<DragEvent>();
}

void AnnularSlider::OnDragging(std::shared_ptr<DragEvent> event)
{
    m_Runtime.onDragging = event ? std::move(event) : std::make_shared<DragEvent>();
}

void AnnularSlider::OnEndDragged(std::shared_ptr<DragEvent> event)
{
    m_Runtime.onEndDragged = event ? std::move(event) : std::make_shared<DragEvent>();
}

float AnnularSlider::ClampAndRound(float value) const
{
    // Clamping comes before rounding: in a range of 0 to 10, 12.4 becomes 10, while 7.6 becomes 8
    // with whole numbers.
    if (value < m_Fields.minValue) {
        value = m_Fields.minValue;
    } else if (value > m_Fields.maxValue) {
        value = m_Fields.maxValue;
    }
    return m_Fields.wholeNumbers ? engine::Mathf::Round(value) : value;
}

void AnnularSlider::Set(float value, bool send)
{
    const float next = ClampAndRound(value);
    // An unchanged value neither redraws nor notifies, which also ends the recursion when a
    // listener writes the same value back.
    if (next == m_Fields.value) {
        return;
    }
    m_Fields.value = next;
    UpdateVisuals();
    if (send) {
        // The event object may be replaced by a listener; keep this one alive through the call.
        const std::shared_ptr<DragValueEvent> event = m_Runtime.onValueChanged;
        event->Invoke(m_Fields.value);
    }
}

void AnnularSlider::ApplyFillSettings()
{
    engine::Image* image = m_Fields.fillImage.ref.Get();
    if (image == nullptr) {
        return;
    }
    image->SetType(engine::Image::Type::Filled);
    // UpdateVisuals writes the fill amount as a share of 360 degrees, so the image must fill over
    // the full circle.
    image->SetFillMethod(engine::Image::FillMethod::Radial360);
    image->SetFillOrigin(m_Fields.fillOrigin);
    image->SetFillClockwise(m_Fields.clockwise);
}

void AnnularSlider::UpdateVisuals()
{
    // At half the range with a maximum angle of 270, the arc is 135 degrees and the fill amount
    // 0.375.
    const float arc = NormalizedValue() * m_Fields.maxAngle;
    if (engine::Image* image = m_Fields.fillImage.ref.Get()) {
        image->SetFillAmount(arc / 360.0f);
    }
    engine::RectTransform* handle = m_Fields.handleRect.ref.Get();
    if (handle == nullptr) {
        return;
    }
    const std::optional<float> theta = AnnularSliderMath::HandleDirection(arc, m_Fields.fillOrigin, m_Fields.clockwise);
    // The fill has already been updated at this point; only the handle stays where it was.
    if (!theta) {
        engine::Log::Error(engine::Format("AnnularSlider on \"{0}\": fill origin {1} is not one of 0 to 3",
                                          GetGameObject().Path(), m_Fields.fillOrigin));
        return;
    }
    const float radians = *theta * engine::Mathf::Deg2Rad;
    // The angle is measured from the positive x axis, so with radius 10 an angle of 90 degrees
    // puts the handle at (0, 10).
    handle->SetLocalPosition({m_Fields.radius * std::cos(radians), m_Fields.radius * std::sin(radians), 0.0f});
    if (m_Fields.towardCenter) {
        handle->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, *theta));
    }
}

bool AnnularSlider::MayTrack(const engine::PointerEventData& data) const
{
    return IsActiveAndEnabled() && IsInteractable() && data.button == engine::PointerButton::Left;
}

void AnnularSlider::OnPointerDown(engine::PointerEventData& data)
{
    engine::Selectable::OnPointerDown(data);
    if (MayTrack(data)) {
        // The local pointer keeps the event alive if a listener replaces it during the call. This
        // event is raised on the press itself, so a click without movement also raises it.
        const std::shared_ptr<DragEvent> event = m_Runtime.onBeginDragged;
        event->Invoke();
    }
}

void AnnularSlider::OnPointerUp(engine::PointerEventData& data)
{
    engine::Selectable::OnPointerUp(data);
    if (MayTrack(data)) {
        const std::shared_ptr<DragEvent> event = m_Runtime.onEndDragged;
        event->Invoke();
    }
}

void AnnularSlider::OnDrag(engine::PointerEventData& data)
{
    if (!MayTrack(data)) {
        return;
    }
    {
        // Raised before the new value is worked out, so listeners still read the old value, and
        // they are called even when the movement is rejected below.
        const std::shared_ptr<DragEvent> event = m_Runtime.onDragging;
        event->Invoke();
    }
    engine::Image* image = m_Fields.fillImage.ref.Get();
    engine::RectTransform* rect = image != nullptr ? image->GetRectTransform() : nullptr;
    engine::Vector2 local;
    // The fill image's rectangle is the frame of reference for the pointer, so without an image a
    // drag raises its event but leaves the value alone.
    if (rect == nullptr || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               *rect, data.position, data.PressEventCamera(), local)) {
        return;
    }
    const std::optional<double> alpha = AnnularSliderMath::PointDirection(local);
    if (!alpha) {
        return;
    }
    const std::optional<double> percent =
        AnnularSliderMath::ArcPercent(*alpha, m_Fields.fillOrigin, m_Fields.clockwise, m_Fields.maxAngle);
    // Compares the unrounded percentage with the last applied one: from 40, a pointer at 50 is
    // accepted and one at 50.4 is ignored. This also stops a jump across the ends of the ring,
    // such as from 98 to 1.
    if (!percent || *percent < 0.0 || std::fabs(*percent - m_Runtime.degValue) > 10.0) {
        return;
    }
    const double rounded = RoundHalfEven(*percent);
    if (rounded == m_Runtime.degValue) {
        return;
    }
    // Stored before Set, so a listener of the value change already sees the new reference.
    m_Runtime.degValue = rounded;
    // A percentage of 38 gives the share 0.38, which is 19 in a range of 0 to 50. The clamp holds
    // the share at 1 for percentages above 100.
    const float share = engine::Mathf::Clamp01(static_cast<float>(rounded / 100.0));
    Set(m_Fields.minValue + share * (m_Fields.maxValue - m_Fields.minValue), true);
    UpdateVisuals();
}

float AnnularSlider::GetAngleFromFillOrigin(const engine::Vector2& local) const
{
    // Returns 0 when no angle can be found, which a caller cannot tell from a point lying exactly
    // at the origin.
    return AnnularSliderMath::AngleFromFillOrigin(local, m_Fields.fillOrigin, m_Fields.clockwise).value_or(0.0f);
}

void AnnularSlider::ReadTemplate(engine::TemplateReader& reader, AnnularSlider& slider)
{
    engine::Selectable::ReadTemplate(reader, slider);
    // Only the paths are read here; Awake looks up the objects. The numbers below are stored as
    // given, without clamping or events, until OnEnable passes the value through Set.
    reader("fillImage", slider.m_Fields.fillImage.path)("handleRect", slider.m_Fields.handleRect.path);
    reader("fillOrigin", slider.m_Fields.fillOrigin)("clockwise", slider.m_Fields.clockwise)(
        "wholeNumbers", slider.m_Fields.wholeNumbers);
    reader("minValue", slider.m_Fields.minValue)("maxValue", slider.m_Fields.maxValue)("maxAngle",
                                                                                       slider.m_Fields.maxAngle);
    reader("value", slider.m_Fields.value)("radius", slider.m_Fields.radius)("towardCenter",
                                                                             slider.m_Fields.towardCenter);
}

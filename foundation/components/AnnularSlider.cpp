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

AnnularSlider::AnnularSlider()
    : _onValueChanged(std::make_shared<DragValueEvent>()),
      _onBeginDragged(std::make_shared<DragEvent>()),
      _onDragging(std::make_shared<DragEvent>()),
      _onEndDragged(std::make_shared<DragEvent>())
{}

AnnularSlider::AnnularSlider(const AnnularSlider& other)
    : engine::Selectable(other),
      _fillImage(other.m_FillImagePath.empty() ? other._fillImage : engine::Ref<engine::Image>()),
      _fillOrigin(other._fillOrigin),
      _clockwise(other._clockwise),
      _wholeNumbers(other._wholeNumbers),
      _minValue(other._minValue),
      _maxValue(other._maxValue),
      _maxAngle(other._maxAngle),
      _value(other._value),
      _handleRect(other.m_HandleRectPath.empty() ? other._handleRect : engine::Ref<engine::RectTransform>()),
      _radius(other._radius),
      _towardCenter(other._towardCenter),
      _onValueChanged(std::make_shared<DragValueEvent>()),
      _onBeginDragged(std::make_shared<DragEvent>()),
      _onDragging(std::make_shared<DragEvent>()),
      _onEndDragged(std::make_shared<DragEvent>()),
      m_FillImagePath(other.m_FillImagePath),
      m_HandleRectPath(other.m_HandleRectPath)
{}

void AnnularSlider::Awake()
{
    engine::Selectable::Awake();
    if (!m_FillImagePath.empty()) {
        _fillImage = engine::ResolveComponentPath<engine::Image>(*this, m_FillImagePath, "fill image");
    }
    if (!m_HandleRectPath.empty()) {
        _handleRect = engine::ResolveComponentPath<engine::RectTransform>(*this, m_HandleRectPath, "handle");
    }
}

void AnnularSlider::OnEnable()
{
    engine::Selectable::OnEnable();
    ApplyFillSettings();
    Set(_value, false);
    UpdateVisuals();
}

void AnnularSlider::Update()
{
    if (_delayedUpdateVisuals) {
        _delayedUpdateVisuals = false;
        UpdateVisuals();
    }
}

void AnnularSlider::FillImage(engine::Image* image)
{
    if (_fillImage.Get() == image) {
        return;
    }
    _fillImage = image;
    ApplyFillSettings();
    UpdateVisuals();
}

void AnnularSlider::FillOrigin(int origin)
{
    if (_fillOrigin == origin) {
        return;
    }
    _fillOrigin = origin;
    UpdateVisuals();
}

void AnnularSlider::Clockwise(bool clockwise)
{
    if (_clockwise == clockwise) {
        return;
    }
    _clockwise = clockwise;
    UpdateVisuals();
}

void AnnularSlider::WholeNumbers(bool wholeNumbers)
{
    if (_wholeNumbers == wholeNumbers) {
        return;
    }
    _wholeNumbers = wholeNumbers;
    Set(_value, true);
    UpdateVisuals();
}

void AnnularSlider::MinValue(float value)
{
    if (_minValue == value) {
        return;
    }
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void AnnularSlider::MaxValue(float value)
{
    if (_maxValue == value) {
        return;
    }
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void AnnularSlider::MaxAngle(float degrees)
{
    if (_maxAngle == degrees) {
        return;
    }
    _maxAngle = degrees;
    UpdateVisuals();
}

float AnnularSlider::Value() const { return _wholeNumbers ? engine::Mathf::Round(_value) : _value; }

void AnnularSlider::Value(float value) { Set(value, true); }

void AnnularSlider::HandleRect(engine::RectTransform* handle)
{
    if (_handleRect.Get() == handle) {
        return;
    }
    _handleRect = handle;
    UpdateVisuals();
}

void AnnularSlider::Radius(float radius)
{
    if (_radius == radius) {
        return;
    }
    _radius = radius;
    UpdateVisuals();
}

void AnnularSlider::TowardCenter(bool toward)
{
    if (_towardCenter == toward) {
        return;
    }
    _towardCenter = toward;
    UpdateVisuals();
}

float AnnularSlider::NormalizedValue() const
{
    if (engine::Mathf::Approximately(_minValue, _maxValue)) {
        return 0.0f;
    }
    return engine::Mathf::Clamp01((Value() - _minValue) / (_maxValue - _minValue));
}

void AnnularSlider::NormalizedValue(float value)
{
    Set(_minValue + engine::Mathf::Clamp01(value) * (_maxValue - _minValue), true);
}

void AnnularSlider::OnValueChanged(std::shared_ptr<DragValueEvent> event)
{
    _onValueChanged = event ? std::move(event) : std::make_shared<DragValueEvent>();
}

void AnnularSlider::OnBeginDragged(std::shared_ptr<DragEvent> event)
{
    _onBeginDragged = event ? std::move(event) : std::make_shared<DragEvent>();
}

void AnnularSlider::OnDragging(std::shared_ptr<DragEvent> event)
{
    _onDragging = event ? std::move(event) : std::make_shared<DragEvent>();
}

void AnnularSlider::OnEndDragged(std::shared_ptr<DragEvent> event)
{
    _onEndDragged = event ? std::move(event) : std::make_shared<DragEvent>();
}

float AnnularSlider::ClampAndRound(float value) const
{
    if (value < _minValue) {
        value = _minValue;
    } else if (value > _maxValue) {
        value = _maxValue;
    }
    return _wholeNumbers ? engine::Mathf::Round(value) : value;
}

void AnnularSlider::Set(float value, bool send)
{
    const float next = ClampAndRound(value);
    if (next == _value) {
        return;
    }
    _value = next;
    UpdateVisuals();
    if (send) {
        // The event object may be replaced by a listener; keep this one alive through the call.
        const std::shared_ptr<DragValueEvent> event = _onValueChanged;
        event->Invoke(_value);
    }
}

void AnnularSlider::ApplyFillSettings()
{
    engine::Image* image = _fillImage.Get();
    if (image == nullptr) {
        return;
    }
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Radial360);
    image->SetFillOrigin(_fillOrigin);
    image->SetFillClockwise(_clockwise);
}

void AnnularSlider::UpdateVisuals()
{
    const float arc = NormalizedValue() * _maxAngle;
    if (engine::Image* image = _fillImage.Get()) {
        image->SetFillAmount(arc / 360.0f);
    }
    engine::RectTransform* handle = _handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    const std::optional<float> theta = AnnularSliderMath::HandleDirection(arc, _fillOrigin, _clockwise);
    if (!theta) {
        engine::Log::Error(engine::Format("AnnularSlider on \"{0}\": fill origin {1} is not one of 0 to 3",
                                          GetGameObject().Path(), _fillOrigin));
        return;
    }
    const float radians = *theta * engine::Mathf::Deg2Rad;
    handle->SetLocalPosition({_radius * std::cos(radians), _radius * std::sin(radians), 0.0f});
    if (_towardCenter) {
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
        const std::shared_ptr<DragEvent> event = _onBeginDragged;
        event->Invoke();
    }
}

void AnnularSlider::OnPointerUp(engine::PointerEventData& data)
{
    engine::Selectable::OnPointerUp(data);
    if (MayTrack(data)) {
        const std::shared_ptr<DragEvent> event = _onEndDragged;
        event->Invoke();
    }
}

void AnnularSlider::OnDrag(engine::PointerEventData& data)
{
    if (!MayTrack(data)) {
        return;
    }
    {
        const std::shared_ptr<DragEvent> event = _onDragging;
        event->Invoke();
    }
    engine::Image* image = _fillImage.Get();
    engine::RectTransform* rect = image != nullptr ? image->GetRectTransform() : nullptr;
    engine::Vector2 local;
    if (rect == nullptr || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               *rect, data.position, data.PressEventCamera(), local)) {
        return;
    }
    const std::optional<double> alpha = AnnularSliderMath::PointDirection(local);
    if (!alpha) {
        return;
    }
    const std::optional<double> percent = AnnularSliderMath::ArcPercent(*alpha, _fillOrigin, _clockwise, _maxAngle);
    if (!percent || *percent < 0.0 || std::fabs(*percent - degValue) > 10.0) {
        return;
    }
    const double rounded = RoundHalfEven(*percent);
    if (rounded == degValue) {
        return;
    }
    degValue = rounded;
    const float share = engine::Mathf::Clamp01(static_cast<float>(rounded / 100.0));
    Set(_minValue + share * (_maxValue - _minValue), true);
    UpdateVisuals();
}

float AnnularSlider::GetAngleFromFillOrigin(const engine::Vector2& local) const
{
    return AnnularSliderMath::AngleFromFillOrigin(local, _fillOrigin, _clockwise).value_or(0.0f);
}

void AnnularSlider::ReadTemplate(engine::TemplateReader& reader, AnnularSlider& slider)
{
    engine::Selectable::ReadTemplate(reader, slider);
    reader("fillImage", slider.m_FillImagePath)("handleRect", slider.m_HandleRectPath);
    reader("fillOrigin", slider._fillOrigin)("clockwise", slider._clockwise)("wholeNumbers", slider._wholeNumbers);
    reader("minValue", slider._minValue)("maxValue", slider._maxValue)("maxAngle", slider._maxAngle);
    reader("value", slider._value)("radius", slider._radius)("towardCenter", slider._towardCenter);
}

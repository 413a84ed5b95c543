/*
 * Sweeps a pointer between two edges and turns its position into a multiplier for the award.
 * BeginMove sets the base amount, finds the labels and opens the sweep; Update then moves the
 * pointer and calls CheckZone at a fixed interval. CheckZone finds the zone under the pointer and
 * refreshes the multiplier, the multiplied award and the enlarged label. The getters return what
 * the last check stored.
 */
#include "shell/ui/WinViewTurntable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "foundation/tools/EngineExtension.h"

#include <cmath>

namespace {

constexpr float kZoneCheckSeconds = 0.05f;

} // namespace

void WinViewTurntable::Awake()
{
    if (engine::GameObject* found = GetGameObject().Find(m_PointerPath)) {
        pointer = &found->GetTransform();
    }
}

void WinViewTurntable::BeginMove(int award)
{
    _award = award;
    const engine::Transform& self = GetTransform();
    if (engine::Transform* text = EngineExtension::FindChildByChild(self, "Text_AdAward")) {
        _adAwardText = text->GetGameObject().GetComponent<engine::Label>();
    }
    _allText.clear();
    if (engine::Transform* root = EngineExtension::FindChildByChild(self, "TextRoot")) {
        for (engine::GameObject* child : root->GetGameObject().Children()) {
            _allText.emplace_back(child->GetComponent<engine::Label>());
        }
    }
    // Labels and multipliers are paired by index; the shorter list ends the loop, so extra entries
    // on either side are left alone.
    for (std::size_t i = 0; i < _allText.size() && i < _multipleList.size(); ++i) {
        if (engine::Label* label = _allText[i].Get()) {
            label->SetText(engine::Format("x{0}", _multipleList[i]));
        }
    }
    _currentX = _addX ? -_x : _x;
    // The step is per Update call, not per second. With _x 250 and _speedTime 2 it is 500 / 30,
    // about 16.7 units, so a crossing takes 30 updates; a larger _speedTime sweeps faster.
    _speed = _x * 2.0f / (60.0f / _speedTime);
    if (!_addX) {
        _speed = -_speed;
    }
    _open = true;
    CheckZone();
}

void WinViewTurntable::OnPause(bool pause)
{
    _open = !pause;
    if (pause) {
        // The last timed check may lie a few steps back, so the award is brought in line with
        // where the pointer stopped.
        CheckZone();
    }
}

void WinViewTurntable::Update()
{
    if (!_open) {
        return;
    }
    _currentX += _speed;
    // The sign is set outright instead of flipped, so a pointer that overshoots an edge still
    // heads inward if the next step leaves it outside.
    if (_currentX >= _x) {
        _speed = -std::fabs(_speed);
    } else if (_currentX <= -_x) {
        _speed = std::fabs(_speed);
    }
    if (engine::Transform* p = pointer.Get()) {
        engine::Vector3 local = p->LocalPosition();
        local.x = _currentX;
        p->SetLocalPosition(local);
    }
    mGameTimeDelt += engine::Time::DeltaTime();
    while (mGameTimeDelt >= kZoneCheckSeconds) {
        mGameTimeDelt -= kZoneCheckSeconds;
        CheckZone();
    }
}

void WinViewTurntable::CheckZone()
{
    int zone = -1;
    // Scans from the right for the last bound left of the pointer, which needs _xChange in
    // ascending order. With the default lists, position 0 passes over 35 and stops at -37: zone 3,
    // multiplier 8.
    for (int i = static_cast<int>(_xChange.size()) - 1; i >= 0; --i) {
        if (_xChange[static_cast<std::size_t>(i)] < _currentX) {
            zone = i;
            break;
        }
    }
    if (zone < 0 || zone >= static_cast<int>(_multipleList.size())) {
        return;
    }
    engine::Label* label =
        zone < static_cast<int>(_allText.size()) ? _allText[static_cast<std::size_t>(zone)].Get() : nullptr;
    // Tweens start just when the zone's label changes, not at each check. A zone without a label
    // still shrinks the old one and still sets the multiplier.
    if (label != _currentText.Get()) {
        if (engine::Label* old = _currentText.Get()) {
            engine::Tweens::Scale(old->GetTransform(), 1.0f, 0.1f);
        }
        if (label != nullptr) {
            engine::Tweens::Scale(label->GetTransform(), _selectScale, 0.1f);
        }
        _currentText = label;
    }
    _multiple = _multipleList[static_cast<std::size_t>(zone)];
    // The cast drops the fraction: 2.5 times an award of 3 gives 7.
    _showAward = static_cast<int>(_multiple * static_cast<float>(_award));
    if (engine::Label* text = _adAwardText.Get()) {
        text->SetText(std::to_string(_showAward));
    }
}

void WinViewTurntable::OnDestroy()
{
    for (const auto& ref : _allText) {
        if (engine::Label* label = ref.Get()) {
            // Ends scale tweens that may still be running on the labels' transforms.
            engine::Tweens::Kill(label->GetTransform());
        }
    }
}

void WinViewTurntable::ReadTemplate(engine::TemplateReader& reader, WinViewTurntable& turntable)
{
    reader("pointer", turntable.m_PointerPath)("_multipleList", turntable._multipleList)(
        "_xChange", turntable._xChange)("_selectScale", turntable._selectScale)("_x", turntable._x)(
        "_speedTime", turntable._speedTime)("_addX", turntable._addX);
}

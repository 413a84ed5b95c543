#pragma once
// WinViewTurntable: the win panel's multiplier pointer. It sweeps left and right one step a frame; the
// zone under it picks the multiplier of the advert claim.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Label;
class TemplateReader;
class Transform;
} // namespace engine

/// What a template sets on a WinViewTurntable (see ReadTemplate).
struct WinViewTurntableFields {
    std::string m_PointerPath = "Pointer";
    std::vector<float> _multipleList{2.5f, 4.0f, 5.0f, 8.0f, 5.0f, 4.0f, 2.5f};
    float _selectScale = 1.3f;
    float _x = 250.0f;
    float _speedTime = 2.0f;
    bool _addX = true;
    std::vector<float> _xChange{-263.0f, -178.0f, -107.0f, -37.0f, 35.0f, 107.0f, 177.0f};

    bool operator==(const WinViewTurntableFields&) const = default;
};

/// What a WinViewTurntable keeps for itself while it runs; a copy starts without it.
struct WinViewTurntableOwnRuntime {
    engine::Ref<engine::Transform> pointer;
    float _speed = 0.0f;
    std::vector<engine::Ref<engine::Label>> _allText;
    engine::Ref<engine::Label> _currentText;
    engine::Ref<engine::Label> _adAwardText;
    bool _open = false;
    int _award = 0;
    int _showAward = 0;
    float _currentX = 0.0f;
    float _multiple = 0.0f;
    float mGameTimeDelt = 0.0f;
};

/// The multiplier pointer of the win panel.
class WinViewTurntable : public engine::Component,
                         private WinViewTurntableFields,
                         private engine::RuntimeOnly<WinViewTurntableOwnRuntime> {
public:
    WinViewTurntable() = default;
    using Fields = WinViewTurntableFields;
    WinViewTurntable(const WinViewTurntable& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Sets the base amount, labels the zones and starts the sweep.
    void BeginMove(int award);
    /// Stops (true; the zone under the pointer is checked at once) or restarts the sweep.
    void OnPause(bool pause);
    int GetAward() const { return _showAward; }
    float GetMultiple() const { return _multiple; }
    float CurrentX() const { return _currentX; }
    bool IsOpen() const { return _open; }

    /// Template fields: "pointer" (path below this object) and the tuning fields "_multipleList",
    /// "_xChange", "_selectScale", "_x", "_speedTime", "_addX".
    static void ReadTemplate(engine::TemplateReader& reader, WinViewTurntable& turntable);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckZone();
};

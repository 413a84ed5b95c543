#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on a BoxOpenCloseView (see ReadTemplate).
struct BoxOpenCloseViewFields {
    float _duration = 0.25f;
    engine::Vector3 _doorLeftOpenOffset{1.0f, 0.0f, 0.0f};
    engine::Vector3 _doorRightOpenOffset{-1.0f, 0.0f, 0.0f};

    bool operator==(const BoxOpenCloseViewFields&) const = default;
};

// The doors and what flattens behind them, bound at set-up, and the switch state; a copy starts without
// them.
struct BoxOpenCloseViewRuntime {
    struct SquashTarget {
        engine::Ref<engine::Transform> T;
        float BaseZ = 1.0f;
    };

    engine::Ref<engine::Transform> _doorLeft;
    engine::Ref<engine::Transform> _doorRight;
    engine::Vector3 _doorLeftClosedPos;
    engine::Vector3 _doorRightClosedPos;
    bool _isOn = false;
    bool _propOverride = false;
    std::vector<SquashTarget> _squashTargets;
};

// The doors of a switch box: open while the box is switched on, shut while it is off, with the box
// body (and whatever flattens with it) squashed to no depth behind the shut doors. The pick prop can
// hold every shell open without losing the switch state.
class BoxOpenCloseView : public engine::Component,
                         private BoxOpenCloseViewFields,
                         private engine::RuntimeOnly<BoxOpenCloseViewRuntime> {
public:
    using Fields = BoxOpenCloseViewFields;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Setup(bool initialActive);
    void SetState(bool active);
    void SetPropOverrideOpen(bool on);
    // The box starts its flight into a slot: full depth at once, no doors.
    void HideShell();
    void KillOwnTweens();
    void ApplyPose(bool active, bool instant);

    bool IsOn() const { return _isOn; }
    bool PropOverride() const { return _propOverride; }
    // Open on screen (switched on or held open).
    bool ShowsOpen() const { return _isOn || _propOverride; }
    engine::Transform* DoorLeft() const { return _doorLeft.Get(); }
    engine::Transform* DoorRight() const { return _doorRight.Get(); }
    engine::Vector3 DoorLeftClosedPos() const { return _doorLeftClosedPos; }
    engine::Vector3 DoorLeftOpenOffset() const { return _doorLeftOpenOffset; }
    std::size_t SquashTargetCount() const { return _squashTargets.size(); }

    static void ReadTemplate(engine::TemplateReader& reader, BoxOpenCloseView& view);

protected:
    void OnDestroy() override;
};

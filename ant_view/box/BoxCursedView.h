#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {
class Transform;
}

// The curse marker on a box: one of six look nodes (found by name at any depth) shows whether the box
// curses its neighbours' heads, is denied by a cursed neighbour, or will curse once it is a head. A
// newly denied box pulses its "Denied" node once.
class BoxCursedView : public engine::Component {
public:
    static constexpr const char* AllowedNode = "Allowed";
    static constexpr const char* AllowedLeftNode = "AllowedLeft";
    static constexpr const char* AllowedRightNode = "AllowedRight";
    static constexpr const char* AllowedBothNode = "AllowedBoth";
    static constexpr const char* DeniedNode = "Denied";
    static constexpr const char* ForeshowNode = "Foreshow";
    static constexpr float DeniedPulseSegment = 0.1f;

    enum class BaseVisual : std::int32_t {
        Hidden = 0,
        Foreshow = 1,
        Denied = 2,
        AllowedLeft = 3,
        AllowedRight = 4,
        AllowedBoth = 5,
        AllowedNoEdge = 6
    };

    void SetCurseState(bool denied, std::int32_t sides, bool isHead, bool cursedHost);
    void Apply();
    void SetAimAllowed(bool on);
    void HideMarker();
    void PlayDeniedPulse();
    void StopDeniedPulse();
    void Bind();
    engine::Transform* NodeOf(BaseVisual visual) const;

    bool IsDenied() const { return _base == BaseVisual::Denied; }
    BaseVisual Base() const { return _base; }
    bool AimOn() const { return _aimOn; }
    // The node shown now, or null.
    engine::Transform* ShownNode() const;

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Transform> _allowed;
    engine::Ref<engine::Transform> _allowedLeft;
    engine::Ref<engine::Transform> _allowedRight;
    engine::Ref<engine::Transform> _allowedBoth;
    engine::Ref<engine::Transform> _denied;
    engine::Ref<engine::Transform> _foreshow;
    engine::Vector3 _deniedBaseScale{1.0f, 1.0f, 1.0f};
    bool _bound = false;
    BaseVisual _base = BaseVisual::Hidden;
    bool _aimOn = false;
};

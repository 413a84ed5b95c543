#pragma once

#include "ant_logic/game/ViewCommand.h"
#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <optional>
#include <vector>

class AntFieldView;
class AntGameController;
class BoxAreaView;
class GameUIPanel;
class PixelPointView;
class PlayerInput;
class VacuumPerformanceView;
class ViewCommandExecutor;
class AntBoxView;

namespace engine {
class Camera;
class Transform;
} // namespace engine

enum class PropAimState : std::int32_t { None = 0, PickBox_10012 = 1, PickColor_10013 = 2 };

// The three props of a level: add slot (applied at once), pick box (the camera moves down to the columns
// and a tapped box flies into a slot) and vacuum (the camera moves to the picture, the colour under the
// held finger is sucked away on release). While a prop aims the HUD is hidden and the frame step hands
// every frame here. Only the model's PropUsed takes a prop, so a refused, cancelled or abandoned prop
// stays in the inventory.
class PropAimController {
public:
    static constexpr int AddSlotSkillId = 10011;
    static constexpr int PickBoxSkillId = 10012;
    static constexpr int VacuumSkillId = 10013;

    PropAimController(engine::Camera* camera, float initialCameraY, PlayerInput* playerInput, AntFieldView* antField,
                      engine::Transform* pixelLayer, GameUIPanel* gameUIPanel, float aimCameraOffset,
                      float aimCameraMoveTime, float vacuumSuckDuration, float vacuumSuckExpandSpeed,
                      VacuumPerformanceView* vacuumPerformance);
    ~PropAimController();
    PropAimController(const PropAimController&) = delete;
    PropAimController& operator=(const PropAimController&) = delete;

    void BindRuntime(AntGameController* controller, ViewCommandExecutor* executor, BoxAreaView* boxArea);
    bool OnPropActivate(int skillId);
    bool TryHandleUpdate();
    void ResetOnLevelLoad();
    void OnLevelEnd();
    void KillTweensOnDestroy();

    PropAimState AimState() const { return _aimState; }
    std::optional<std::int32_t> SelectedColor() const { return _currentSelectedColor; }
    std::optional<std::int32_t> PendingVacuumColor() const { return _pendingVacuumColor; }
    bool IsSuckRunning() const { return _vacuumSuckFinishTween.IsActive(); }

private:
    bool ActivateAddSlot();
    bool ActivatePickAim();
    bool ActivateVacuumAim();
    void MoveCameraForPick();
    void MoveCameraBackFromPick();
    void MoveCameraForVacuum();
    void MoveCameraBackFromVacuum();
    void TweenCameraY(float y);
    void SetHudVisible(bool visible);
    void CancelPickAim();
    void HandlePickProp(AntBoxView* view);
    void UpdateVacuumAim();
    void ExitVacuumAim(std::optional<std::int32_t> color);
    void SuckPixelsToCenter(std::int32_t color, const engine::Vector3& center, float forcedTotalTime);
    void SettleVacuum(std::int32_t color);
    void OnVacuumSuckStarted();
    void OnVacuumSuckFinished();
    void KillSuckTween();
    // Puts the cubes a suction moved back on their cells (the colour stays in the model).
    void RestoreSuckedCubes();
    engine::Vector3 PictureCenter() const;
    void Play();

    engine::Ref<engine::Camera> _mainCamera;
    float _initialCameraY = 0.0f;
    engine::Ref<PlayerInput> _playerInput;
    engine::Ref<AntFieldView> _antField;
    engine::Ref<engine::Transform> _pixelLayer;
    engine::Ref<GameUIPanel> _gameUIPanel;
    float _aimCameraOffset = 8.0f;
    float _aimCameraMoveTime = 0.4f;
    float _vacuumSuckDuration = 0.4f;
    float _vacuumSuckExpandSpeed = 8.0f;
    engine::Ref<VacuumPerformanceView> _vacuumPerformance;
    AntGameController* _controller = nullptr;
    ViewCommandExecutor* _executor = nullptr;
    engine::Ref<BoxAreaView> _boxArea;
    std::vector<ViewCommand> _cmdBuffer;
    PropAimState _aimState = PropAimState::None;
    bool _slotExpandedThisLevel = false;
    float _aimCameraYSnapshot = 0.0f;
    bool _inPickAim = false;
    std::optional<std::int32_t> _currentSelectedColor;
    float _vacuumAimCameraYSnapshot = 0.0f;
    bool _inVacuumAim = false;
    bool _vacuumHolding = false;
    engine::TweenHandle _vacuumSuckFinishTween;
    std::optional<std::int32_t> _pendingVacuumColor;
    engine::Vector3 _vacuumCenter;
    bool _vacuumSuckStarted = false;

    // The cubes the running suction moves, with the places they left.
    struct SuckedCube {
        engine::Ref<PixelPointView> cube;
        engine::Vector3 home;
    };
    std::vector<SuckedCube> m_Sucked;
    engine::EventHandle m_StartedHandle;
    engine::EventHandle m_FinishedHandle;
};

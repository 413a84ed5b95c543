/*
 * Runs the props of a level: adding a slot at once, picking a box by a tap, and vacuuming up a
 * colour chosen by holding and releasing. OnPropActivate starts a prop; for the two aimed ones it
 * sets _aimState, moves the camera and hides the HUD, and TryHandleUpdate then reads the input
 * until the aim ends. The controller changes the model and fills _cmdBuffer, which Play hands to
 * the executor. A vacuum reaches the model only in SettleVacuum, after its cells have flown.
 * BindRuntime must come before an activation, and ResetOnLevelLoad clears the aim and suction
 * state between levels.
 */
#include "ant_view/game/PropAimController.h"

#include "ant_logic/game/AntGameController.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/game/PlayerInput.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "shell/ui/GameUIPanel.h"

#include <algorithm>
#include <cmath>

namespace {

// The world y that the camera's view centre falls on in the plane z = 0: the camera's own y when it
// looks straight ahead, lower when it is pitched down at the board.
float LookAtY(const engine::Transform& camera)
{
    const engine::Vector3 position = camera.Position();
    const engine::Vector3 forward = camera.Forward();
    // A view direction parallel to the plane never meets it, and the division below needs a
    // forward.z away from zero.
    if (std::abs(forward.z) < 1e-4f) {
        return position.y;
    }
    // Follows the view ray to z = 0. With the camera at y 5 and z -10 and a forward of (0, -0.6,
    // 0.8), the ray runs 12.5 units and drops 7.5, which gives -2.5.
    return position.y + forward.y * (-position.z / forward.z);
}

} // namespace

PropAimController::PropAimController(engine::Camera* camera, float initialCameraY, PlayerInput* playerInput,
                                     AntFieldView* antField, engine::Transform* pixelLayer, GameUIPanel* gameUIPanel,
                                     float aimCameraOffset, float aimCameraMoveTime, float vacuumSuckDuration,
                                     float vacuumSuckExpandSpeed, VacuumPerformanceView* vacuumPerformance)
    : _mainCamera(camera),
      _initialCameraY(initialCameraY),
      _playerInput(playerInput),
      _antField(antField),
      _pixelLayer(pixelLayer),
      _gameUIPanel(gameUIPanel),
      _aimCameraOffset(aimCameraOffset),
      _aimCameraMoveTime(aimCameraMoveTime),
      _vacuumSuckDuration(vacuumSuckDuration),
      _vacuumSuckExpandSpeed(vacuumSuckExpandSpeed),
      _vacuumPerformance(vacuumPerformance)
{
    // Without a performance view there are no events to wait for, and ExitVacuumAim starts a
    // suction that runs on its own timer.
    if (vacuumPerformance != nullptr) {
        m_StartedHandle = vacuumPerformance->SuckStarted.Subscribe([this] { OnVacuumSuckStarted(); });
        m_FinishedHandle = vacuumPerformance->SuckFinished.Subscribe([this] { OnVacuumSuckFinished(); });
    }
}

PropAimController::~PropAimController()
{
    // Both subscriptions capture this, so they must not outlive the object; the same holds for the
    // delayed call below.
    if (_vacuumPerformance) {
        m_StartedHandle.Unsubscribe();
        m_FinishedHandle.Unsubscribe();
    }
    _vacuumSuckFinishTween.Kill();
}

void PropAimController::BindRuntime(AntGameController* controller, ViewCommandExecutor* executor, BoxAreaView* boxArea)
{
    _controller = controller;
    _executor = executor;
    _boxArea = engine::Ref<BoxAreaView>(boxArea);
}

void PropAimController::Play()
{
    if (!_cmdBuffer.empty() && _executor != nullptr) {
        _executor->ExecuteAll(_cmdBuffer);
    }
}

// For the two aimed props, true says just that aiming has begun; the model changes later, and the
// aim may still be cancelled.
bool PropAimController::OnPropActivate(int skillId)
{
    if (_controller == nullptr) {
        return false;
    }
    switch (skillId) {
    case AddSlotSkillId: return ActivateAddSlot();
    case PickBoxSkillId: return ActivatePickAim();
    case VacuumSkillId: return ActivateVacuumAim();
    default: return false;
    }
}

bool PropAimController::ActivateAddSlot()
{
    if (_slotExpandedThisLevel) {
        return false;
    }
    // The props share one buffer, so it is cleared before each use; otherwise commands of an
    // earlier prop could run again.
    _cmdBuffer.clear();
    if (!_controller->ApplyPropAddSlot(AddSlotSkillId, _cmdBuffer)) {
        return false;
    }
    // The layout grows first, so that the SlotExpanded handler rebuilds the walk with six slots.
    if (_boxArea) {
        _boxArea->ExpandSlotLayout();
    }
    Play();
    // Set only after the model has accepted the slot, so a refused attempt can be repeated in the
    // same level.
    _slotExpandedThisLevel = true;
    return true;
}

bool PropAimController::ActivatePickAim()
{
    // A running aim of either kind also refuses the start: a second one would save the already
    // shifted camera height as the one to return to.
    if (_controller->IsLevelOver() || !_controller->HasQueueBox() || _controller->IsSlotsFull() ||
        _aimState != PropAimState::None) {
        return false;
    }
    _aimState = PropAimState::PickBox_10012;
    if (_boxArea) {
        _boxArea->EnterPickAim();
    }
    MoveCameraForPick();
    SetHudVisible(false);
    return true;
}

bool PropAimController::ActivateVacuumAim()
{
    // Also refused while an earlier suction runs, on its own timer or with the performance, since
    // both record their cells in m_Sucked.
    if (_controller->IsLevelOver() || !_controller->HasSolidPixel() || _aimState != PropAimState::None ||
        _vacuumSuckFinishTween.IsActive() || (_vacuumPerformance && _vacuumPerformance->IsPlaying())) {
        return false;
    }
    _currentSelectedColor.reset();
    _aimState = PropAimState::PickColor_10013;
    _vacuumHolding = false;
    MoveCameraForVacuum();
    SetHudVisible(false);
    return true;
}

void PropAimController::TweenCameraY(float y)
{
    engine::Transform& camera = _mainCamera->GetTransform();
    // Replaces a movement still under way, so that two tweens do not pull at the camera; the new
    // one starts from the current height.
    engine::Tweens::Kill(camera);
    engine::Tweens::MoveY(camera, y, _aimCameraMoveTime).SetEase(engine::Ease::InOutQuad);
}

void PropAimController::MoveCameraForPick()
{
    if (!_mainCamera || !_boxArea) {
        return;
    }
    const std::optional<float> top = _boxArea->TryGetTopBoxWorldY();
    // With no box to frame, the camera stays and _inPickAim stays false, so the way back does
    // nothing either.
    if (!top) {
        return;
    }
    const engine::Transform& camera = _mainCamera->GetTransform();
    // Both the base of this move and the height to return to. With the camera at y 5 looking at y
    // -2.5, the top box at 1 and an offset of 2, the view must centre on -1, so the camera rises
    // by 1.5 to 6.5.
    _aimCameraYSnapshot = camera.Position().y;
    // The view centre goes to the offset below the highest item (the camera's y for a level camera).
    TweenCameraY(_aimCameraYSnapshot + (*top - _aimCameraOffset - LookAtY(camera)));
    _inPickAim = true;
}

void PropAimController::MoveCameraBackFromPick()
{
    // Does nothing unless a pick has moved the camera, so the exit paths can call it without
    // checking.
    if (!_inPickAim) {
        return;
    }
    if (_mainCamera) {
        TweenCameraY(_aimCameraYSnapshot);
    }
    _inPickAim = false;
}

void PropAimController::MoveCameraForVacuum()
{
    if (!_mainCamera) {
        return;
    }
    const float c = _mainCamera->GetTransform().Position().y;
    _vacuumAimCameraYSnapshot = c;
    TweenCameraY(c + (_pixelLayer ? _pixelLayer->Position().y : c));
    _inVacuumAim = true;
}

void PropAimController::MoveCameraBackFromVacuum()
{
    if (!_inVacuumAim) {
        return;
    }
    if (_mainCamera) {
        TweenCameraY(_vacuumAimCameraYSnapshot);
    }
    _inVacuumAim = false;
}

void PropAimController::SetHudVisible(bool visible)
{
    if (!_gameUIPanel) {
        return;
    }
    engine::GameObject& hud = _gameUIPanel->GetGameObject();
    // The level load and level end call this whether or not the HUD is hidden, so SetActive runs
    // just on a real change.
    if (hud.ActiveSelf() != visible) {
        hud.SetActive(visible);
    }
}

// True means that an aim is running and has taken this update, even when nothing was pressed;
// false means there is no aim to serve.
bool PropAimController::TryHandleUpdate()
{
    if (_controller == nullptr || _aimState == PropAimState::None) {
        return false;
    }
    if (_aimState == PropAimState::PickColor_10013) {
        UpdateVacuumAim();
        return true;
    }
    if (!_playerInput) {
        return true;
    }
    const std::optional<PlayerInput::ClickIntent> intent = _playerInput->Poll(ClickMode::AnyBox);
    // A box is handled as a pick, and another press that reached the scene cancels the aim. A
    // press caught by the UI leaves HadClickThisFrame false, so aiming goes on.
    if (intent && intent->Box != nullptr) {
        HandlePickProp(intent->Box);
    } else if (_playerInput->HadClickThisFrame()) {
        CancelPickAim();
    }
    return true;
}

void PropAimController::CancelPickAim()
{
    _aimState = PropAimState::None;
    MoveCameraBackFromPick();
    if (_boxArea) {
        _boxArea->ExitPickAim();
    }
    SetHudVisible(true);
}

void PropAimController::HandlePickProp(AntBoxView* view)
{
    const AntBox* box = nullptr;
    if (view != nullptr && _boxArea && _boxArea->TryGetAntBox(view, box) && box != nullptr) {
        // A box that the model reports as covered is ignored and the aim goes on, whereas a view
        // without a box ends it.
        if (_controller->IsPipeCovered(box)) {
            return;
        }
        _aimState = PropAimState::None;
        MoveCameraBackFromPick();
        SetHudVisible(true);
        _cmdBuffer.clear();
        // The attempt owns its boxes; the box area only lends them out read-only.
        if (_controller->ApplyPropPick(const_cast<AntBox*>(box), PickBoxSkillId, _cmdBuffer) >= 0) {
            // A negative result means that the pick was refused, so no commands run; the aim is
            // over in both cases.
            Play();
        }
    } else {
        _aimState = PropAimState::None;
        MoveCameraBackFromPick();
        SetHudVisible(true);
    }
    if (_boxArea) {
        _boxArea->ExitPickAim();
    }
}

void PropAimController::UpdateVacuumAim()
{
    if (!_playerInput) {
        return;
    }
    PlayerInput& input = *_playerInput;
    // A release counts only after a hold has been seen in this aim, so one left over from before
    // it does not end the aim at once.
    if (!_vacuumHolding && input.IsHolding()) {
        _vacuumHolding = true;
    }
    if (_vacuumHolding && input.ReleasedThisFrame()) {
        // Uses the colour of the last update in which the pointer was held. If it was over no
        // coloured target then, the colour is empty and the aim ends without a suction.
        ExitVacuumAim(_currentSelectedColor);
        return;
    }
    if (!input.IsHolding()) {
        return;
    }
    const std::optional<std::int32_t> color = input.PollHoldTargetColor();
    // Also equal when both are empty. Past this point the target has changed, and the old
    // highlight goes off before the new one comes on.
    if (color == _currentSelectedColor) {
        return;
    }
    if (_currentSelectedColor && _antField) {
        _antField->SetColorHighlight(*_currentSelectedColor, false);
    }
    _currentSelectedColor = color;
    if (color && _antField) {
        _antField->SetColorHighlight(*color, true);
    }
}

engine::Vector3 PropAimController::PictureCenter() const
{
    return _pixelLayer ? _pixelLayer->Position() : engine::Vector3();
}

void PropAimController::ExitVacuumAim(std::optional<std::int32_t> color)
{
    // The highlight stays on only when a performance follows, because OnVacuumSuckStarted switches
    // it off then.
    if ((!color || !_vacuumPerformance) && _currentSelectedColor && _antField) {
        _antField->SetColorHighlight(*_currentSelectedColor, false);
    }
    _currentSelectedColor.reset();
    _aimState = PropAimState::None;
    MoveCameraBackFromVacuum();
    SetHudVisible(true);
    if (!color) {
        return;
    }
    if (_vacuumPerformance) {
        // Set before Play, because both event handlers ignore events that come without a pending
        // colour.
        _pendingVacuumColor = color;
        _vacuumSuckStarted = false;
        _vacuumPerformance->Play(PictureCenter());
        return;
    }
    // A forced time of zero lets the suction keep its own pace and schedule the settling itself.
    SuckPixelsToCenter(*color, PictureCenter(), 0.0f);
}

// Cells farther from the centre start later, and all fly for the same time. A positive
// forcedTotalTime fits delays and flight to that window and leaves the settling to
// OnVacuumSuckFinished.
void PropAimController::SuckPixelsToCenter(std::int32_t color, const engine::Vector3& center, float forcedTotalTime)
{
    const std::vector<PixelPointView*> cells =
        _antField ? _antField->GetPixelsOfColor(color) : std::vector<PixelPointView*>{};
    if (cells.empty()) {
        // With no cells to move, the model is settled at once; clearing the pending colour keeps
        // the later finish event from settling it again.
        _pendingVacuumColor.reset();
        SettleVacuum(color);
        return;
    }
    std::vector<float> delays;
    delays.reserve(cells.size());
    float longest = 0.0f;
    for (const PixelPointView* cell : cells) {
        const float distance = engine::Vector3::Distance(cell->GetTransform().Position(), center);
        // At a speed of 10, a cell 5 units away waits 0.5 s. A speed of zero or less starts all
        // cells together.
        const float delay = _vacuumSuckExpandSpeed > 0.0f ? distance / _vacuumSuckExpandSpeed : 0.0f;
        delays.push_back(delay);
        longest = std::max(longest, delay);
    }
    float flight = _vacuumSuckDuration;
    if (forcedTotalTime > 0.0f) {
        // The floor leaves a short flight even when the configured duration is zero.
        const float f = std::max(_vacuumSuckDuration, 0.05f);
        if (longest > 0.0f && forcedTotalTime < longest + f) {
            // Shrinks the delays in proportion, so the order of departure is kept. With a window
            // of 0.8, f of 0.3 and a longest delay of 1.0, the scale is 0.5 and the last cell
            // leaves at 0.5.
            const float scale = (forcedTotalTime - f) / longest;
            for (float& delay : delays) {
                delay *= scale;
            }
            longest *= scale;
        }
        // Spare time goes into the flight: a window of 1.0 with a longest delay of 0.2 gives a
        // flight of 0.8, so the farthest cell lands as the window closes.
        flight = std::max(f, forcedTotalTime - longest);
    }
    m_Sucked.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        engine::Transform& transform = cells[i]->GetTransform();
        engine::Tweens::Kill(transform);
        // Recorded before the new move starts, since RestoreSuckedCubes needs the place the cell
        // left.
        m_Sucked.push_back({engine::Ref<PixelPointView>(cells[i]), transform.Position()});
        engine::Tweens::Move(transform, center, flight).SetEase(engine::Ease::Linear).SetDelay(delays[i]);
    }
    if (forcedTotalTime > 0.0f) {
        return;
    }
    _vacuumSuckFinishTween = engine::Tweens::DelayedCall(
        longest + flight,
        [this, color] {
            // Emptied first, so that nothing reached from SettleVacuum kills the call while it is
            // running.
            _vacuumSuckFinishTween = {};
            SettleVacuum(color);
        },
        true);
}

void PropAimController::SettleVacuum(std::int32_t color)
{
    // Dropped before the commands run: if they end the level, OnLevelEnd finds no cubes of this
    // suction to move back.
    m_Sucked.clear();
    if (_controller == nullptr) {
        return;
    }
    _cmdBuffer.clear();
    if (_controller->ApplyPropVacuum(color, VacuumSkillId, _cmdBuffer)) {
        Play();
    }
}

void PropAimController::OnVacuumSuckStarted()
{
    if (!_pendingVacuumColor || !_vacuumPerformance) {
        return;
    }
    // Tells the finish handler that _vacuumCenter belongs to this suction.
    _vacuumSuckStarted = true;
    if (_antField) {
        _antField->SetColorHighlight(*_pendingVacuumColor, false);
    }
    _vacuumCenter = _vacuumPerformance->SelectSuckTargetWorld();
    SuckPixelsToCenter(*_pendingVacuumColor, _vacuumCenter, _vacuumPerformance->SuckWindowDuration());
}

void PropAimController::OnVacuumSuckFinished()
{
    if (!_pendingVacuumColor) {
        return;
    }
    const std::int32_t color = *_pendingVacuumColor;
    // Cells still in flight are stopped and put on the centre before settling. If the start event
    // never came, no centre was set for this run and the cells stay where they are.
    if (_vacuumSuckStarted && _antField) {
        for (PixelPointView* cell : _antField->GetPixelsOfColor(color)) {
            engine::Tweens::Kill(cell->GetTransform());
            cell->GetTransform().SetPosition(_vacuumCenter);
        }
    }
    _pendingVacuumColor.reset();
    SettleVacuum(color);
}

void PropAimController::RestoreSuckedCubes()
{
    for (const SuckedCube& sucked : m_Sucked) {
        if (PixelPointView* cube = sucked.cube.Get()) {
            // Killed first, or the tween would go on pulling the cube to the centre after it was
            // put back.
            engine::Tweens::Kill(cube->GetTransform());
            cube->GetTransform().SetPosition(sucked.home);
        }
    }
    m_Sucked.clear();
}

void PropAimController::KillSuckTween()
{
    _vacuumSuckFinishTween.Kill();
    _vacuumSuckFinishTween = {};
    if (_pendingVacuumColor && _antField) {
        _antField->SetColorHighlight(*_pendingVacuumColor, false);
    }
    // Cleared before Stop, so that a finish event raised by stopping would not settle the model.
    _pendingVacuumColor.reset();
    _vacuumSuckStarted = false;
    if (_vacuumPerformance) {
        _vacuumPerformance->Stop();
    }
}

void PropAimController::ResetOnLevelLoad()
{
    _slotExpandedThisLevel = false;
    _aimState = PropAimState::None;
    // The flags are dropped without the return moves, because the camera is put straight at its
    // initial height below.
    _inPickAim = false;
    _inVacuumAim = false;
    _currentSelectedColor.reset();
    _vacuumHolding = false;
    m_Sucked.clear();
    KillSuckTween();
    SetHudVisible(true);
    if (_mainCamera) {
        engine::Transform& camera = _mainCamera->GetTransform();
        // A tween still running would overwrite the position set here.
        engine::Tweens::Kill(camera);
        engine::Vector3 position = camera.Position();
        position.y = _initialCameraY;
        camera.SetPosition(position);
    }
}

void PropAimController::OnLevelEnd()
{
    // A level can end while a prop aims or sucks: every look of the aim goes, and the cubes of a
    // suction return to their cells, since their colour stays in the model.
    const PropAimState state = _aimState;
    _aimState = PropAimState::None;
    if (_currentSelectedColor && _antField) {
        _antField->SetColorHighlight(*_currentSelectedColor, false);
    }
    _currentSelectedColor.reset();
    _vacuumHolding = false;
    RestoreSuckedCubes();
    KillSuckTween();
    // Tests the state saved above, as _aimState is already cleared. The vacuum's return needs no
    // such test, since _inVacuumAim guards it.
    if (state == PropAimState::PickBox_10012) {
        MoveCameraBackFromPick();
        if (_boxArea) {
            _boxArea->ExitPickAim();
        }
    }
    MoveCameraBackFromVacuum();
    SetHudVisible(true);
}

void PropAimController::KillTweensOnDestroy()
{
    // Only the records go; the cubes are not moved back, and the camera stays at the height it has
    // reached.
    m_Sucked.clear();
    KillSuckTween();
    if (_mainCamera) {
        engine::Tweens::Kill(_mainCamera->GetTransform());
    }
}

/*
 * Pairs a press with a later release, maps the release point onto the board plane and hands the
 * collider found there, or null, to HandleTap. The press is remembered in clickDown across frames,
 * so a release without a counted press does nothing. HandleTap takes its course from the node's
 * mode: quick fill, quick park or a plain tap. After a tap on a clickable piece it also starts the
 * run if that has not happened yet and then looks for a lost board.
 */
#include "car_playtest/BlockClickController.h"

#include "car_playtest/GameLogicNode.h"
#include "car_playtest/pieces/BlockItemBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "shell/AudioUtil.h"
#include "shell/level/GameRuntimeManager.h"

#include <cmath>

void BlockClickController::Awake() { mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main()); }

engine::Vector3 BlockClickController::WorldPointOnBoard(const engine::Camera& camera,
                                                        const engine::Vector3& screenPoint)
{
    const engine::Ray ray = camera.ScreenPointToRay(engine::Vector2(screenPoint.x, screenPoint.y));
    // A ray this flat would make the division below blow up or divide by zero.
    if (std::fabs(ray.direction.z) <= 0.0001f) {
        return engine::Vector3(0.0f, 0.0f, 0.0f);
    }
    // Solves origin.z + distance * direction.z = 0: an origin at z -20 with direction z 1 gives
    // 20.
    const float distance = -ray.origin.z / ray.direction.z;
    return ray.origin + ray.direction * distance;
}

void BlockClickController::Update()
{
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::EventSystem* events = engine::EventSystem::Current();
        if (events == nullptr || !events->IsPointerOverGameObject()) {
            clickDown = true;
        }
    }
    if (!engine::Input::GetMouseButtonUp(0) || !clickDown) {
        return;
    }
    // Cleared before the camera lookup, so a release that finds no camera still uses up its press.
    clickDown = false;
    if (!mainCamera) {
        mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
        if (!mainCamera) {
            return;
        }
    }
    const engine::Vector3 world = WorldPointOnBoard(*mainCamera, engine::Input::MousePosition());
    HandleTap(engine::Physics2D::OverlapPoint(engine::Vector2(world.x, world.y),
                                              engine::LayerMask::GetMask({"Water", "Car"})));
}

void BlockClickController::HandleTap(engine::Collider2D* hit)
{
    GameLogicNode* node = GameLogicNode::Instance();
    if (node == nullptr) {
        return;
    }
    // A miss ends here: it neither starts the run nor reaches the fail check below.
    if (hit == nullptr) {
        if ((node->IsQuickFull || node->IsQuickPark) && node->_gameUIPanel) {
            node->_gameUIPanel->HideSkillTip();
        }
        return;
    }
    BlockItemBase* piece = hit->GetGameObject().GetComponent<BlockItemBase>();
    if (piece == nullptr || !piece->ClickAble()) {
        return;
    }
    // A piece that the active prop refuses is left alone, but control still goes on to the run
    // start below.
    if (node->IsQuickFull) {
        if (piece->SkillAble(CarRules::kSkillQuickFill)) {
            node->QuickFullBlock(*piece);
        }
    } else if (node->IsQuickPark) {
        if (piece->SkillAble(CarRules::kSkillQuickPark) && !piece->IsOnSlot) {
            node->QuickParkBlock(*piece);
        }
    } else if (!piece->IsOnSlot) {
        if (piece->CanMoveOut) {
            node->AddBlockToSlot(piece);
            AudioUtil::PlaySound("CarClick", false);
        } else {
            engine::Transform& transform = piece->GetTransform();
            // Resetting the scale and ending the old tween keeps quick repeated taps from stacking
            // shakes on a half-played scale.
            transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            engine::Tweens::Kill(transform);
            engine::Tweens::ShakeScale(transform, 0.1f, 0.3f, 2, 5.0f, true);
            AudioUtil::PlaySound("CarCanot", false);
        }
    }
    GameRuntimeManager& run = GameRuntimeManager::Instance();
    if (!run.IsGameRealStart()) {
        run.GameStart();
        // Fetched anew and tested for null, so nothing here relies on the node having outlived the
        // calls above.
        if (GameLogicNode* live = GameLogicNode::Instance(); live != nullptr && live->_gameUIPanel) {
            live->_gameUIPanel->GameStart();
        }
    }
    // A board that nothing can move from the start is lost at its first tap, once the clock runs.
    if (GameLogicNode* live = GameLogicNode::Instance();
        live != nullptr && live->trashManager && live->trashManager->CheckAllSlotQuiet(live->alreadySlotItems)) {
        live->CheckFail();
    }
}

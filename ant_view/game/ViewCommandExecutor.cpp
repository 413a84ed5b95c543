#include "ant_view/game/ViewCommandExecutor.h"

#include "ant_view/ant/AntNestView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "services/UserData.h"

#include <optional>

namespace {

// The observer belongs to the running application, so that it ends with the test that set it.
struct ExecutorObserver {
    ViewCommandExecutor::Observer observer;
};

const ViewCommandExecutor::Observer* CurrentObserver()
{
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr) {
        return nullptr;
    }
    const auto& observer = app->Attachment<ExecutorObserver>().observer;
    return observer ? &observer : nullptr;
}

} // namespace

void ViewCommandExecutor::SetObserver(Observer observer)
{
    if (engine::Application* app = engine::Application::Instance()) {
        app->Attachment<ExecutorObserver>().observer = std::move(observer);
    }
}

ViewCommandExecutor::ViewCommandExecutor(AntFieldView* antField, AntNestView* antNest, BoxAreaView* boxArea)
    : _antField(antField), _antNest(antNest), _boxArea(boxArea)
{}

void ViewCommandExecutor::ExecuteAll(const std::vector<ViewCommand>& list)
{
    for (std::size_t i = 0; i < list.size();) {
        const ViewCommand c = list[i];
        const bool merged = c.type == ViewCommand::Type::HammerTrigger && i + 1 < list.size() &&
                            list[i + 1].type == ViewCommand::Type::WoodenBlockBreak && list[i + 1].BlockId == c.BlockId;
        if (merged) {
            if (const Observer* observer = CurrentObserver()) {
                (*observer)(c);
                (*observer)(list[i + 1]);
            }
            PlayHammerStrike(c, true);
            i += 2;
            continue;
        }
        Execute(c);
        ++i;
    }
}

void ViewCommandExecutor::Execute(const ViewCommand& c)
{
    if (const Observer* observer = CurrentObserver()) {
        (*observer)(c);
    }
    using Kind = ViewCommand::Type;
    switch (c.type) {
    case Kind::AntEnterState:
        if (_antNest != nullptr) {
            _antNest->EnterState(c);
        }
        break;
    case Kind::AntRecycle:
        if (_antNest != nullptr) {
            _antNest->Recycle(c);
        }
        break;
    case Kind::PixelHide:
        if (_antField != nullptr) {
            _antField->HidePixel(c.PixelCell);
        }
        break;
    case Kind::PixelPickedUp:
        if (_antField != nullptr) {
            _antField->OnPixelPickedUp(c.PixelCell);
        }
        break;
    case Kind::PixelRevealColor:
        if (_antField != nullptr) {
            _antField->RevealPixel(c.PixelCell, c.Color);
        }
        break;
    case Kind::BoxFlyToSlot:
        if (_boxArea != nullptr) {
            _boxArea->FlyToSlot(c.Box, c.SlotIndex);
        }
        break;
    case Kind::BoxDestroy:
        if (_boxArea != nullptr) {
            _boxArea->DestroyBox(c.SlotIndex);
        }
        break;
    case Kind::BoxUpdateAntCount:
        if (_boxArea != nullptr) {
            _boxArea->UpdateAntCount(c.SlotIndex, c.AntCount);
        }
        break;
    case Kind::SlotRelease: break;
    case Kind::BoxRelocate:
        if (_boxArea != nullptr) {
            _boxArea->RelocateBox(c.Box, c.SlotIndex, c.NewSlotIndex);
        }
        break;
    case Kind::QueueBoxDestroy:
        if (_boxArea != nullptr) {
            _boxArea->DestroyQueueBox(c.Box);
        }
        break;
    case Kind::ColumnCollapsed:
        if (_boxArea != nullptr) {
            _boxArea->OnColumnCollapsed(c.Col);
        }
        break;
    case Kind::LevelWon:
        if (OnLevelWon) {
            OnLevelWon();
        }
        break;
    case Kind::LevelDeadlock:
        if (OnLevelDeadlock) {
            OnLevelDeadlock();
        }
        break;
    case Kind::PropUsed:
        if (SkipPropConsume && SkipPropConsume(c.SkillId)) {
            break;
        }
        UserData::bAddItem(c.SkillId, -1, false);
        break;
    case Kind::PlayerBoostDeactivated:
        if (OnPlayerBoostDeactivated) {
            OnPlayerBoostDeactivated(c.UsedSeconds);
        }
        break;
    case Kind::SlotExpanded:
        if (OnSlotExpanded) {
            OnSlotExpanded();
        }
        break;
    case Kind::BoxFrozenChanged:
        if (_boxArea != nullptr) {
            _boxArea->UpdateFrozenCount(c.Box, c.FrozenRemaining);
        }
        break;
    case Kind::BoxSwitchToggled:
        if (_boxArea != nullptr) {
            _boxArea->UpdateSwitchState(c.Box, c.SwitchActive);
        }
        break;
    case Kind::SwapPairBound:
        if (_boxArea != nullptr) {
            _boxArea->BindSwapPair(c.Box, c.BoxB);
        }
        break;
    case Kind::SwapPairUnbound:
        if (_boxArea != nullptr) {
            _boxArea->UnbindSwapPair(c.Box);
        }
        break;
    case Kind::QueueBoxSwap:
        if (_boxArea != nullptr) {
            _boxArea->SwapQueueBoxes(c.Box, c.BoxB);
        }
        break;
    case Kind::BoxCurseChanged:
        if (_boxArea != nullptr) {
            _boxArea->UpdateCurseState(c.Box, c.CurseDenied, c.CurseSides, c.CurseIsHead);
        }
        break;
    case Kind::ConnectPairBound:
        if (_boxArea != nullptr) {
            _boxArea->BindConnectPair(c.Box, c.BoxB);
        }
        break;
    case Kind::ConnectPairUnbound:
        if (_boxArea != nullptr) {
            _boxArea->UnbindConnectPair(c.Box);
        }
        break;
    case Kind::PipeSpit:
        if (_boxArea != nullptr) {
            _boxArea->OnPipeSpit(c.Col, c.Box);
        }
        break;
    case Kind::PipeAbsorb:
        if (_boxArea != nullptr) {
            _boxArea->OnPipeAbsorb(c.Col, c.Box);
        }
        break;
    case Kind::PipeBreak:
        if (_boxArea != nullptr) {
            _boxArea->BreakPipe(c.Col);
        }
        break;
    case Kind::IceBlockBreak:
        if (_antField != nullptr) {
            _antField->BreakIceBlock(c.BlockId);
        }
        break;
    case Kind::WoodenBlockBreak:
        if (_antField != nullptr) {
            _antField->BreakWoodenBlock(c.BlockId);
        }
        break;
    case Kind::HammerTrigger:
        // A strike that leaves its block standing: the landing runs only the landing response.
        PlayHammerStrike(c, false);
        break;
    case Kind::KeyClusterPickup: {
        LockItemView* target = c.Color >= 0 && _boxArea != nullptr ? _boxArea->GetHeadLockOfColor(c.Color) : nullptr;
        if (_antField != nullptr) {
            _antField->PickupKeyCluster(c.KeyId, target);
        }
        break;
    }
    case Kind::LockOpen: {
        LockItemView* lock = _boxArea != nullptr ? _boxArea->BeginLockOpen(c.Col, c.Color) : nullptr;
        if (lock == nullptr) {
            break;
        }
        if (_antField != nullptr) {
            _antField->ReleaseStagedKeysForLock(c.Color, lock);
        }
        // From here on the lock waits only for the keys flying to it, then leaves its column.
        lock->FinishOpen();
        break;
    }
    case Kind::ClampTrigger:
        if (_boxArea != nullptr) {
            _boxArea->BeginClampTrigger(c.Col);
        }
        break;
    case Kind::CavePush:
        if (_antField != nullptr) {
            _antField->SpawnCavePixel(c.CaveId, c.Color, c.PixelCell);
        }
        break;
    case Kind::CaveCountChanged:
        if (_antField != nullptr) {
            _antField->UpdateCaveCount(c.CaveId, c.CaveCount);
        }
        break;
    case Kind::CaveColorChanged:
        if (_antField != nullptr) {
            _antField->OnCaveSkinChanged(c.CaveId, c.Color);
        }
        break;
    case Kind::CaveDisappear:
        if (_antField != nullptr) {
            _antField->OnCaveDisappear(c.CaveId);
        }
        break;
    default: break;
    }
}

void ViewCommandExecutor::PlayHammerStrike(const ViewCommand& c, bool breaksBlock)
{
    std::optional<engine::Vector3> target;
    engine::Vector3 centre;
    if (_antField != nullptr && _antField->TryGetWoodenBlockCenter(c.BlockId, centre)) {
        target = centre;
    }
    // The block's number waits for the hammer only when the strike breaks it.
    if (breaksBlock && target && _antField != nullptr) {
        _antField->SuppressWoodenHp(c.BlockId);
    }
    const engine::Ref<AntFieldView> field(_antField);
    const std::int32_t blockId = c.BlockId;
    auto onImpact = [field, blockId, breaksBlock] {
        if (field) {
            field->OnHammerLand(blockId);
        }
        if (breaksBlock && field) {
            field->BreakWoodenBlock(blockId);
        }
    };
    if (_boxArea != nullptr) {
        _boxArea->BeginHammerTrigger(c.Col, target, onImpact);
    } else {
        onImpact();
    }
}

void ViewCommandExecutor::KillAllTweens()
{
    if (_antNest != nullptr) {
        _antNest->KillAllTweens();
    }
    if (_boxArea != nullptr) {
        _boxArea->KillAllTweens();
    }
}

void ViewCommandExecutor::Update()
{
    if (_antNest != nullptr) {
        _antNest->UpdateRegistryPositions();
    }
}

/*
 * Plays the game logic's view commands by turning each one into a call on the ant, picture or box
 * view, a level callback or an inventory change. ExecuteAll walks a list in order and fuses a
 * hammer trigger with the block break right behind it; the rest goes through Execute, which offers
 * the command to one group of kinds after another until one claims it. An optional observer is
 * told of each command before it is played. Update and KillAllTweens are passed on to the views
 * directly.
 */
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

// Gives null both without an application and when the stored function is empty, so callers need a
// single test. The pointer refers to the stored observer itself, so it is fetched anew for each
// use and not kept.
const ViewCommandExecutor::Observer* CurrentObserver()
{
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr) {
        return nullptr;
    }
    const auto& observer = app->Attachment<ExecutorObserver>().observer;
    return observer ? &observer : nullptr;
}

using Kind = ViewCommand::Type;

} // namespace

// An empty function switches observation off, as CurrentObserver treats it as none. Without a
// running application the observer is dropped.
void ViewCommandExecutor::SetObserver(Observer observer)
{
    if (engine::Application* app = engine::Application::Instance()) {
        app->Attachment<ExecutorObserver>().observer = std::move(observer);
    }
}

// The views are plain pointers that the executor does not own. Each use checks for null, so it can
// run with a view left out.
ViewCommandExecutor::ViewCommandExecutor(AntFieldView* antField, AntNestView* antNest, BoxAreaView* boxArea)
    : _antField(antField), _antNest(antNest), _boxArea(boxArea)
{}

void ViewCommandExecutor::ExecuteAll(const std::vector<ViewCommand>& list)
{
    for (std::size_t i = 0; i < list.size();) {
        const ViewCommand c = list[i];
        // Only a direct neighbour with the same BlockId is merged. A trigger for block 7 followed
        // by a break of block 7 becomes one strike; followed by a break of block 8, the two are
        // played separately.
        const bool merged = c.type == ViewCommand::Type::HammerTrigger && i + 1 < list.size() &&
                            list[i + 1].type == ViewCommand::Type::WoodenBlockBreak && list[i + 1].BlockId == c.BlockId;
        if (merged) {
            // Two commands become one strike, but the observer still hears of both in list order,
            // just as if they had been played apart.
            if (const Observer* observer = CurrentObserver()) {
                (*observer)(c);
                (*observer)(list[i + 1]);
            }
            // The break is handed to the strike and happens on impact. Played as a command of its
            // own, it would shatter the block at once, before the hammer lands.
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
    // Each kind belongs to one group; a kind no group plays has nothing to show.
    if (PlayAntCommand(c) || PlayPictureCommand(c) || PlayBoxCommand(c) || PlayBoxMechanicCommand(c) ||
        PlayColumnItemCommand(c)) {
        return;
    }
    PlayLevelCommand(c);
}

// Like the other group methods, returns whether the kind belongs to this group, not whether
// something was shown. A null view therefore still gives true, and the command is not offered to
// the later groups.
bool ViewCommandExecutor::PlayAntCommand(const ViewCommand& c)
{
    switch (c.type) {
    case Kind::AntEnterState:
        if (_antNest != nullptr) {
            _antNest->EnterState(c);
        }
        return true;
    case Kind::AntRecycle:
        if (_antNest != nullptr) {
            _antNest->Recycle(c);
        }
        return true;
    default: return false;
    }
}

bool ViewCommandExecutor::PlayPictureCommand(const ViewCommand& c)
{
    switch (c.type) {
    case Kind::PixelHide:
        if (_antField != nullptr) {
            _antField->HidePixel(c.PixelCell);
        }
        return true;
    case Kind::PixelPickedUp:
        if (_antField != nullptr) {
            _antField->OnPixelPickedUp(c.PixelCell);
        }
        return true;
    case Kind::PixelRevealColor:
        if (_antField != nullptr) {
            _antField->RevealPixel(c.PixelCell, c.Color);
        }
        return true;
    case Kind::IceBlockBreak:
        if (_antField != nullptr) {
            _antField->BreakIceBlock(c.BlockId);
        }
        return true;
    // Breaks the block at once. A break that directly follows its own hammer trigger does not come
    // here, since ExecuteAll has merged it.
    case Kind::WoodenBlockBreak:
        if (_antField != nullptr) {
            _antField->BreakWoodenBlock(c.BlockId);
        }
        return true;
    case Kind::CavePush:
        if (_antField != nullptr) {
            _antField->SpawnCavePixel(c.CaveId, c.Color, c.PixelCell);
        }
        return true;
    case Kind::CaveCountChanged:
        if (_antField != nullptr) {
            _antField->UpdateCaveCount(c.CaveId, c.CaveCount);
        }
        return true;
    case Kind::CaveColorChanged:
        if (_antField != nullptr) {
            _antField->OnCaveSkinChanged(c.CaveId, c.Color);
        }
        return true;
    case Kind::CaveDisappear:
        if (_antField != nullptr) {
            _antField->OnCaveDisappear(c.CaveId);
        }
        return true;
    default: return false;
    }
}

bool ViewCommandExecutor::PlayBoxCommand(const ViewCommand& c)
{
    switch (c.type) {
    case Kind::BoxFlyToSlot:
        if (_boxArea != nullptr) {
            _boxArea->FlyToSlot(c.Box, c.SlotIndex);
        }
        return true;
    // Boxes in slots are addressed by slot index here and for the ant count, while QueueBoxDestroy
    // names the box itself.
    case Kind::BoxDestroy:
        if (_boxArea != nullptr) {
            _boxArea->DestroyBox(c.SlotIndex);
        }
        return true;
    case Kind::BoxUpdateAntCount:
        if (_boxArea != nullptr) {
            _boxArea->UpdateAntCount(c.SlotIndex, c.AntCount);
        }
        return true;
    // Claimed although there is nothing to show, so that the search through the groups ends here.
    case Kind::SlotRelease: return true;
    case Kind::BoxRelocate:
        if (_boxArea != nullptr) {
            _boxArea->RelocateBox(c.Box, c.SlotIndex, c.NewSlotIndex);
        }
        return true;
    case Kind::QueueBoxDestroy:
        if (_boxArea != nullptr) {
            _boxArea->DestroyQueueBox(c.Box);
        }
        return true;
    case Kind::ColumnCollapsed:
        if (_boxArea != nullptr) {
            _boxArea->OnColumnCollapsed(c.Col);
        }
        return true;
    default: return false;
    }
}

bool ViewCommandExecutor::PlayBoxMechanicCommand(const ViewCommand& c)
{
    switch (c.type) {
    case Kind::BoxFrozenChanged:
        if (_boxArea != nullptr) {
            _boxArea->UpdateFrozenCount(c.Box, c.FrozenRemaining);
        }
        return true;
    case Kind::BoxSwitchToggled:
        if (_boxArea != nullptr) {
            _boxArea->UpdateSwitchState(c.Box, c.SwitchActive);
        }
        return true;
    // The bind commands pass both partners of a pair, the unbind commands only c.Box.
    case Kind::SwapPairBound:
        if (_boxArea != nullptr) {
            _boxArea->BindSwapPair(c.Box, c.BoxB);
        }
        return true;
    case Kind::SwapPairUnbound:
        if (_boxArea != nullptr) {
            _boxArea->UnbindSwapPair(c.Box);
        }
        return true;
    case Kind::QueueBoxSwap:
        if (_boxArea != nullptr) {
            _boxArea->SwapQueueBoxes(c.Box, c.BoxB);
        }
        return true;
    case Kind::BoxCurseChanged:
        if (_boxArea != nullptr) {
            _boxArea->UpdateCurseState(c.Box, c.CurseDenied, c.CurseSides, c.CurseIsHead);
        }
        return true;
    case Kind::ConnectPairBound:
        if (_boxArea != nullptr) {
            _boxArea->BindConnectPair(c.Box, c.BoxB);
        }
        return true;
    case Kind::ConnectPairUnbound:
        if (_boxArea != nullptr) {
            _boxArea->UnbindConnectPair(c.Box);
        }
        return true;
    case Kind::PipeSpit:
        if (_boxArea != nullptr) {
            _boxArea->OnPipeSpit(c.Col, c.Box);
        }
        return true;
    case Kind::PipeAbsorb:
        if (_boxArea != nullptr) {
            _boxArea->OnPipeAbsorb(c.Col, c.Box);
        }
        return true;
    case Kind::PipeBreak:
        if (_boxArea != nullptr) {
            _boxArea->BreakPipe(c.Col);
        }
        return true;
    default: return false;
    }
}

bool ViewCommandExecutor::PlayColumnItemCommand(const ViewCommand& c)
{
    switch (c.type) {
    case Kind::HammerTrigger:
        // A strike that leaves its block standing: the landing runs only the landing response.
        PlayHammerStrike(c, false);
        return true;
    case Kind::KeyClusterPickup: {
        // With a negative colour or no box area no lock is looked up; the cluster is still picked
        // up, with a null target.
        LockItemView* target = c.Color >= 0 && _boxArea != nullptr ? _boxArea->GetHeadLockOfColor(c.Color) : nullptr;
        if (_antField != nullptr) {
            _antField->PickupKeyCluster(c.KeyId, target);
        }
        return true;
    }
    case Kind::LockOpen: {
        // The lock has to be obtained first because the staged keys are sent to it. Without one
        // the command ends here and the keys stay staged.
        LockItemView* lock = _boxArea != nullptr ? _boxArea->BeginLockOpen(c.Col, c.Color) : nullptr;
        if (lock == nullptr) {
            return true;
        }
        // Keys are released before FinishOpen, so that they are already on their way when the lock
        // begins to wait for them.
        if (_antField != nullptr) {
            _antField->ReleaseStagedKeysForLock(c.Color, lock);
        }
        // From here on the lock waits only for the keys flying to it, then leaves its column.
        lock->FinishOpen();
        return true;
    }
    case Kind::ClampTrigger:
        if (_boxArea != nullptr) {
            _boxArea->BeginClampTrigger(c.Col);
        }
        return true;
    default: return false;
    }
}

// Last group in the chain. The callbacks are optional, and an unset one makes its command do
// nothing.
bool ViewCommandExecutor::PlayLevelCommand(const ViewCommand& c)
{
    switch (c.type) {
    case Kind::LevelWon:
        if (OnLevelWon) {
            OnLevelWon();
        }
        return true;
    case Kind::LevelDeadlock:
        if (OnLevelDeadlock) {
            OnLevelDeadlock();
        }
        return true;
    case Kind::PropUsed:
        // When the hook is set and returns true for this skill, the inventory stays as it is.
        // Otherwise one item is taken, by adding -1.
        if (SkipPropConsume && SkipPropConsume(c.SkillId)) {
            return true;
        }
        UserData::bAddItem(c.SkillId, -1, false);
        return true;
    case Kind::PlayerBoostDeactivated:
        if (OnPlayerBoostDeactivated) {
            OnPlayerBoostDeactivated(c.UsedSeconds);
        }
        return true;
    case Kind::SlotExpanded:
        if (OnSlotExpanded) {
            OnSlotExpanded();
        }
        return true;
    default: return false;
    }
}

// Starts the hammer for column c.Col and leaves the effect on the block to a callback that runs on
// impact. ExecuteAll passes true for a merged break; PlayColumnItemCommand passes false, and then
// the block only responds to the landing.
void ViewCommandExecutor::PlayHammerStrike(const ViewCommand& c, bool breaksBlock)
{
    std::optional<engine::Vector3> target;
    engine::Vector3 centre;
    // When the block's centre cannot be found the target stays empty, and the strike is still
    // started with the same callback.
    if (_antField != nullptr && _antField->TryGetWoodenBlockCenter(c.BlockId, centre)) {
        target = centre;
    }
    // The block's number waits for the hammer only when the strike breaks it.
    if (breaksBlock && target && _antField != nullptr) {
        _antField->SuppressWoodenHp(c.BlockId);
    }
    // The callback may run long after this method has returned. It therefore captures a Ref,
    // tested again on landing, and copies of the values, but neither this nor the command.
    const engine::Ref<AntFieldView> field(_antField);
    const std::int32_t blockId = c.BlockId;
    auto onImpact = [field, blockId, breaksBlock] {
        // The landing response comes before the break, while the block is still there to respond.
        // The field is tested again in between because the first call may have ended it.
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
        // Without a box area there is no hammer to wait for, so the impact happens at once and a
        // breaking strike still breaks its block.
        onImpact();
    }
}

// Reaches the nest and the box area only; animations of the ant field are not stopped from here.
void ViewCommandExecutor::KillAllTweens()
{
    if (_antNest != nullptr) {
        _antNest->KillAllTweens();
    }
    if (_boxArea != nullptr) {
        _boxArea->KillAllTweens();
    }
}

// Has the nest refresh its registry positions on each call; the executor keeps no state of its own
// between calls.
void ViewCommandExecutor::Update()
{
    if (_antNest != nullptr) {
        _antNest->UpdateRegistryPositions();
    }
}

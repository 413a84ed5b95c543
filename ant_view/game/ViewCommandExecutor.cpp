#include "ant_view/game/ViewCommandExecutor.h"

#include "ant_view/ant/AntNestView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "engine/core/Application.h"
#include "services/UserData.h"

namespace {

// The observer belongs to the running application, so that it ends with the test that set it.
struct ExecutorObserver {
    ViewCommandExecutor::Observer observer;
};

const ViewCommandExecutor::Observer* CurrentObserver()
{
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr)
        return nullptr;
    const auto& observer = app->Attachment<ExecutorObserver>().observer;
    return observer ? &observer : nullptr;
}

} // namespace

void ViewCommandExecutor::SetObserver(Observer observer)
{
    if (engine::Application* app = engine::Application::Instance())
        app->Attachment<ExecutorObserver>().observer = std::move(observer);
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
            // One strike: the hammer item's flight is not shown yet, so the impact (hit burst with the
            // number released, then the break) plays at once.
            const ViewCommand next = list[i + 1];
            if (const Observer* observer = CurrentObserver()) {
                (*observer)(c);
                (*observer)(next);
            }
            if (_antField != nullptr) {
                _antField->OnHammerLand(c.BlockId);
                _antField->BreakWoodenBlock(c.BlockId);
            }
            i += 2;
            continue;
        }
        Execute(c);
        ++i;
    }
}

void ViewCommandExecutor::Execute(const ViewCommand& c)
{
    if (const Observer* observer = CurrentObserver())
        (*observer)(c);
    using Kind = ViewCommand::Type;
    switch (c.type) {
    case Kind::AntEnterState:
        if (_antNest != nullptr)
            _antNest->EnterState(c);
        break;
    case Kind::AntRecycle:
        if (_antNest != nullptr)
            _antNest->Recycle(c);
        break;
    case Kind::PixelHide:
        if (_antField != nullptr)
            _antField->HidePixel(c.PixelCell);
        break;
    case Kind::PixelPickedUp:
        if (_antField != nullptr)
            _antField->OnPixelPickedUp(c.PixelCell);
        break;
    case Kind::PixelRevealColor:
        if (_antField != nullptr)
            _antField->RevealPixel(c.PixelCell, c.Color);
        break;
    case Kind::BoxFlyToSlot:
        if (_boxArea != nullptr)
            _boxArea->FlyToSlot(c.Box, c.SlotIndex);
        break;
    case Kind::BoxDestroy:
        if (_boxArea != nullptr)
            _boxArea->DestroyBox(c.SlotIndex);
        break;
    case Kind::BoxUpdateAntCount:
        if (_boxArea != nullptr)
            _boxArea->UpdateAntCount(c.SlotIndex, c.AntCount);
        break;
    case Kind::SlotRelease: break;
    case Kind::BoxRelocate:
        if (_boxArea != nullptr)
            _boxArea->RelocateBox(c.Box, c.SlotIndex, c.NewSlotIndex);
        break;
    case Kind::QueueBoxDestroy:
        if (_boxArea != nullptr)
            _boxArea->DestroyQueueBox(c.Box);
        break;
    case Kind::ColumnCollapsed:
        if (_boxArea != nullptr)
            _boxArea->OnColumnCollapsed(c.Col);
        break;
    case Kind::LevelWon:
        if (OnLevelWon)
            OnLevelWon();
        break;
    case Kind::LevelDeadlock:
        if (OnLevelDeadlock)
            OnLevelDeadlock();
        break;
    case Kind::PropUsed:
        if (SkipPropConsume && SkipPropConsume(c.SkillId))
            break;
        UserData::bAddItem(c.SkillId, -1, false);
        break;
    case Kind::PlayerBoostDeactivated:
        if (OnPlayerBoostDeactivated)
            OnPlayerBoostDeactivated(c.UsedSeconds);
        break;
    case Kind::SlotExpanded:
        if (OnSlotExpanded)
            OnSlotExpanded();
        break;
    case Kind::BoxFrozenChanged:
        if (_boxArea != nullptr)
            _boxArea->UpdateFrozenCount(c.Box, c.FrozenRemaining);
        break;
    case Kind::BoxSwitchToggled:
        if (_boxArea != nullptr)
            _boxArea->UpdateSwitchState(c.Box, c.SwitchActive);
        break;
    case Kind::SwapPairBound:
        if (_boxArea != nullptr)
            _boxArea->BindSwapPair(c.Box, c.BoxB);
        break;
    case Kind::SwapPairUnbound:
        if (_boxArea != nullptr)
            _boxArea->UnbindSwapPair(c.Box);
        break;
    case Kind::QueueBoxSwap:
        if (_boxArea != nullptr)
            _boxArea->SwapQueueBoxes(c.Box, c.BoxB);
        break;
    case Kind::BoxCurseChanged:
        if (_boxArea != nullptr)
            _boxArea->UpdateCurseState(c.Box, c.CurseDenied, c.CurseSides, c.CurseIsHead);
        break;
    case Kind::ConnectPairBound:
        if (_boxArea != nullptr)
            _boxArea->BindConnectPair(c.Box, c.BoxB);
        break;
    case Kind::ConnectPairUnbound:
        if (_boxArea != nullptr)
            _boxArea->UnbindConnectPair(c.Box);
        break;
    case Kind::PipeSpit:
        if (_boxArea != nullptr)
            _boxArea->OnPipeSpit(c.Col, c.Box);
        break;
    case Kind::PipeAbsorb:
        if (_boxArea != nullptr)
            _boxArea->OnPipeAbsorb(c.Col, c.Box);
        break;
    case Kind::PipeBreak:
        if (_boxArea != nullptr)
            _boxArea->BreakPipe(c.Col);
        break;
    case Kind::IceBlockBreak:
        if (_antField != nullptr)
            _antField->BreakIceBlock(c.BlockId);
        break;
    case Kind::WoodenBlockBreak:
        if (_antField != nullptr)
            _antField->BreakWoodenBlock(c.BlockId);
        break;
    case Kind::HammerTrigger:
        // A strike that leaves its block standing: only the landing response (played at once while the
        // hammer item's flight is not shown).
        if (_antField != nullptr)
            _antField->OnHammerLand(c.BlockId);
        break;
    // Keys and locks, clamps and caves are played by views that are not part of the scene yet.
    default: break;
    }
}

void ViewCommandExecutor::KillAllTweens()
{
    if (_antNest != nullptr)
        _antNest->KillAllTweens();
    if (_boxArea != nullptr)
        _boxArea->KillAllTweens();
}

void ViewCommandExecutor::Update()
{
    if (_antNest != nullptr)
        _antNest->UpdateRegistryPositions();
}

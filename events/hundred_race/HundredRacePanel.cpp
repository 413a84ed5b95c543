/*
 * Shows the race map and animates what changed since it was last shown. OnItemAwake binds the
 * widgets and takes the stage and racer count last shown; OnItemStart builds the points and up to
 * 11 racers, then starts PlayerWin, PlayerFail or the result screen if NeedPlayAnim is set. The
 * record is already updated by then, so the routines catch the display up: survivors jump on,
 * FailedPlayers drop into the water and the counter runs down. The stay and quit buttons change
 * the race through LeaveGame first and then run PlayerLeave.
 */
#include "events/hundred_race/HundredRacePanel.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "events/ActivityViewManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePieces.h"
#include "events/hundred_race/HundredRaceResultPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "foundation/ui_root/ScreenAdapter.h"
#include "home/FightPopManager.h"
#include "home/I18n.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/UserData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

engine::Transform* TransformOf(engine::GameObject* object)
{
    return object != nullptr ? &object->GetTransform() : nullptr;
}

engine::Transform* AnchorOf(HundredRacePoint& point, std::size_t spot)
{
    // An index past the boxes gives null, and so does a negative posIndex, which turns into a huge
    // value when cast to size_t.
    return spot < point.Boxes.size() ? point.Boxes[spot].Get() : nullptr;
}

/// The wait between two steps of the racer counter: the whole time spread over the eliminated racers,
/// or all of it at once when none was eliminated (the counter then steps at most once).
float CounterWait(float whole, std::size_t eliminated)
{
    // For 10 eliminated and 0.5 seconds each step waits 0.05 seconds, so the run-down takes about
    // as long for many racers as for few. The test also avoids a division by zero.
    return eliminated > 0 ? whole / static_cast<float>(eliminated) : whole;
}

void JumpTo(HundredRacePlayer& view, engine::Transform& anchor, float power, float duration)
{
    engine::Transform& transform = view.GetTransform();
    // Ends a tween still running on the view, so that two tweens do not pull it to different
    // places.
    engine::Tweens::Kill(transform);
    engine::Tweens::Jump(transform, anchor.Position(), power, 1, duration);
}

} // namespace

void HundredRacePanel::ShowView(const std::function<void()>& closeCallback)
{
    HundredRaceManager& manager = HundredRaceManager::Instance();
    if (HundredRacePanel* panel = ActivityViewManager::GetABView<HundredRacePanel>(manager.PackageName, kPath)) {
        panel->SetCloseCallback(closeCallback);
        panel->ShowEx();
        return;
    }
    // The caller's flow continues through closeCallback even though no map was shown.
    if (closeCallback) {
        closeCallback();
    }
    // A map that cannot open would otherwise hold up the win panel's queue for good.
    if (FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

void HundredRacePanel::ShowEx()
{
    ShowStartAnim(false);
    GetGameObject().SetActive(true);
    m_IsRunning = false;
    m_Interactable = true;
}

void HundredRacePanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    // The record reaches level 7 when the win is booked, so this holds the map open while the jump
    // from 6 to 7 still plays. The callback is not called in that case. Finish clears
    // _isPlayingAnim before it goes on to the result.
    if (HundredRaceManager::Instance().HundredRaceData().MyCurrentLevel == 7 && _isPlayingAnim) {
        return;
    }
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
    OnDialogClose();
}

void HundredRacePanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::ScrollRect>(scroll, self, "Frame/Scroll View", kAtPath);
    content = TransformOf(self.Find("Frame/Scroll View/Viewport/Content"));
    jumpPanel = TransformOf(self.Find("Frame/JumpPanel"));
    playerPrefab = self.Find("Frame/PlayerTemplate");
    helpTipsGo = self.Find("HelpTips");
    Bind<CountDown>(countDown, self, "Frame/Top/CountDown", kAtPath);
    Bind<HundredRaceProgress>(progress, self, "Frame/Top/Progress", kAtPath);
    Bind<engine::Label>(levelText, self, "Frame/Top/levelText", kAtPath);
    Bind<engine::Label>(playerText, self, "Frame/Top/playerText", kAtPath);
    top1Panel = self.Find("Frame/Top/Top1");
    top2Panel = self.Find("Frame/Top/Top2");
    leavePanel = self.Find("Frame/LeavePanel");
    awardPanel = TransformOf(self.Find("Frame/LeavePanel/Award"));
    awardPrefab = self.Find("Frame/LeavePanel/AwardCell");
    Bind<CountDown>(leaveCountDown, self, "Frame/LeavePanel/CountDown", kAtPath);
    stayBtn = self.Find("Frame/LeavePanel/Stay");
    quitBtn = self.Find("Frame/LeavePanel/Quit");
    for (int i = 0; i < 2; ++i) {
        if (content) {
            auto boat = Lookup<HundredRaceBoat>(content->GetGameObject(), "Boat_" + std::to_string(i), kAtPath);
            if (boat) {
                boat->Bind();
            }
            // A boat that was not found is stored as null, so index 0 stays the boat of stage 7
            // and index 1 that of the other boat stage.
            boatList.push_back(boat);
        }
    }

    HundredRaceManager& manager = HundredRaceManager::Instance();
    // These are the values last shown, not those of the record. The display starts from the old
    // stage and count, and the routines then bring it up to date.
    _currentLevel = manager.LastLevel;
    _playerCount = manager.LastPlayerCount;
    _raceData = &manager.HundredRaceData();
    // Converts the screen height into canvas units, which MoveContentTo needs to find how far the
    // map can scroll.
    canvasHeight = static_cast<float>(engine::Screen::Height()) / ScreenAdapter::WidthRatio();
    _canQuit = manager.HundredRaceConfig().canQuit;
}

void HundredRacePanel::OnItemStart()
{
    engine::GameObject& self = GetGameObject();
    // The handlers and callbacks below hold this Ref and test it, because they may run after the
    // panel has been destroyed.
    engine::Ref<HundredRacePanel> panel(this);
    RegisterCloseButton(self,
                        [] { NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity); });

    // The points; those below the stage shown have sunk already.
    mapPointList.clear();
    for (int i = 0; i < kPointCount; ++i) {
        auto point = Lookup<HundredRacePoint>(
            self, "Frame/Scroll View/Viewport/Content/HundredRacePoint_" + std::to_string(i), kAtPath);
        if (point && i < _currentLevel) {
            point->GetGameObject().SetActive(false);
        }
        // Missing points are stored as null to keep the list index equal to the stage number.
        mapPointList.push_back(point);
    }

    HundredRaceManager& manager = HundredRaceManager::Instance();
    if (_currentLevel >= 0 && _currentLevel < kPointCount && mapPointList[static_cast<std::size_t>(_currentLevel)]) {
        HundredRacePoint& here = *mapPointList[static_cast<std::size_t>(_currentLevel)];
        // Players already lacks the racers eliminated by the last level; those are built later
        // from FailedPlayers. A point has 11 spots, so of 87 survivors only the first 11 get a
        // view.
        const std::size_t shown = std::min<std::size_t>(HundredRaceManager::LandCount, _raceData->Players.size());
        for (std::size_t i = 0; i < shown; ++i) {
            const HundredRacePlayerData& racer = _raceData->Players[i];
            // A view that could not be made is kept as a null entry, so position i in playerList
            // still matches racer i of the record.
            playerList.emplace_back(
                MakeRacer(racer, AnchorOf(here, static_cast<std::size_t>(racer.posIndex)), manager.NeedPlayAnim));
        }
    }

    const std::int64_t end = manager.HundredRaceConfig().endTime;
    if (leaveCountDown) {
        leaveCountDown->UpdateSecond(end);
    }
    if (countDown) {
        countDown->UpdateSecond(end);
    }
    ShowLevel();
    ShowPlayers();
    if (progress) {
        progress->SetProgress(_currentLevel);
    }
    // Comes after the point list is filled, since the scroll target is read from the point of the
    // stage shown.
    MoveContentTo(_currentLevel, 0.0f, nullptr);

    if (helpTipsGo) {
        UIEventListener::Get(*helpTipsGo).onClick = [panel](engine::GameObject& tips) {
            // A tap closes the tips only once their opening animation has ended; m_HelpBusy is
            // raised when they open and lowered by the animation's callback.
            if (panel && !panel->m_HelpBusy) {
                tips.SetActive(false);
            }
        };
    }
    if (engine::GameObject* help = self.Find("Frame/Help")) {
        UIEventListener::Get(*help).onClick = [panel](engine::GameObject&) {
            if (!panel || !panel->helpTipsGo) {
                return;
            }
            panel->helpTipsGo->SetActive(true);
            panel->m_HelpBusy = true;
            panel->PlayTipAnimation(panel->helpTipsGo->GetTransform(), [panel] {
                if (panel) {
                    panel->m_HelpBusy = false;
                }
            });
        };
    }
    if (stayBtn) {
        UIEventListener::Get(*stayBtn).onClick = [panel](engine::GameObject&) {
            if (panel) {
                panel->OnStayBtnClick();
            }
        };
    }
    if (quitBtn) {
        quitBtn->SetActive(_canQuit);
        UIEventListener::Get(*quitBtn).onClick = [panel](engine::GameObject&) {
            if (panel) {
                panel->OnQuitBtnClick();
            }
        };
    }
    const bool failed = _raceData->RaceState == HundredRaceState::Fail;
    if (top1Panel) {
        top1Panel->SetActive(!failed);
    }
    if (top2Panel) {
        top2Panel->SetActive(failed);
    }

    if (!manager.NeedPlayAnim) {
        return;
    }
    // Cleared before a branch is chosen, so opening the map again does not replay the same change.
    manager.NeedPlayAnim = false;
    // The jump is tested first because a race just completed fits the pot check as well. After the
    // last win LastLevel is 6 and the record 7, so the jump plays and Finish opens the result;
    // after a restart both are 7 and the result opens directly.
    if (manager.CheekJumpToNextLevel()) {
        // Raised before the routine runs, so a map closed during the jump opens at the new stage
        // next time.
        manager.LastLevel = _raceData->MyCurrentLevel;
        StartRoutine(PlayerWin(1.0f));
    } else if (manager.CheekFail()) {
        StartRoutine(PlayerFail(1.0f));
    } else if (manager.CheekFetchFinalAward()) {
        HundredRaceResultPanel::ShowView(false, false);
    }
}

HundredRacePlayer* HundredRacePanel::MakeRacer(const HundredRacePlayerData& data, engine::Transform* anchor, bool anim)
{
    if (!playerPrefab) {
        return nullptr;
    }
    // Without an anchor the racer is placed under the scroll content instead of being dropped.
    engine::Transform* parent = anchor != nullptr ? anchor : content.Get();
    engine::GameObject* made =
        engine::Instantiate(*playerPrefab, parent != nullptr ? &parent->GetGameObject() : nullptr);
    if (made == nullptr) {
        return nullptr;
    }
    engine::GameObject& view = *made;
    view.SetName("Racer_" + std::to_string(data.index));
    view.SetActive(true);
    view.GetTransform().SetLocalPosition(engine::Vector3::Zero());
    HundredRacePlayer& racer = view.GetOrAddComponent<HundredRacePlayer>();
    racer.InitPlayer(data, anim);
    return &racer;
}

std::vector<engine::Ref<HundredRacePlayer>> HundredRacePanel::MakeEliminated(HundredRacePoint& point)
{
    std::vector<engine::Ref<HundredRacePlayer>> views;
    // FailedPlayers holds the racers of the latest removal, so the map has to animate them before
    // another one replaces the list. Spots repeat in a large field: racer 37 stands on spot 7,
    // where racer 7 may stand too, and moving the new view to first sibling puts it before the one
    // already there.
    for (const HundredRacePlayerData& racer : HundredRaceManager::Instance().FailedPlayers) {
        if (HundredRacePlayer* view =
                MakeRacer(racer, AnchorOf(point, static_cast<std::size_t>(racer.posIndex)), false)) {
            view->GetTransform().SetAsFirstSibling();
            views.emplace_back(view);
        }
    }
    return views;
}

void HundredRacePanel::FallIntoWater(const std::vector<engine::Ref<HundredRacePlayer>>& views)
{
    // The table has 7 rows, so the stage is clamped to 0 to 6. It is read from _currentLevel,
    // which is why the callers raise that only after this call.
    const std::size_t stage = static_cast<std::size_t>(std::clamp(_currentLevel, 0, 6));
    engine::Transform& self = GetTransform();
    for (std::size_t k = 0; k < views.size(); ++k) {
        HundredRacePlayer* view = views[k].Get();
        if (view == nullptr) {
            continue;
        }
        // The views take the stage's three spots in turn: k = 0, 1, 2, then 0 again for k = 3.
        const RacerSpot spot = HundredRaceManager::LevelDownPositions[stage][k % 3];
        engine::Transform& transform = view->GetTransform();
        // Read before SetParent, as the view's parent is the panel afterwards.
        const engine::Vector3 anchor =
            transform.Parent() != nullptr ? transform.Parent()->LocalPosition() : engine::Vector3::Zero();
        transform.SetParent(&self, true);
        // A spot is measured from the map point, while the view starts at its anchor's offset from
        // it, so the offset is subtracted. For spot (-62, 86) and an anchor at (-29, 8) the view
        // moves by (-33, 78).
        const engine::Vector3 end = transform.LocalPosition() + engine::Vector3(spot.x, spot.y, 0.0f) - anchor;
        engine::Ref<HundredRacePlayer> falling(view);
        engine::Tweens::LocalJump(transform, end, engine::Random::Range(100.0f, 150.0f), 1, 0.4f).OnComplete([falling] {
            if (falling) {
                falling->PlayerWaterAnim(nullptr);
            }
        });
    }
}

void HundredRacePanel::ShowLevel()
{
    if (levelText) {
        levelText->SetText(
            engine::Format(I18n::GetValueOr("HundredRace_Levels", "LEVELS        {0}/7"), _currentLevel));
    }
}

void HundredRacePanel::ShowPlayers()
{
    if (playerText) {
        playerText->SetText(
            engine::Format(I18n::GetValueOr("HundredRace_Players", "PLAYERS     {0}/100"), _playerCount));
    }
}

engine::Routine HundredRacePanel::PlayerWin(float delayTIme)
{
    _isPlayingAnim = true;
    co_await engine::WaitForSeconds(delayTIme);
    const std::int32_t next = _currentLevel + 1;
    // The bound is tested before the list is indexed. With no next point or a missing one, the
    // animation is skipped and Finish still closes the map or opens the result.
    if (next >= kPointCount || !mapPointList[static_cast<std::size_t>(_currentLevel)] ||
        !mapPointList[static_cast<std::size_t>(next)]) {
        Finish();
        co_return;
    }
    HundredRaceManager& manager = HundredRaceManager::Instance();
    HundredRacePoint& from = *mapPointList[static_cast<std::size_t>(_currentLevel)];
    // Held as a Ref and tested again after the waits, since the point may be destroyed while the
    // routine sleeps.
    engine::Ref<HundredRacePoint> to = mapPointList[static_cast<std::size_t>(next)];
    const std::vector<engine::Ref<HundredRacePlayer>> eliminated = MakeEliminated(from);
    const std::size_t survivors = _raceData->Players.size();
    // Stored before the animation, so the next map starts its counter from the survivors even if
    // this one closes early.
    manager.LastPlayerCount = static_cast<std::int32_t>(survivors);
    MoveContentTo(next, 1.0f, nullptr);

    for (std::size_t i = 0; i < playerList.size(); ++i) {
        HundredRacePlayer* view = playerList[i].Get();
        if (view == nullptr) {
            continue;
        }
        // The racers leave the scrolled content for the jump and are put under the anchors of the
        // new point after it.
        view->GetTransform().SetParent(jumpPanel.Get(), true);
        view->GetTransform().SetAsFirstSibling();
        engine::Transform* anchor = to ? AnchorOf(*to, i) : nullptr;
        // A view without a racer left in the record or without a spot on the next point is hidden,
        // not moved. With 8 survivors, views 8 to 10 disappear.
        if (i >= survivors || anchor == nullptr) {
            view->GetGameObject().SetActive(false);
            continue;
        }
        // The player jumps first and the loop waits 0.8 seconds; the rivals then start together,
        // with random height and duration so that they do not move in step.
        if (i == 0) {
            JumpTo(*view, *anchor, 0.8f, 0.5f);
            co_await engine::WaitForSeconds(0.8f);
        } else {
            JumpTo(*view, *anchor, engine::Random::Range(0.8f, 1.0f), engine::Random::Range(0.3f, 0.6f));
        }
    }
    co_await engine::WaitForSeconds(1.0f);
    for (std::size_t i = 0; i < playerList.size(); ++i) {
        engine::Transform* anchor = to ? AnchorOf(*to, i) : nullptr;
        if (HundredRacePlayer* view = playerList[i].Get(); view != nullptr && anchor != nullptr) {
            view->GetTransform().SetParent(anchor, true);
        }
    }

    // The eliminated fall only after the survivors have left the old point, while _currentLevel
    // still names the stage they fall from.
    FallIntoWater(eliminated);
    for (std::size_t k = 0; k < eliminated.size(); ++k) {
        --_playerCount;
        ShowPlayers();
        co_await engine::WaitForSeconds(CounterWait(0.5f, eliminated.size()));
    }
    // Keeps the half-second pause when nobody was eliminated and the loop above did not run.
    if (eliminated.empty()) {
        co_await engine::WaitForSeconds(CounterWait(0.5f, 0));
    }
    // The point of stage 0 does not sink here; a later point goes down once the survivors have
    // left it and the eliminated are on their way into the water.
    if (_currentLevel > 0) {
        co_await engine::WaitForSeconds(0.2f);
        from.LandDown(nullptr);
    }
    _currentLevel = next;
    if (progress) {
        progress->SetProgress(next);
    }
    ShowLevel();
    co_await engine::WaitForSeconds(1.0f);
    Finish();
}

void HundredRacePanel::Finish()
{
    // Cleared first, because DoHide refuses to close at level 7 while the flag is set.
    _isPlayingAnim = false;
    if (_currentLevel == 7) {
        HundredRaceResultPanel::ShowView(false, false);
    } else {
        Close();
    }
}

engine::Routine HundredRacePanel::PlayerFail(float delayTIme)
{
    _isPlayingAnim = true;
    co_await engine::WaitForSeconds(delayTIme);
    const std::int32_t next = _currentLevel + 1;
    if (next >= kPointCount || !mapPointList[static_cast<std::size_t>(_currentLevel)] ||
        !mapPointList[static_cast<std::size_t>(next)]) {
        // Unlike PlayerWin, a failure has no result screen to open, so the map simply closes.
        _isPlayingAnim = false;
        Close();
        co_return;
    }
    HundredRaceManager& manager = HundredRaceManager::Instance();
    HundredRacePoint& from = *mapPointList[static_cast<std::size_t>(_currentLevel)];
    engine::Ref<HundredRacePoint> to = mapPointList[static_cast<std::size_t>(next)];
    const std::vector<engine::Ref<HundredRacePlayer>> eliminated = MakeEliminated(from);
    const std::size_t survivors = _raceData->Players.size();
    manager.LastPlayerCount = static_cast<std::int32_t>(survivors);

    engine::Vector3 fall = engine::Vector3::Zero();
    // The player's view is the first in playerList. It is handled apart from the rivals, so both
    // loops below start at 1.
    engine::Ref<HundredRacePlayer> me = playerList.empty() ? engine::Ref<HundredRacePlayer>() : playerList.front();
    if (me) {
        // The player falls at the middle one of the stage's three spots. The offset is computed
        // while the view still sits under its anchor: at stage 0 the spot is (-9, 103), so an
        // anchor at (0, 0) gives a fall of (-9, 103).
        const RacerSpot spot =
            HundredRaceManager::LevelDownPositions[static_cast<std::size_t>(std::clamp(_currentLevel, 0, 6))][1];
        engine::Transform& transform = me->GetTransform();
        const engine::Vector3 anchor =
            transform.Parent() != nullptr ? transform.Parent()->LocalPosition() : engine::Vector3::Zero();
        fall = engine::Vector3(spot.x, spot.y, 0.0f) - anchor;
        transform.SetParent(&GetTransform(), true);
    }
    for (std::size_t i = 1; i < playerList.size(); ++i) {
        HundredRacePlayer* view = playerList[i].Get();
        if (view == nullptr) {
            continue;
        }
        view->GetTransform().SetParent(jumpPanel.Get(), true);
        view->GetTransform().SetAsFirstSibling();
        engine::Transform* anchor = to ? AnchorOf(*to, i) : nullptr;
        if (i >= survivors || anchor == nullptr) {
            view->GetGameObject().SetActive(false);
            continue;
        }
        // The rivals still in the race move on to the next point without the player, whose view
        // stays behind and falls after them.
        JumpTo(*view, *anchor, engine::Random::Range(0.8f, 1.0f), engine::Random::Range(0.3f, 0.6f));
    }
    co_await engine::WaitForSeconds(1.0f);
    for (std::size_t i = 1; i < playerList.size(); ++i) {
        engine::Transform* anchor = to ? AnchorOf(*to, i) : nullptr;
        if (HundredRacePlayer* view = playerList[i].Get(); view != nullptr && anchor != nullptr) {
            view->GetTransform().SetParent(anchor, true);
        }
    }
    if (me) {
        engine::Transform& transform = me->GetTransform();
        engine::Tweens::LocalJump(transform, transform.LocalPosition() + fall, 80.0f, 1, 0.5f).OnComplete([me] {
            if (me) {
                me->PlayerWaterAnim(nullptr);
            }
        });
    }
    co_await engine::WaitForSeconds(0.8f);

    FallIntoWater(eliminated);
    const float wait = CounterWait(0.5f, eliminated.size());
    // One step more than there are eliminated rivals, the extra one being the player: 10 rivals
    // make 11 steps. The loop therefore runs once even when no rival dropped out.
    for (std::size_t k = 0; k <= eliminated.size(); ++k) {
        --_playerCount;
        ShowPlayers();
        co_await engine::WaitForSeconds(wait);
    }
    if (_currentLevel > 0) {
        co_await engine::WaitForSeconds(0.2f);
        from.LandDown(nullptr);
    }
    // Only the display moves on with the rivals; the record's MyCurrentLevel keeps the number of
    // stages the player cleared.
    _currentLevel = next;
    if (progress) {
        progress->SetProgress(next);
    }
    ShowLevel();
    co_await engine::WaitForSeconds(1.0f);
    _isPlayingAnim = false;
    Close();
}

engine::Routine HundredRacePanel::PlayerLeave(bool withMe)
{
    _isPlayingAnim = true;
    HundredRaceManager& manager = HundredRaceManager::Instance();
    const ItemCountMap award = manager.GetLeaveAwards();
    // The award goes to a player who leaves, or to one who stays when the configuration offers no
    // way to quit. With canQuit set, staying gives nothing.
    const bool granted = withMe || !_canQuit;
    if (granted) {
        UserData::AddItemNotBroad(award, false);
        EventLogger::Instance().LogEvent("HundredRace", engine::Format("{0}", _currentLevel));
    }
    // The list is indexed only when both boats were looked up. A missing boat leaves boat null,
    // and the routine goes on without a voyage.
    engine::Ref<HundredRaceBoat> boat =
        boatList.size() > 1 ? boatList[_currentLevel == 7 ? 0 : 1] : engine::Ref<HundredRaceBoat>();
    HundredRacePoint* here = _currentLevel >= 0 && _currentLevel < kPointCount
                                 ? mapPointList[static_cast<std::size_t>(_currentLevel)].Get()
                                 : nullptr;
    if (boat) {
        boat->GetGameObject().SetActive(true);
        boat->GetTransform().SetAsLastSibling();
    }
    // LeaveGame has already removed those on board, so this is the count after the departure.
    manager.LastPlayerCount = static_cast<std::int32_t>(_raceData->Players.size());
    std::vector<engine::Ref<HundredRacePlayer>> leaving;
    const std::vector<HundredRacePlayerData> gone = manager.FailedPlayers;
    for (std::size_t k = 0; k < gone.size(); ++k) {
        // The racers stand on the spots in list order rather than on their own posIndex, so each
        // has its own spot until the boxes run out; further ones are placed under the content.
        if (HundredRacePlayer* view = MakeRacer(gone[k], here != nullptr ? AnchorOf(*here, k) : nullptr, false)) {
            leaving.emplace_back(view);
        }
    }
    // The player boards first and takes seat 0. Without a seat or a view, or when staying, a short
    // pause replaces the jump.
    if (withMe && !playerList.empty() && playerList.front() && boat && !boat->Boxes.empty() && boat->Boxes[0]) {
        HundredRacePlayer& me = *playerList.front();
        me.GetTransform().SetParent(boat->Boxes[0].Get(), true);
        JumpTo(me, *boat->Boxes[0], 1.0f, 0.5f);
        co_await engine::WaitForSeconds(0.8f);
    } else {
        co_await engine::WaitForSeconds(0.3f);
    }
    // With the player aboard, rival k takes seat k + 1, otherwise seat k. Rivals beyond the last
    // seat are not moved, but the counter still includes them.
    const std::size_t seat = withMe ? 1 : 0;
    for (std::size_t k = 0; k < leaving.size(); ++k) {
        HundredRacePlayer* view = leaving[k].Get();
        engine::Transform* anchor = boat && k + seat < boat->Boxes.size() ? boat->Boxes[k + seat].Get() : nullptr;
        if (view == nullptr || anchor == nullptr) {
            continue;
        }
        view->GetTransform().SetParent(anchor, true);
        JumpTo(*view, *anchor, engine::Random::Range(0.5f, 0.8f), engine::Random::Range(0.3f, 0.5f));
    }
    const float wait = CounterWait(0.8f, leaving.size());
    // Four rivals and the player make 5 steps of 0.2 seconds. The player alone makes one step of
    // 0.8 seconds, and the branch after the loop keeps that same pause when nobody leaves.
    const std::size_t steps = leaving.size() + (withMe ? 1 : 0);
    for (std::size_t k = 0; k < steps; ++k) {
        --_playerCount;
        ShowPlayers();
        co_await engine::WaitForSeconds(wait);
    }
    if (steps == 0) {
        co_await engine::WaitForSeconds(wait);
    }
    if (here != nullptr && here->AwardObject) {
        here->AwardObject->SetActive(false);
    }
    // The flag outlives this routine: the boat may finish after the panel has gone.
    auto sailed = std::make_shared<bool>(!boat);
    if (boat) {
        boat->BoatGone([sailed] { *sailed = true; });
    }
    co_await engine::WaitUntil([sailed] { return *sailed; });
    // The items were already added at the start of the routine; this only shows them.
    if (granted) {
        CommomRewardPopTip::ShowRewardPopUIPanel(award, I18n::GetValueOr("HundredRace_EscapeAward", "Escape Award"));
    }
    _isPlayingAnim = false;
}

void HundredRacePanel::MoveContentTo(std::int32_t pointIndex, float time, std::function<void()> action)
{
    // Each way through this method either calls action or hands it to the tween, so a caller can
    // rely on it even when there is nothing to scroll.
    if (!content || pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= mapPointList.size() ||
        !mapPointList[static_cast<std::size_t>(pointIndex)]) {
        if (action) {
            action();
        }
        return;
    }
    // The content's y runs from low, the far end of the map, up to 0. Once it is within 100 units
    // of low it is left where it is.
    const float low = canvasHeight - kMapHeight;
    engine::Vector3 local = content->LocalPosition();
    if (std::abs(local.y - low) <= 100.0f) {
        if (action) {
            action();
        }
        return;
    }
    const float pointY = mapPointList[static_cast<std::size_t>(pointIndex)]->GetTransform().LocalPosition().y;
    // Aims to put the point 100 units above the origin, kept inside the scroll range: a point at y
    // = 600 gives -500 if low is below that. std::clamp needs low <= 0, so the canvas must not be
    // taller than kMapHeight.
    const float target = std::clamp(100.0f - pointY, low, 0.0f);
    if (time > 0.0f) {
        // Stops an earlier scroll, so that two tweens do not set the y position at once.
        engine::Tweens::Kill(*content);
        engine::Tweens::LocalMoveY(*content, target, time).OnComplete(std::move(action));
        return;
    }
    local.y = target;
    content->SetLocalPosition(local);
    if (action) {
        action();
    }
}

void HundredRacePanel::ScrollEnable(bool enable)
{
    if (scroll) {
        scroll->SetEnabled(enable);
    }
}

void HundredRacePanel::RefreshLeavePanel()
{
    if ((_currentLevel != 7 && _currentLevel != 14) || !awardPanel || !awardPrefab) {
        return;
    }
    // Removes the cells of an earlier call, which would otherwise pile up beside the new ones.
    for (engine::GameObject* old : awardPanel->GetGameObject().Children()) {
        engine::Destroy(*old);
    }
    for (const auto& [id, count] : HundredRaceManager::Instance().GetLeaveAwards()) {
        engine::GameObject* made = engine::Instantiate(*awardPrefab, &awardPanel->GetGameObject());
        if (made == nullptr) {
            continue;
        }
        engine::GameObject& cell = *made;
        cell.SetActive(true);
        if (auto* icon = cell.GetComponent<engine::Image>()) {
            if (auto sprite = UserData::GetItemSprite(id, true)) {
                icon->SetSprite(sprite);
            }
        }
        engine::GameObject* num = cell.Find("numText");
        engine::GameObject* num2 = cell.Find("numText2");
        engine::GameObject* endless = cell.Find("endlessImg");
        // All three parts are switched off first, so a cell shows only the one chosen below,
        // whatever the prefab had active.
        for (engine::GameObject* part : {num, num2, endless}) {
            if (part != nullptr) {
                part->SetActive(false);
            }
        }
        const auto [text, isTime] = UserData::GetItemNumTxt(id, count);
        // Item 99991 has its own layout: scale 0.7 and the amount on numText. Others use 0.8, with
        // the time on endlessImg for a timed item and numText2 for the rest.
        if (id == 99991) {
            cell.GetTransform().SetLocalScale(engine::Vector3::One() * 0.7f);
            if (num != nullptr) {
                num->SetActive(true);
                if (auto* label = num->GetComponent<engine::Label>()) {
                    label->SetText(text);
                }
            }
            continue;
        }
        cell.GetTransform().SetLocalScale(engine::Vector3::One() * 0.8f);
        if (isTime && endless != nullptr) {
            endless->SetActive(true);
            if (auto* label = Lookup<engine::Label>(*endless, "timeText", kAtPath)) {
                label->SetText(text);
            }
        } else if (num2 != nullptr) {
            // A counted item's amount goes on the label it shows.
            num2->SetActive(true);
            if (auto* label = num2->GetComponent<engine::Label>()) {
                label->SetText(text);
            }
        }
    }
}

void HundredRacePanel::OnStayBtnClick()
{
    if (leavePanel) {
        leavePanel->SetActive(false);
    }
    // The departure and its award (granted before the routine's first wait) commit together.
    engine::PrefsTransaction commit;
    // Must come before PlayerLeave, which builds the boarding rivals from the FailedPlayers list
    // that this call fills.
    HundredRaceManager::Instance().LeaveGame(false);
    StartRoutine(PlayerLeave(false));
}

void HundredRacePanel::OnQuitBtnClick()
{
    if (leavePanel) {
        leavePanel->SetActive(false);
    }
    engine::PrefsTransaction commit;
    // Takes the player out of the record's Players, but the view stays first in playerList, and
    // PlayerLeave uses it for the boarding.
    HundredRaceManager::Instance().LeaveGame(true);
    StartRoutine(PlayerLeave(true));
}

void HundredRacePanel::OnItemDestroy()
{
    ActivityViewManager::CloseView<HundredRacePanel>();
    // Done on destruction, so the win panel's queue moves on whichever way the map went away.
    if (FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

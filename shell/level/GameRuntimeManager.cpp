/*
 * Drives a level run from set-up to exit as a chain of calls that share the members of one object.
 * GameInit loads the limits and starts the clock but leaves the run stopped; GameStart makes it
 * live, and the dialogs and the gameplay node then call the methods that stop, revive, replay or
 * leave it. A win goes through GameWin and a loss through GameLose, which write the profile before
 * they tell the live events. ExitGamePlay ends with GameFinished, which clears the state and the
 * clock. The play-test flag is asked anew at each branch, so both kinds of run share the same
 * entry points.
 */
#include "shell/level/GameRuntimeManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/team_collect/TeamCollectManager.h"
#include "foundation/timing/IEnumeratorHelper.h"
#include "foundation/ui_root/UIManager.h"
#include "home/DataReport.h"
#include "home/EnergyController.h"
#include "home/TaskManager.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/HttpUtils.h"
#include "services/ItemConfig.h"
#include "services/NativeUtils.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/AudioUtil.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelDataManager.h"
#include "shell/systems/AudioRes.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameLosePanel.h"
#include "shell/ui/GamePausePanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/GameRetryTipPanel.h"
#include "shell/ui/GameWinPanel.h"
#include "shell/ui/MoreLife.h"
#include "shop/ConvertStoreManager.h"
#include "shop/ThreeBoxManager.h"
#include "shop/WatchAdRemoveAdView.h"
#include "shop/WinningStreakManager.h"

#include "engine/core/Application.h"

namespace {

bool IsDebugRun() { return LevelDataManager::Instance().IsDebugRun(); }

template <class Event>
void Send(const Event& event)
{
    // Events go out through the application's architecture object, so the receivers need no link
    // to the run.
    AppArchitecture::Interface().SendEvent(event);
}

template <class T>
void ShowDialog(const char* path)
{
    // Without an application object there is no screen to open on; the callers' state changes
    // still happen.
    if (engine::Application::Instance() != nullptr) {
        UIManager::Instance().ShowUI<T>(path);
    }
}

/// The developer label of a revive by fail type and payment.
const char* ReviveKey(FailType type, bool coin)
{
    // The payment picks between the two labels of a case. Every type other than StepOut and
    // BombOut shares the default pair, the labels for no usable exit.
    switch (type) {
    case FailType::StepOut: return coin ? "步数耗尽金币复活" : "步数耗尽视频复活";
    case FailType::BombOut: return coin ? "炸弹爆炸金币复活" : "炸弹爆炸视频复活";
    default: return coin ? "没有可用出口金币复活" : "没有可用出口视频复活";
    }
}

} // namespace

// Taken from the level data and not from LevelData.Level, which the play-test set-up does not fill
// in.
std::int32_t GameRuntimeManager::LevelId() const { return LevelDataManager::Instance().LevelId(); }

void GameRuntimeManager::ResetForNewRun()
{
    // Resets members only. The failure count saved under kFailedTimesKey stays, and the next
    // normal set-up reads it back.
    LevelData = PlayLevelData{};
    FailType = ::FailType::None;
    bIceTime = false;
    m_ReviveAdCount = m_ReviveCoinCount = 0;
    m_IsGameRun = false;
    m_GameStep = m_GameTime = m_GameEndTime = m_FailedTimes = 0;
    m_IsGameRealStart = false;
    gameCoroutine = {};
    pastTime = 0.0f;
}

// ----- entry and set-up -----

void GameRuntimeManager::EnterGamePlay(bool checkAd)
{
    // A play-test skips the level limit, the life check, the advert offer and the entry event.
    if (IsDebugRun()) {
        GameInit();
        return;
    }
    if (UserData::PlayLevel() > UserData::MaxLevel) {
        return;
    }
    // Only checks for a life; GameInitNormal spends it. With none left, the player gets the offer
    // of more lives and no run is set up.
    if (!EnergyController::Instance().bHaveEnergy(1)) {
        MoreLife::ShowView(nullptr, false);
        return;
    }
    // The event follows the set-up, so its receivers find the run's moves, limits and record
    // already in place. The same closure serves both ways in, at once or handed to the advert
    // view.
    const auto enter = [this] {
        GameInit();
        Send(EvtEnterLevelResult{true, false});
    };
    if (checkAd) {
        WatchAdRemoveAdView::ShowView(enter);
    } else {
        enter();
    }
}

// The single set-up used by entry, replay, next level and chosen level, so a rule added in one of
// the two branches below holds for all of them.
void GameRuntimeManager::GameInit()
{
    if (IsDebugRun()) {
        GameInitDebug();
    } else {
        GameInitNormal();
    }
}

// Prepares a paid run. Each call costs a life, a replay included, and the run stays stopped until
// GameStart.
void GameRuntimeManager::GameInitNormal()
{
    LevelDataManager& levels = LevelDataManager::Instance();
    const std::int32_t playLevel = UserData::PlayLevel();
    const LevelConfigResult result = levels.LevelRun(playLevel, false);
    if (!result.Ok() || !result.config) {
        // A record that does not map runs as a level found nowhere, instead of failing the set-up
        // after its life was spent.
        engine::Log::Error(engine::Format("GameRuntimeManager: level {0} does not map ({1}); its default record runs",
                                          playLevel, result.error));
        auto fallback = std::make_shared<GameLevelConfig>();
        fallback->levelId = playLevel;
        levels.SetCurrentLevelConfig(std::move(fallback));
    }
    // The reference is taken after the fallback is stored, so it reads the record that will be
    // played. A fallback record gives 180 seconds before the bonus and 30 moves.
    const GameLevelConfig& record = *levels.CurrentLevelConfig();

    // A spend that finds no life is ignored; unlimited-lives time spends nothing.
    EnergyController::Instance().bAddEnergy(-1);

    LevelData.Level = record.levelId;
    LevelData.GameTime = 0.0f;
    LevelData.Result = GameResult::None;
    LevelData.UsedProps.clear();

    m_IsGameRealStart = false;
    FailType = ::FailType::None;
    bIceTime = false;
    pastTime = 0.0f;
    m_GameTime = 0;
    m_ReviveAdCount = 0;
    m_ReviveCoinCount = 0;
    m_IsGameRun = false;
    // The bonus depends on the level id: a 180-second record with a bonus of 20 would give 200.
    m_GameEndTime = record.gameTime + GameConfig::GetLevelTimeAdd(record.levelId);
    // Read from storage because consecutive failures must outlive the run: GameFinished zeroes the
    // member, and GameLose saves before a replay comes through here.
    m_FailedTimes = EncryptSet::GetInt(kFailedTimesKey, 0);
    m_GameStep = record.step;
    NativeUtils::HideBanner();
    StartLevelClock();
    Send(EvtReportLevelStart{});
    AudioUtil::PlaySound(AudioRes::LevelStart, false);
}

void GameRuntimeManager::GameInitDebug()
{
    // The record may be null in a play-test; time limit and moves are then 0 instead of a
    // dereference. LevelData and the revive counters are left alone.
    const std::shared_ptr<GameLevelConfig>& config = LevelDataManager::Instance().CurrentLevelConfig();
    m_IsGameRun = false;
    m_IsGameRealStart = false;
    FailType = ::FailType::None;
    bIceTime = false;
    pastTime = 0.0f;
    m_GameTime = 0;
    m_GameEndTime = config ? config->gameTime + GameConfig::GetLevelTimeAdd(config->levelId) : 0;
    m_GameStep = config ? config->step : 0;
    m_FailedTimes = 0;
    StartLevelClock();
}

void GameRuntimeManager::StartLevelClock()
{
    // Replays and next levels set up again without passing GameFinished, so the clock may already
    // be ticking. A second timer would advance pastTime twice per interval and double the counted
    // time.
    if (gameCoroutine) {
        return;
    }
    gameCoroutine = Nimbus::IEnumeratorHelper::Instance().DelayCallback(0.1f, [this] { OneSecondExecute(); }, 0);
}

void GameRuntimeManager::OneSecondExecute()
{
    // The timer keeps firing while the run is stopped or frozen, and such ticks are dropped.
    // pastTime keeps its fraction, so a pause after 0.4 s resumes from 0.4.
    if (!m_IsGameRun || bIceTime) {
        return;
    }
    pastTime += 0.1f;
    // Ten live ticks of 0.1 make one second. The fraction restarts from zero so that no rounding
    // error carries over, and the report's time and m_GameTime advance together.
    if (pastTime >= 1.0f) {
        pastTime = 0.0f;
        LevelData.GameTime += 1.0f;
        m_GameTime += 1;
    }
}

// ----- the run -----

void GameRuntimeManager::GameStart()
{
    // ShowQuitTip reads this flag to tell a run that counts as a loss from one that gives the life
    // back. Each call also enters the live events, so it belongs once to a run.
    m_IsGameRealStart = true;
    m_IsGameRun = true;
    if (!IsDebugRun()) {
        ActivityEnter();
    }
}

void GameRuntimeManager::ActivityEnter()
{
    // Each event is tested on its own, so one that is closed or not joined is skipped without
    // holding up the rest.
    const std::int32_t level = LevelId();
    if (PearlRushManager& pearl = PearlRushManager::Instance(); pearl.IsOpenNotForbiddenTime(level) && pearl.IsJoin()) {
        pearl.SetEnterGameMultiple();
        pearl.SetMultiple(1, true);
        pearl.Save();
    }
    if (AirshipRaceManager& airship = AirshipRaceManager::Instance();
        airship.IsOpenNotForbiddenTime(level) && airship.IsJoin()) {
        airship.SetEnterGameScore();
        airship.SetProgressZero();
        airship.Save();
    }
    if (WinningStreakManager& streak = WinningStreakManager::Instance(); streak.IsOpen()) {
        streak.SetEnterGameExp();
    }
    if (SoloRaceManage& solo = SoloRaceManage::Instance(); solo.IsJoinAndNotEnd()) {
        solo.MarkEnter(level);
    }
    if (SpaceTripManager& trip = SpaceTripManager::Instance();
        trip.Config().IsOpen(0) && !trip.PlayerData().isGetReward) {
        trip.SetEnterGameMultiple();
        trip.SetMultiple(1, true);
        trip.Save();
    }
    if (ClimbingTowerMgr& tower = ClimbingTowerMgr::Instance(); tower.IsShowIcon(true) && tower.IsJoin()) {
        tower.SetEnterGameMultiple();
        tower.SetMultiple();
    }
    ConvertStoreManager& store = ConvertStoreManager::Instance();
    // Called whether or not the store shows, with that answer as its argument, unlike the events
    // around it that are skipped when closed.
    store.IniFightTemp(store.IsShowIcon(true));
    if (HundredRaceManager& hundred = HundredRaceManager::Instance(); hundred.IsShowIcon(true)) {
        hundred.EnterTurn();
    }
    // A level brings the team its items by hardness; they count only when the level is won.
    TeamCollectManager& team = TeamCollectManager::Instance();
    // Runs before the join test, so the temporary count is initialised for every run and the loop
    // adds to a fresh one. A replace count of 3 adds three times; zero or less adds nothing.
    team.IniFightTemp();
    if (team.IsJoin() && team.TeamCollectConfig().IsOpen(0)) {
        for (std::int32_t i = TeamCollectManager::GetCollectionsReplaceCount(); i > 0; --i) {
            team.AddFightCollectProgress();
        }
    }
}

void GameRuntimeManager::ShowLevelSuccess()
{
    m_IsGameRun = false;
    if (IsDebugRun()) {
        ShowDialog<GameWinPanel>("GameUI/GameWinPanel");
    } else {
        // The win is recorded before any panel opens, so closing the app on the vote or win panel
        // does not undo it. The win panel is opened from the vote panel's callback.
        GameWin();
        UserData::OpenVoteUIPanel(LevelId(), [] { ShowDialog<GameWinPanel>("GameUI/GameWinPanel"); });
    }
    AudioUtil::PlaySound(AudioRes::LevelComplete, false);
}

void GameRuntimeManager::GameWin()
{
    const std::int32_t level = LevelId();
    // The win is recorded in one commit: the level passed with the flower every win gives, the life
    // back, the reserve's coins and the failure count; the win panel only shows the flower.
    engine::PrefsTransaction win;
    // The set-up's life comes back, even in unlimited-lives time.
    EnergyController::Instance().bAddEnergy(1);
    UserData::SetLevelPass(level);
    UserData::bAddItem(ItemConfig::Item_Decorate_Flower, 1, false);
    UserData::ReportRankWinLevelAndStar(level, 0);
    UserData::WinAddAmassGoldNum();
    m_IsGameRun = false;
    LevelData.Result = GameResult::Win;
    m_FailedTimes = 0;
    EncryptSet::SetInt(kFailedTimesKey, 0);
    // The transaction lives until the function returns, so what the events store here, and what
    // receivers of the report store during the send, falls inside it too.
    ActivityWin();
    Send(EvtReportLevelSuccess{});
}

void GameRuntimeManager::ActivityWin()
{
    SpaceTripManager::Instance().GameWin();
    PearlRushManager::Instance().GameWin();
    AirshipRaceManager::Instance().GameWin();
    HonorPassManager::Instance().GameWin(LevelId());
    WinningStreakManager::Instance().GameWin();
    SailingRaceManager::Instance().GameWin();
    ClimbingTowerMgr::Instance().GameWin();
    HundredRaceManager::Instance().GameWin();
    ThreeBoxManager::Instance().GameWin();
    // Moves the items gathered since ActivityEnter into the kept data. A loss makes no such call,
    // and the next ActivityEnter initialises the temporary count again.
    TeamCollectManager::Instance().AddFightCollectToData();
    // The exchange store's pending tokens are won with the level.
    ConvertStoreManager::Instance().AddFightCollectToData();
}

void GameRuntimeManager::ShowLevelRevive(::FailType type)
{
    m_IsGameRun = false;
    // Kept before the limit test because GameRevive later uses it to choose the label and to
    // decide on extra moves.
    FailType = type;
    // The limit counts advert and coin revives together. A play-test offers none and goes straight
    // to the fail panel.
    if (IsDebugRun() || ReviveCount() >= maxReviveNum) {
        ShowLevelFail();
        return;
    }
    ShowDialog<GameLosePanel>("GameUI/GameLosePanel");
    Send(EvtReportLevelRevieveWindows{""});
    AudioUtil::PlaySound(AudioRes::LevelFail, false);
}

void GameRuntimeManager::GameRevive(const std::string& reason)
{
    // A play-test revive only restarts the run and the node: no counter, no report and no added
    // moves.
    if (IsDebugRun()) {
        m_IsGameRun = true;
        if (IGameplayNode* node = GameplayNodeRouter::Current()) {
            node->GameRevive();
        }
        return;
    }
    // Any reason other than "StepCoin" counts as an advert revive.
    const bool coin = reason == "StepCoin";
    if (coin) {
        ++m_ReviveCoinCount;
    } else {
        ++m_ReviveAdCount;
    }
    DataReport::Report("gold_posRevive", ReviveKey(FailType, coin), 1);
    // Only a run out of moves gets more: with 0 left it continues with 5. Other fail types keep
    // their count, and clearing the board is left to the node.
    if (FailType == ::FailType::StepOut) {
        m_GameStep += reviveAddStep;
    }
    // Set before the node is told, so that the node already sees a live run when it resumes.
    m_IsGameRun = true;
    if (IGameplayNode* node = GameplayNodeRouter::Current()) {
        node->GameRevive();
    }
    Send(EvtReportLevelRevieve{reason});
}

void GameRuntimeManager::ShowLevelFail()
{
    m_IsGameRun = false;
    // The loss is booked before the panel opens, so a replay from there should pass setFail as
    // false or the same run counts twice.
    if (!IsDebugRun()) {
        GameLose();
    }
    ShowDialog<GameFailPanel>("GameUI/GameFailPanel");
    AudioUtil::PlaySound(AudioRes::LevelFail, false);
}

void GameRuntimeManager::GameLose()
{
    m_IsGameRun = false;
    // Every loss gets this one result, whatever FailType says.
    LevelData.Result = GameResult::LoseTime;
    ++m_FailedTimes;
    // Saved at once, since the next set-up reads the count from storage: 2 becomes 3 here and is 3
    // again after a replay. The life spent at set-up is not returned.
    EncryptSet::SetInt(kFailedTimesKey, m_FailedTimes);
    ActivityLost();
    HttpUtils::BaseRequest();
    Send(EvtReportLevelFail{""});
}

void GameRuntimeManager::ActivityLost()
{
    HundredRaceManager::Instance().GameLost();
    ClimbingTowerMgr::Instance().GameLost();
}

void GameRuntimeManager::ShowRetryTip()
{
    m_IsGameRun = false;
    if (IsDebugRun()) {
        // The argument makes no difference here, because GameReplay ignores setFail in a
        // play-test.
        GameReplay(true);
        return;
    }
    ShowDialog<GameRetryTipPanel>("GameUI/GameRetryTipPanel");
}

void GameRuntimeManager::GameReplay(bool setFail)
{
    // The loss must come before GameInit, which resets the result and reloads the failure count.
    if (!IsDebugRun() && setFail) {
        GameLose();
    }
    GameInit();
    if (IGameplayNode* node = GameplayNodeRouter::Current()) {
        node->ReStartGame();
    }
}

void GameRuntimeManager::EnterNextLevel()
{
    // A play-test has no next level, so winning leads back to the editor.
    if (IsDebugRun()) {
        ExitGamePlay();
        return;
    }
    if (UserData::PlayLevel() > UserData::MaxLevel) {
        return;
    }
    // Set up first, so the node's InitGame finds the new level's limits and a stopped run. The
    // clock of the previous level carries on with its counters at zero.
    GameInit();
    if (IGameplayNode* node = GameplayNodeRouter::Current()) {
        node->InitGame();
    }
}

void GameRuntimeManager::ShowLevelPause()
{
    m_IsGameRun = false;
    ShowDialog<GamePausePanel>("GameUI/GamePausePanel");
}

void GameRuntimeManager::ShowQuitTip()
{
    m_IsGameRun = false;
    if (IsDebugRun()) {
        GameQuit();
        return;
    }
    // After the first move the dialog decides; until it answers, the run is stopped but nothing is
    // recorded.
    if (m_IsGameRealStart) {
        ShowDialog<GameQuitTipPanel>("GameUI/GameQuitTipPanel");
        return;
    }
    // No move made yet: the life comes back and no loss is recorded.
    EnergyController::Instance().bAddEnergy(1);
    IntersitalAdController::ShowIntersitial(LevelId(), [this] { ExitGamePlay(); }, nullptr);
}

void GameRuntimeManager::GameQuit()
{
    if (!IsDebugRun()) {
        GameLose();
    }
    ExitGamePlay();
}

void GameRuntimeManager::ExitGamePlay()
{
    // The node leaves first, while the moves, fail type and clock of the run still stand;
    // GameFinished clears them next. The scene changes last.
    if (IGameplayNode* node = GameplayNodeRouter::Current()) {
        node->ExitGame();
    }
    const bool debugRun = IsDebugRun();
    GameFinished();
    if (debugRun) {
        if (engine::Application* app = engine::Application::Instance()) {
            UIManager::Instance().CloseAll();
            app->LoadScene("EditScene");
        }
    } else {
        Send(EvtHomeScene{});
    }
}

void GameRuntimeManager::GameFinished()
{
    // A play-test never wrote these report fields or revive counters, so they are left as they
    // were.
    if (!IsDebugRun()) {
        LevelData.GameTime = 0.0f;
        LevelData.Result = GameResult::None;
        LevelData.UsedProps.clear();
        m_ReviveAdCount = 0;
        m_ReviveCoinCount = 0;
    }
    FailType = ::FailType::None;
    bIceTime = false;
    pastTime = 0.0f;
    m_IsGameRun = false;
    m_GameTime = 0;
    m_GameEndTime = 0;
    // The saved count stays.
    m_FailedTimes = 0;
    m_IsGameRealStart = false;
    if (gameCoroutine) {
        if (Nimbus::IEnumeratorHelper::bCheckExist()) {
            Nimbus::IEnumeratorHelper::Instance().Stop(gameCoroutine);
        }
        // Emptied even when the helper is gone, because StartLevelClock starts a clock only for an
        // empty handle.
        gameCoroutine = {};
    }
}

void GameRuntimeManager::PropUseDone(std::int32_t propId, std::int32_t count, bool isFree)
{
    if (!IsDebugRun()) {
        // The list belongs to one run: the normal set-up and GameFinished both clear it.
        LevelData.UsedProps.push_back({propId, count, isFree});
    }
}

bool GameRuntimeManager::CheckWillLose() const
{
    const std::int32_t level = LevelId();
    // One true condition is enough, and the later ones are then not asked. A joined airship race
    // alone counts, even with nothing collected in this run.
    return TaskManager::Instance().GetFightTempCollect() > 0 || TeamCollectManager::Instance().tempCollectCount() > 0 ||
           ConvertStoreManager::Instance().GetFightTempCollect() > 0 || AirshipRaceManager::Instance().IsJoin() ||
           WinningStreakManager::Instance().IsActive() ||
           (ClimbingTowerMgr::Instance().IsShowIcon(true) && ClimbingTowerMgr::Instance().IsLoseProgress()) ||
           HundredRaceManager::Instance().IsStageFinish() || SpaceTripManager::Instance().IsShowIcon(false) ||
           (PearlRushManager::Instance().IsJoin() && PearlRushManager::Instance().IsOpen(level));
}

void GameRuntimeManager::EnterLevel(std::int32_t level)
{
    if (level < 1 || level > UserData::MaxLevel) {
        return;
    }
    // Marks the level before as passed, so that the set-up, which plays UserData::PlayLevel, lands
    // on the chosen one: for level 5 it passes 4, for level 1 it passes 0.
    UserData::SetLevelPass(level - 1);
    GameInit();
    if (IGameplayNode* node = GameplayNodeRouter::Current()) {
        node->InitGame();
    }
}

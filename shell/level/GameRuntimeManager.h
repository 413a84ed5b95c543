#pragma once
// The level run: every entry into a level and every end of one, for whichever gameplay node is
// current. It keeps the state of the current run (moves, level clock, revives, why it stopped,
// consecutive failures in "LevelFailedTimes"), spends and returns lives, records wins and losses in the
// profile, tells the live events, sends the level-report events and opens the result, revive, fail,
// pause, retry and quit dialogs, which call it back. In the editor's play-test (the level data's
// play-test flag) no life is spent, nothing is saved, no live event is told and no report is sent.
// Main thread only.

#include "foundation/tools/Singleton.h"
#include "shell/level/PlayLevelData.h"

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

/// The level-run singleton.
class GameRuntimeManager : public Kestrel::Tools::Singleton<GameRuntimeManager> {
public:
    static constexpr const char* kFailedTimesKey = "LevelFailedTimes";

    /// The report record of the current run (made at the first set-up, reused afterwards).
    PlayLevelData LevelData;
    ::FailType FailType = ::FailType::None;
    /// The freeze prop runs: the level clock stops.
    bool bIceTime = false;

    std::int32_t ReviveAdCount() const { return m_ReviveAdCount; }
    void SetReviveAdCount(std::int32_t value) { m_ReviveAdCount = value; }
    std::int32_t ReviveCoinCount() const { return m_ReviveCoinCount; }
    void SetReviveCoinCount(std::int32_t value) { m_ReviveCoinCount = value; }
    std::int32_t ReviveCount() const { return m_ReviveAdCount + m_ReviveCoinCount; }
    /// The run is live: the level clock counts.
    bool IsGameRun() const { return m_IsGameRun; }
    void SetIsGameRun(bool value) { m_IsGameRun = value; }
    /// Moves left.
    std::int32_t GameStep() const { return m_GameStep; }
    void SetGameStep(std::int32_t value) { m_GameStep = value; }
    /// Whole seconds counted by the level clock.
    std::int32_t GameTime() const { return m_GameTime; }
    void SetGameTime(std::int32_t value) { m_GameTime = value; }
    /// The run's time limit in seconds (nothing here ends a run on it).
    std::int32_t GameEndTime() const { return m_GameEndTime; }
    void SetGameEndTime(std::int32_t value) { m_GameEndTime = value; }
    std::int32_t FailedTimes() const { return m_FailedTimes; }
    void SetFailedTimes(std::int32_t value) { m_FailedTimes = value; }
    /// The player has made the first move of the run.
    bool IsGameRealStart() const { return m_IsGameRealStart; }
    void SetIsGameRealStart(bool value) { m_IsGameRealStart = value; }
    /// Whether the level clock runs.
    bool HasLevelClock() const { return static_cast<bool>(gameCoroutine); }

    static constexpr std::int32_t maxReviveNum = 99999;
    static constexpr std::int32_t reviveAddStep = 5;

    /// Enters the current level (checkAd: the remove-adverts offer first).
    void EnterGamePlay(bool checkAd);
    /// The player's first move: the run really starts.
    void GameStart();
    /// The level was won.
    void ShowLevelSuccess();
    /// Nothing can move: offers a revive.
    void ShowLevelRevive(::FailType type);
    /// A revive was paid ("StepCoin" or "StepVideo").
    void GameRevive(const std::string& reason);
    /// The revive was declined.
    void ShowLevelFail();
    /// The same level again; setFail counts the run as a loss first.
    void GameReplay(bool setFail);
    /// The next level in the same scene.
    void EnterNextLevel();
    /// Leaves the run.
    void ExitGamePlay();
    /// Asks before restarting.
    void ShowRetryTip();
    /// The pause dialog.
    void ShowLevelPause();
    void GamePause() { m_IsGameRun = false; }
    void GameResume() { m_IsGameRun = true; }
    /// Asks before quitting (before the first move: quits at once, life back, no loss).
    void ShowQuitTip();
    /// Quits as a loss.
    void GameQuit();
    /// Records a used prop.
    void PropUseDone(std::int32_t propId, std::int32_t count, bool isFree);
    /// Quitting now would cost live-event progress.
    bool CheckWillLose() const;
    /// Sets a chosen level up (1 .. MaxLevel).
    void EnterLevel(std::int32_t level);
    void SetIceTime(bool value) { bIceTime = value; }
    void SubAddGameStep(std::int32_t count) { m_GameStep -= count; }

    /// One step of the level clock (every 0.1 s of scaled game time).
    void OneSecondExecute();
    /// Back to the state of a new process (tests).
    void ResetForNewRun();

private:
    friend class Kestrel::Tools::Singleton<GameRuntimeManager>;
    GameRuntimeManager() = default;

    void GameInit();
    void GameInitNormal();
    void GameInitDebug();
    void StartLevelClock();
    void GameWin();
    void GameLose();
    void GameFinished();
    void ActivityEnter();
    void ActivityWin();
    void ActivityLost();
    std::int32_t LevelId() const;

    std::int32_t m_ReviveAdCount = 0;
    std::int32_t m_ReviveCoinCount = 0;
    bool m_IsGameRun = false;
    std::int32_t m_GameStep = 0;
    std::int32_t m_GameTime = 0;
    std::int32_t m_GameEndTime = 0;
    std::int32_t m_FailedTimes = 0;
    bool m_IsGameRealStart = false;
    engine::RoutineHandle gameCoroutine;
    float pastTime = 0.0f;
};

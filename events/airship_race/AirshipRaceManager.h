#pragma once
// The airship race: a live event in three phases. In each phase the player signs up with the game
// server, which places them in a group of the phase's peopleNum; the progress is the levels won in a row
// since the last loss, and reaching the phase's score wins the phase's chest and the next phase. Entering
// a level zeroes the progress (saved) and winning it gives it back plus one, so a lost or abandoned
// level leaves it at zero. Every win and every configuration refresh is reported; the reply is the
// group's standings. A plain singleton: its screens are ordinary resources.
//
// Replies follow CompetitionReply's rule: anything but a success envelope changes nothing and calls no
// callback. Without an item for the player's phase in the configuration, progress and requests do
// nothing and log.

#include "events/RaceRecords.h"
#include "events/airship_race/AirshipRaceData.h"

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace AirshipRace {

/// Called with the standings a report brought back.
using OnReportCallBack = std::function<void(const corvane::Modules::RespRaceData&)>;

/// The airship race's manager.
class AirshipRaceManager : public Kestrel::Tools::Singleton<AirshipRaceManager> {
public:
    static constexpr const char* SaveKey = "AirshipRaceData";
    /// Where an unreadable save record is kept aside.
    static constexpr const char* BadSaveKey = "AirshipRaceData_bad";
    static constexpr const char* kSignUpPath = "/racing/group";
    static constexpr const char* kReportPath = "/racing/uploadData";
    /// Winners per group.
    static constexpr std::int32_t kWinNum = 1;

    // ----- the manager protocol -----

    /// Start-up: Load (no report here).
    void OnInit() override;
    /// The save record from the store; a new one when there is none or it does not read (kept aside).
    void Load();
    /// The whole record as JSON under SaveKey.
    void Save();
    /// A configuration text: mapped, merged (not saved), then reported; a text that does not map changes
    /// nothing.
    void RefreshConfig(const std::string& json);
    /// Merges the server copy by activityId; saves nothing itself.
    void DataCheck(const AirshipRaceConfig& server);

    // ----- the race -----

    /// Signs up while entries are open; a good reply stores the group, saves and reports.
    void AirshipRaceSignUp(OnReportCallBack callback);
    /// Reports the progress of a player in a group; the standings go to NewSailingData.
    void AirshipRaceReport(OnReportCallBack callback);
    /// Each player of the shown standings found in the latest ones; none without latest rows.
    std::optional<std::vector<corvane::Modules::RaceMoveData>> GetAirshipMoveDatas() const;
    /// The latest standings become the ones last shown (the caller saves).
    void ReplaceOldValue();
    /// The player leaves the phase: a new empty player record, saved.
    void ClearMyRaceData();

    // ----- the level hooks -----

    void SetProgress(std::int32_t value) { PlayerData().progress = value; }
    /// Adds to the progress (0..score) while running and in a group; saves; notification 150.
    void AddProgress(std::int32_t value);
    void SetProgressZero();
    /// Remembers the progress at level entry.
    void SetEnterGameScore();
    std::int32_t GetEnterGameScore() const { return _airshipRaceReduceScore; }
    /// A level won: the remembered progress back, one more, and a report.
    void GameWin();

    // ----- derived values -----

    /// The item of that phase; 0 stands for the player's phase. None when the list lacks it.
    const AirshipRacePhasesConfigItem* GetPhasesConfigItemById(std::int32_t phasesId) const;
    /// The event is open, or a started phase is not settled yet.
    bool IsShowIcon() const;
    bool IsOpenNotForbiddenTime(std::int32_t level) const { return Config().IsOpenNotForbiddenTime(level); }
    bool IsJoin() const { return PlayerData().IsJoin(); }
    bool IsGet() const { return PlayerData().IsGet(); }
    /// progress equals the phase's score.
    bool IsProgressFulfill() const;
    /// The win panel queues the race panel: standings received, decided, in a group, not settled.
    bool IsStageFinish() const;

    /// The row is the player's own: its userId is the player's server user id.
    static bool IsMyRow(const corvane::Modules::RankListItem& row);

    AirshipRace::AirshipRaceData& AirshipRaceData() { return _airshipRaceData; }
    const AirshipRace::AirshipRaceData& AirshipRaceData() const { return _airshipRaceData; }
    AirshipRaceConfig& Config() { return _airshipRaceData.airshipRaceConfig; }
    const AirshipRaceConfig& Config() const { return _airshipRaceData.airshipRaceConfig; }
    PlayerDataAirshipRace& PlayerData() { return _airshipRaceData.playerDataAirshipRace; }
    const PlayerDataAirshipRace& PlayerData() const { return _airshipRaceData.playerDataAirshipRace; }
    /// The latest standings of this run; none before the first report reply.
    const std::optional<corvane::Modules::RespRaceData>& NewSailingData() const { return newSailingData; }

    /// Standings as a report would bring them (the screen walk shows the race without a server).
    void SetNewSailingData(std::optional<corvane::Modules::RespRaceData> standings)
    {
        newSailingData = std::move(standings);
    }

    /// Back to the state of a new process (tests: one process runs many starts).
    void ResetForNewRun();

private:
    friend class Kestrel::Tools::Singleton<AirshipRaceManager>;
    AirshipRaceManager() = default;

    /// The player's phase item, or none with a log line naming what was skipped.
    const AirshipRacePhasesConfigItem* PhaseOrLog(const char* what) const;

    AirshipRace::AirshipRaceData _airshipRaceData;
    std::optional<corvane::Modules::RespRaceData> newSailingData;
    std::int32_t _airshipRaceReduceScore = 0;
};

} // namespace AirshipRace

// The level run, the home page and the win strip name the manager without its namespace.
using AirshipRace::AirshipRaceManager;

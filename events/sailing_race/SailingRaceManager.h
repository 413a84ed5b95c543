#pragma once
// The sailing race: a competition in server-made groups of five. While the race is open the player
// signs up and the game server answers with a group id and a group level; from then on every level won
// moves the player's boat one step, and after each win the progress is reported and the group's
// standings come back. The first three to reach raceLevelCount win the rewards of their place. This
// manager owns the save record "SailingRaceData" and the exchange with the server; the screens are
// SailingRacePanel, SailingRaceButton, SailingRaceLauncherPanel and SelectLevelSailingRaceRanking.
//
// Replies follow CompetitionReply's rule: anything but a success envelope changes nothing and calls no
// callback. IsRewardMaxCount() reads the other way from its name: true while this edition may still give
// a reward.

#include "events/RaceRecords.h"
#include "events/sailing_race/SailingRaceData.h"

#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SailingRace {

/// Called with the standings a report brought back.
using OnReportCallBack = std::function<void(const corvane::Modules::RespRaceData&)>;

/// The sailing race's manager (a package singleton: its screens come from the default asset package).
class SailingRaceManager : public HotUpdateAssetsAbstractSingleton<SailingRaceManager> {
public:
    static constexpr const char* SaveKey = "SailingRaceData";
    /// Where an unreadable save record is kept aside.
    static constexpr const char* BadSaveKey = "SailingRaceData_bad";
    static constexpr const char* kSignUpPath = "/racing/group";
    static constexpr const char* kReportPath = "/racing/uploadData";
    /// Players per group and winners per group, as the race signs up.
    static constexpr std::int32_t kGroupNum = 5;
    static constexpr std::int32_t kWinNum = 3;

    // ----- the manager protocol -----

    /// Package start-up, Load, then a report (no callback) so a racer has fresh standings.
    void OnInit() override;
    /// The save record from the store; a new one when there is none or it does not read (kept aside).
    void Load();
    /// The whole record as JSON under SaveKey.
    void Save();
    /// A configuration text: mapped and merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merges the server copy by activityId, saves, and checks the package when the icon would show.
    void DataCheck(const SailingRaceConfig& server);
    /// The entry icon's test (with isCheckHotUpdate, also the package ready).
    bool IsShowIcon(bool isCheckHotUpdate) const;

    // ----- the race -----

    /// Signs up while entries are open; a good reply stores the group, saves and reports.
    void SailingRaceSignUp(OnReportCallBack callBack);
    /// Reports the progress of a player in a group; the standings go to NewSailingData.
    void SailingRaceReport(OnReportCallBack onReportCallBack);
    /// A level won: one step and a report, for a player in a group of a running race.
    void GameWin();
    /// Adds to the progress (capped) while reachable, running and in a group; saves; notification 146.
    void AddProgress(std::int32_t value);
    /// progress == raceLevelCount.
    bool IsProgressFulfill() const;
    /// The win panel queues the race panel: icon shown, standings received, decided, in a group, untaken.
    bool IsStageFinish() const;
    /// Each player in both the old and the new standings, in the old order; none without both.
    std::optional<std::vector<corvane::Modules::RaceMoveData>> GetSailingMoveDatas() const;
    /// The latest standings become the ones last shown (the caller saves).
    void ReplaceOldValue();
    /// True while the stored edition may still give this player a reward.
    bool IsRewardMaxCount() const;
    std::int32_t GetRewardCountByActivityId(std::int64_t activityId) const;
    /// One more reward taken in that edition; saved.
    void AddGetRewardCountByActivityId(std::int64_t activityId);
    /// The player leaves the race: a new empty player part, saved.
    void ClearPlayerData();

    /// The row is the player's own: its userId is the player's server user id.
    static bool IsMyRow(const corvane::Modules::RankListItem& row);
    /// The player is in a group.
    bool IsJoin() const { return _sailingRaceData.playerDataSailingRace.IsJoin(); }
    SailingRace::SailingRaceData& SailingRaceData() { return _sailingRaceData; }
    const SailingRace::SailingRaceData& SailingRaceData() const { return _sailingRaceData; }
    SailingRaceConfig& Config() { return _sailingRaceData.sailingRaceConfig; }
    const SailingRaceConfig& Config() const { return _sailingRaceData.sailingRaceConfig; }
    PlayerDataSailingRace& PlayerData() { return _sailingRaceData.playerDataSailingRace; }
    const PlayerDataSailingRace& PlayerData() const { return _sailingRaceData.playerDataSailingRace; }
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
    friend class Kestrel::Tools::Singleton<SailingRaceManager>;
    SailingRaceManager() = default;

    SailingRace::SailingRaceData _sailingRaceData;
    std::optional<corvane::Modules::RespRaceData> newSailingData;
};

} // namespace SailingRace

// The level run, the home page and the win strip name the manager without its namespace.
using SailingRace::SailingRaceManager;

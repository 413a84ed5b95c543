#pragma once
// The team collection: the player applies once per edition and the game server puts them in a team;
// every report of the player's own count brings back the team's standings. The team total opens up to
// three boxes at configured milestones for every member who collected at least one item, and after the
// edition the first places of the final standings get their place awards. A newer edition waits until
// the current one is settled. This manager owns the save record "TeamCollectData" and the exchange with
// the server ("/tb/activity/group", "/tb/activity/uploadData"); the screens are TeamCollectPanel,
// TeamCollectApply and TeamCollectButton.
//
// Replies follow CompetitionReply's rule: anything but a success envelope with standings stores, saves,
// settles and calls back nothing, so an error reply never settles an edition without the award earned.
// A grant and the mark that it was taken commit together.

#include "events/team_collect/TeamCollectData.h"

#include "services/UserData.h"
#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using TeamReportCallBack = std::function<void(const corvane::Modules::RespRaceData&)>;

/// The team collection's manager.
class TeamCollectManager : public HotUpdateAssetsAbstractSingleton<TeamCollectManager> {
public:
    static constexpr const char* SaveKey = "TeamCollectData";
    /// Where an unreadable save record is kept aside.
    static constexpr const char* BadSaveKey = "TeamCollectData_bad";
    static constexpr const char* kSignUpPath = "/tb/activity/group";
    static constexpr const char* kReportPath = "/tb/activity/uploadData";
    static constexpr std::int32_t kGroupNum = 50;
    static constexpr std::int32_t kWinNum = 3;
    /// The timed item that doubles each collected item.
    static constexpr std::int32_t kDoubleItem = 30002;

    // ----- the manager protocol -----

    /// Package start-up and Load; a settled (or never joined) edition lets the button take taps at once.
    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text: mapped and merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merge, save, package check and the start-up fetch of a finished edition's final standings.
    void DataCheck(const ::TeamCollectConfig& server);
    bool IsShowIcon(bool isCheckHotUpdate) const;

    // ----- the team -----

    bool IsJoin() const { return _teamCollectData.IsJoin(); }
    /// The joined edition has nothing left to settle.
    bool CheckCurTurnFinished() const;
    bool CheckCanFetchRankAward() const;
    bool CheckCanFetchBoxAward() const;
    /// The player's place award; none without one.
    std::optional<std::string> GetMyRankAward() const;
    /// The award of a place (1-based); none past the list.
    std::optional<std::string> GetRankAwards(std::int32_t rank) const;
    bool CheckIsMySelf(const corvane::Modules::RankListItem& row) const;
    /// The edition is settled; a held-back newer edition takes its place.
    void FinishedRank();
    /// Marks a box opened; saved.
    void FetchBoxAward(std::int32_t boxIndex);
    /// Opens a ready box: its rewards granted and the box marked in one commit; empty when not ready.
    ItemCountMap OpenBox(std::int32_t boxIndex);
    /// Grants the due place award and settles the edition in one commit; empty when none is due.
    ItemCountMap FetchRankAward();
    /// While entries are open: the sign-up; a reply with a group stores it and reports.
    void TeamCollectSignUp(TeamReportCallBack onReport);
    /// While in a team: the player's count; the standings are stored and saved.
    void TeamCollectReport(TeamReportCallBack onReport);
    void ProgressAnimFinished(std::int32_t total);

    // ----- the level run -----

    void IniFightTemp() { _tempCollectCount = 0; }
    bool AddFightCollectProgress();
    std::int32_t GetFightTempCollect() const { return _tempCollectCount; }
    /// The same count, under the name the level run reads for every collecting event.
    std::int32_t tempCollectCount() const { return _tempCollectCount; }
    /// A won level's items credited (online, open, in a team), saved and reported.
    void AddFightCollectToData();
    /// 1, 2 or 4 items a level gives by its hardness.
    static std::int32_t GetCollectionsReplaceCount();

    ::TeamCollectData& TeamCollectData() { return _teamCollectData; }
    const ::TeamCollectData& TeamCollectData() const { return _teamCollectData; }
    /// The stored configuration (an empty one when none).
    const ::TeamCollectConfig& TeamCollectConfig() const;
    const std::optional<corvane::Modules::RespRaceData>& RankData() const { return _teamCollectData.rankData; }
    const std::optional<::TeamCollectConfig>& HeldBack() const { return _serverConfig; }

    bool WaitLastFetch = true;

    /// "id,count;id,count" summed by id; empty for none or a text that does not read.
    static ItemCountMap ReadRewards(const std::optional<std::string>& text);

private:
    friend class Kestrel::Tools::Singleton<TeamCollectManager>;
    TeamCollectManager() = default;

    ::TeamCollectData _teamCollectData;
    std::int32_t _tempCollectCount = 0;
    std::optional<::TeamCollectConfig> _serverConfig;
};

#pragma once
// The pearl rush: a timed competition in server-made groups of 50. The first level won while the event
// is open signs the player up (score 1, multiplier 2); from then on every won level adds the multiplier
// taken into it and climbs the ladder 1, 2, 4, 6, 10, while every level entered starts at 1 again, so
// only a run of wins keeps it high. Each won level reports the score and the group's rank list comes
// back; once the window is over the player claims the chest of the final rank. This manager owns the save
// record "PearlRushData" and the exchange with the server; the multiplier taken into a level and the
// rank list live in memory only.
//
// Replies follow CompetitionReply's rule: anything but a success envelope changes nothing and calls no
// callback; a sign-up reply without a group is ignored.

#include "events/RaceRecords.h"
#include "events/pearl_rush/PearlRushData.h"

#include "foundation/tools/Singleton.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace PearlRush {

using OnSignUpCallBack = std::function<void(const RespSignUp&)>;
using OnReportCallBack = std::function<void(const corvane::Modules::RespRaceData&)>;

/// The pearl rush's manager.
class PearlRushManager : public Kestrel::Tools::Singleton<PearlRushManager> {
public:
    static constexpr const char* SaveKey = "PearlRushData";
    /// Where an unreadable save record is kept aside.
    static constexpr const char* BadSaveKey = "PearlRushData_bad";
    static constexpr const char* kSignUpPath = "/v2/activity/group";
    static constexpr const char* kReportPath = "/v2/activity/uploadData";
    static constexpr std::int32_t kGroupNum = 50;
    static constexpr std::int32_t kStageId = 100;

    // ----- the manager protocol -----

    /// Load, then the player card from the profile.
    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text: mapped, its rewards parsed, merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    /// Rebuilds Awards from awards.
    static void ParseRankAward(PearlRush::PearlRushConfig& config);
    /// Merges the server copy by activityId; always saves.
    void DataCheck(const PearlRush::PearlRushConfig& server);
    bool IsShowIcon() const;

    // ----- the multiplier and the score -----

    std::int32_t GetMultiple() const { return PlayerDataPearlRush().multiple; }
    void SetEnterGameMultiple() { _enterGameMultiple = PlayerDataPearlRush().multiple; }
    std::int32_t GetEnterGameMultiple() const { return _enterGameMultiple; }
    /// While open: the multiplier to target, notification 161 [isSave, old, target], saved when asked.
    void SetMultiple(std::int32_t targetMultiple, bool isSave);
    /// One ladder step from multiply.
    void MultiplyUp(std::int32_t multiply);
    /// While open: the score plus exp, saved, notification 160 [exp], a report with flag true.
    void AddExp(std::int32_t exp);
    /// A level won: points and a ladder step for a joined player, else the sign-up while entries are open.
    void GameWin();

    // ----- the rank list and the rewards -----

    /// 1-based place of the player in the last list; 0 when not in it.
    std::int32_t GetMyRanking() const;
    const corvane::Modules::RankListItem* GetMyRankingItemData() const;
    void ClearRankListData() { newSailingData.reset(); }
    /// The items of the first reward whose range holds rank; none without one.
    std::optional<std::vector<AwardInfo>> GetAwardsByRank(std::int32_t rank) const;
    /// The raw reward text at a 0-based index; none past the end.
    std::optional<std::string> GetRewardByRank(std::int32_t index) const;
    std::int32_t GetFirstCount() const { return std::min(_pearlRushData.firstCount, 2); }

    // ----- the server exchange -----

    /// The first-win sign-up: score 1 and multiplier 2 saved, then the request.
    void SignUpMy(OnSignUpCallBack action);
    void SignUp(const SignUpPlayerInfo& card, OnSignUpCallBack callback);
    /// Stores the group of a sign-up reply and its rank list; saved.
    void SetRespSignUp(const RespSignUp& reply);
    void Report(const SignUpPlayerInfo& card, bool flag, OnReportCallBack callback);
    void ReportMy(bool flag, OnReportCallBack callback);

    // ----- what the level run and the screens read -----

    bool IsOpen(std::int32_t level) const { return PearlRushConfig().IsOpen(level); }
    bool IsOpenNotForbiddenTime(std::int32_t level) const { return PearlRushConfig().IsOpenNotForbiddenTime(level); }
    bool IsJoin() const { return PlayerDataPearlRush().IsJoin(); }

    PearlRush::PearlRushData& PearlRushData() { return _pearlRushData; }
    const PearlRush::PearlRushData& PearlRushData() const { return _pearlRushData; }
    PearlRush::PearlRushConfig& PearlRushConfig() { return _pearlRushData.pearlRushConfig; }
    const PearlRush::PearlRushConfig& PearlRushConfig() const { return _pearlRushData.pearlRushConfig; }
    PearlRush::PlayerDataPearlRush& PlayerDataPearlRush() { return _pearlRushData.playerDataPearlRush; }
    const PearlRush::PlayerDataPearlRush& PlayerDataPearlRush() const { return _pearlRushData.playerDataPearlRush; }
    /// The last rank list received in this run; none before a reply and after ClearRankListData.
    const std::optional<corvane::Modules::RespRaceData>& NewSailingData() const { return newSailingData; }
    PearlRush::PlayerData& Card() { return playerData; }

    /// A rank list as a report would bring it (the screen walk shows the panel without a server).
    void SetNewSailingData(std::optional<corvane::Modules::RespRaceData> list) { newSailingData = std::move(list); }

    /// Back to the state of a new process (tests: one process runs many starts).
    void ResetForNewRun();

private:
    friend class Kestrel::Tools::Singleton<PearlRushManager>;
    PearlRushManager() = default;

    /// The common fields of a card.
    SignUpPlayerInfo CommonCard();

    PearlRush::PearlRushData _pearlRushData;
    std::optional<corvane::Modules::RespRaceData> newSailingData;
    PearlRush::PlayerData playerData;
    std::int32_t _enterGameMultiple = 1;
};

} // namespace PearlRush

// The level run, the home page and the win strip name the manager without its namespace.
using PearlRush::PearlRushManager;

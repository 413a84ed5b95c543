#pragma once
// The one-to-one race: the game server pairs the player with one opponent for a racing time it fixes at
// the match. While the duel runs every level won scores 10, 5 or 3 points by how often the player entered
// it, and each scored win is reported; every reply brings the opponent's points. After the duel's end a
// complete reply names the winner, who collects the configured reward. This manager owns the save record
// "SoloRace" and the exchange with the server (routes 21 and 22 of the route table); the screens are
// SoloRacePanel, SoloRaceAnimationPanel and SoloRaceButton.
//
// Replies follow CompetitionReply's rule: anything but a success envelope changes nothing and calls no
// callback. A sign-up reply that names an opponent once the player is matched is ignored (a late reply of
// the search would otherwise replace the duel and forget the level being played). A pending coin entry
// never takes more coins than the player holds.

#include "events/solo_race/SoloRaceData.h"

#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace SoloRace {

using Config::SoloRaceConfig;
using Config::Resp::PkUser;
using Config::Resp::RespReportData;
using Config::Resp::RespSoloRaceSignUp;
using Data::PlayerDataSoloRace;
using Data::SoloRaceData;

using SignUpCallBack = std::function<void(const RespSoloRaceSignUp&)>;
using ReportCallBack = std::function<void(const RespReportData&)>;

/// The one-to-one race's manager.
class SoloRaceManage : public HotUpdateAssetsAbstractSingleton<SoloRaceManage> {
public:
    static constexpr const char* SaveKey = "SoloRace";
    /// Where an unreadable save record is kept aside.
    static constexpr const char* BadSaveKey = "SoloRace_bad";
    static constexpr const char* kActivityName = "SoloRace";
    /// Points of a won level by its entries: never marked, first, second, third and later.
    static constexpr std::array<std::int32_t, 4> mScore = {0, 10, 5, 3};

    // ----- the manager protocol -----

    /// Package start-up, Load, the sign-up left half-way by the last run.
    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text: mapped and merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merges the server copy by activityId when it is open; saves.
    void DataCheck(const Config::SoloRaceConfig& server);
    bool IsShowIcon(bool isCheckHotUpdate) const;

    // ----- the duel -----

    /// Matched: a stored reply with an opponent.
    bool IsJoin() const;
    /// Matched and the device clock before racingEndTime.
    bool IsJoinAndNotEnd() const;
    /// While entries are open: a sign-up; a reply with an opponent completes the match.
    void SignUp(SignUpCallBack signUpSuccessCallBack, bool isSign);
    /// While matched: the player's points; a reply listing the opponent updates them.
    void Report(bool flag, ReportCallBack onReportCallBack);
    /// While the duel runs: points added, saved and reported.
    void AddProgress(std::int32_t count);
    /// While the duel runs: the level entered and how often in a row.
    void MarkEnter(std::int32_t level);
    /// Points of a won level.
    std::int32_t Score(std::int32_t level) const;
    /// A new empty player part; IsNewUser and the configuration stay.
    void Clear();
    /// Width of the score bar's blue part for the two totals.
    static float GetProgressNormalization(std::int32_t Ac, std::int32_t Bc);

    /// The winner's reward summed by item id; empty when there is none or it does not read.
    std::vector<std::pair<std::int32_t, std::int32_t>> RewardPairs() const;

    Data::SoloRaceData& SoloRaceData() { return _soloRaceData; }
    const Data::SoloRaceData& SoloRaceData() const { return _soloRaceData; }
    Config::SoloRaceConfig& SoloRaceConfig() { return _soloRaceData.soloRaceConfig; }
    const Config::SoloRaceConfig& SoloRaceConfig() const { return _soloRaceData.soloRaceConfig; }
    Data::PlayerDataSoloRace& PlayerDataSoloRace() { return _soloRaceData.playerDataSoloRace; }
    const Data::PlayerDataSoloRace& PlayerDataSoloRace() const { return _soloRaceData.playerDataSoloRace; }
    const std::optional<Config::Resp::RespReportData>& RespReportData() const { return respReportData; }

private:
    friend class Kestrel::Tools::Singleton<SoloRaceManage>;
    SoloRaceManage() = default;

    /// Completes the match of a reply with an opponent.
    void Match(const RespSoloRaceSignUp& reply);

    Data::SoloRaceData _soloRaceData;
    std::optional<Config::Resp::RespReportData> respReportData;
};

} // namespace SoloRace

// The level run, the home page and the win strip name the manager without its namespace.
using SoloRace::SoloRaceManage;

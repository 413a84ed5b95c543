#pragma once
// The hundred-player race: a local elimination race. After the sign-up every level won clears one stage
// of maxLevelCount; at each stage simulated rivals drop out by a plan drawn at sign-up from the shared
// random source, and a level lost eliminates the player. Those who clear every stage share a pot of
// 10,000 coins. The race sends nothing to the game server. This manager owns the save record
// "Module_HundredRaceData" and the level flag "HundredRace_EnterTurn" (a level that was running when the
// app ended counts as lost at the next start); the screens are HundredRaceButton, HundredRaceApply,
// HundredRaceFindPanel, HundredRacePanel, HundredRaceResultPanel and the badge HundredRaceStatus.
//
// A configuration whose plan cannot be drawn (successCount not "a,b" with 0 <= a < b <= maxPlayerCount,
// fewer than one stage or fewer than 30 racers) is refused and the stored one kept; a stage without a
// plan entry eliminates nobody and a boat stage without an award gives nothing.

#include "events/hundred_race/HundredRaceData.h"

#include "services/UserData.h"
#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RacerSpot {
    float x = 0;
    float y = 0;
};

/// The hundred-player race's manager.
class HundredRaceManager : public HotUpdateAssetsAbstractSingleton<HundredRaceManager> {
public:
    static constexpr const char* SaveKey = "Module_HundredRaceData";
    /// Where an unreadable save record is kept aside.
    static constexpr const char* BadSaveKey = "Module_HundredRaceData_bad";
    static constexpr const char* EnterTurnKey = "HundredRace_EnterTurn";
    static constexpr const char* PackageFolder = "Assets/Modules_Res/Bundles/Modules/HundredRace/";
    /// The pot the finishers share.
    static constexpr std::int32_t kFinalPot = 10000;
    /// Racers the screens need at least (the matchmaking shows 30).
    static constexpr std::int32_t kMinPlayers = 30;
    static constexpr std::int32_t LandCount = 11;
    /// The 11 spots of racers standing on a map point.
    static constexpr std::array<RacerSpot, 11> LandPositions = {
        {{0, 0}, {-29, 8}, {29, 8}, {-50, 17}, {0, 21}, {50, 17}, {-39, 30}, {39, 30}, {-22, 36}, {0, 38}, {22, 36}}};
    /// Per stage the three spots where eliminated racers fall into the water.
    static constexpr std::array<std::array<RacerSpot, 3>, 7> LevelDownPositions = {{
        {{{-62, 86}, {-9, 103}, {54, 108}}},
        {{{-90, 97}, {-29, 129}, {39, 118}}},
        {{{-52, 85}, {53, 95}, {143, 86}}},
        {{{-144, 84}, {-31, 107}, {61, 107}}},
        {{{-82, 101}, {37, 112}, {137, 91}}},
        {{{-127, 61}, {-52, 99}, {44, 108}}},
        {{{-151, 45}, {45, 77}, {122, 36}}},
    }};

    // ----- the manager protocol -----

    /// Package start-up, Load; a level left running by the last run is lost.
    void OnInit() override;
    void Load();
    void Save();
    /// A configuration text: mapped and checked; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merges the server copy by activityId, draws a field for a new record, saves.
    void DataCheck(const ::HundredRaceConfig& serverConfig);
    bool IsShowIcon(bool isCheckHotUpdate) const;

    // ----- the race -----

    bool CheckCanApply() const;
    bool CheckApplyInterval() const;
    /// The sign-up: a new field and plan after an ended race, then Join.
    void Joined();
    /// A level of the armed race starts.
    void EnterTurn();
    std::int32_t IsEnterTurn() const;
    void GameWin();
    void GameLost();
    /// Racing in the open race (the forbidden time ignored).
    bool IsStageFinish() const;
    bool CheckForceLeave() const;
    void LeaveGame(bool withMe);
    ItemCountMap GetLeaveAwards() const;
    void FetchFinalAward();
    /// The result's claim: the share paid and the pot marked taken in one commit; the coins paid.
    std::int32_t ClaimFinalAward();
    /// 10000 / racers (0 without racers).
    std::int32_t FinalShare() const;
    bool CheekJumpToNextLevel() const;
    bool CheekFail() const;
    bool CheekFetchFinalAward() const;

    /// Why a configuration cannot run the race; none when it can.
    static std::optional<std::string> ConfigProblem(const ::HundredRaceConfig& config);
    /// m split into n entries of base, base + 1 or base + 2 (base = m / n), adding up to m.
    static std::vector<std::int32_t> SplitInteger(std::int32_t m, std::int32_t n);
    /// A plan drawn for the configuration: the finishers from successCount, the rest split over the stages.
    static std::vector<std::int32_t> DrawPlan(const ::HundredRaceConfig& config);
    /// The racers eliminated at the end of a stage (0 without a plan entry).
    std::int32_t FailCountOf(std::int32_t stage) const;

    const ::HundredRaceData& HundredRaceData() const { return _hundredRaceData; }
    ::HundredRaceData& MutableData() { return _hundredRaceData; }
    const ::HundredRaceConfig& HundredRaceConfig() const;

    bool NeedPlayAnim = false;
    std::int32_t LastLevel = 0;
    std::int32_t LastPlayerCount = 0;
    std::vector<HundredRacePlayerData> FailedPlayers;

private:
    friend class Kestrel::Tools::Singleton<HundredRaceManager>;
    HundredRaceManager() = default;

    void InitNewData();
    void CreatePlayers();
    void GenerateLevelPlayers();
    void DeleteFailPlayers(std::int32_t count, bool withMe);
    void ReApply();
    bool IsOpen() const;
    bool IsOpenNotForbiddenTime() const;

    ::HundredRaceData _hundredRaceData;
};

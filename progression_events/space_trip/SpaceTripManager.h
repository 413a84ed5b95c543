#pragma once
// SpaceTripManager: the space trip, a local event in which level wins pay space balls by a win
// multiplier (1, 2, 4, 6, 10) and the balls are shot in the pinball panel for space tokens that climb
// a ladder of stages. It keeps the season's configuration and the player's progress in one record,
// saved whole under "SpaceTrip" after every change.

#include "progression_events/space_trip/SpaceTripData.h"

#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

/// What one token award did to the saved progress.
struct SpaceTripAward {
    /// Tokens taken (0 once the season is finished).
    std::int32_t tokens = 0;
    /// Stages completed by it, in order; their rewards are granted.
    std::vector<std::int32_t> completedStages;
};

/// The space trip's manager.
class SpaceTripManager : public HotUpdateAssetsAbstractSingleton<SpaceTripManager> {
public:
    static constexpr const char* SaveKey = "SpaceTrip";
    /// A saved text that did not read is kept here.
    static constexpr const char* BadSaveKey = "SpaceTrip_bad";
    /// Analytics event of a completed stage.
    static constexpr const char* kStageEvent = "SpaceTrip";

    /// The package's base initialisation, then Load.
    void OnInit() override;
    /// Reads the saved record (defaults when there is none or it does not read); saves nothing.
    void Load();
    /// Writes the whole record (once, at the end, inside a preference transaction).
    void Save();
    /// One configuration as JSON: merged by DataCheck; a text that does not read changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merges the server's configuration into the record, then saves.
    void DataCheck(const SpaceTrip::SpaceTripConfig& server);
    /// Whether the trip shows: package ready when asked, a season stored, not finished, and open or
    /// with balls left.
    bool IsShowIcon(bool checkHotUpdate) const;
    /// With sendNotification, posts 168 with the value first; then adds it to the balls and saves.
    void UpdateBallCount(std::int32_t value, bool sendNotification);
    /// Gives the leftover balls up: the season is finished.
    void SetCurrentPeriodsIsGet();
    /// One step up the ladder 1, 2, 4, 6, 10 from multiple; 10 stays (in memory only).
    void MultiplyUp(std::int32_t multiple);
    /// Sets the win multiplier and posts 169 (isSave, previous, target); saves when asked.
    void SetMultiple(std::int32_t target, bool isSave);
    /// Keeps the multiplier at level entry (in memory only).
    void SetEnterGameMultiple() { _enterGameMultiple = PlayerData().multiple; }
    std::int32_t GetEnterGameMultiple() const { return _enterGameMultiple; }
    /// A won level pays the entry multiplier in balls and steps the ladder (while shown).
    void GameWin();

    /// Tokens of a landed shot into the saved progress, and the rewards of every stage they complete,
    /// in one commit; tokens past the last stage are dropped and the season finishes.
    SpaceTripAward AwardTokens(std::int32_t tokens);

    SpaceTrip::SpaceTripData& SpaceTripData() { return _spaceTripData; }
    SpaceTrip::SpaceTripConfig& Config() { return _spaceTripData.SpaceTripConfig(); }
    SpaceTrip::PlayerDataSpaceTrip& PlayerData() { return _spaceTripData.PlayerDataSpaceTrip(); }
    const SpaceTrip::SpaceTripConfig& Config() const { return const_cast<SpaceTripManager*>(this)->Config(); }
    const SpaceTrip::PlayerDataSpaceTrip& PlayerData() const
    {
        return const_cast<SpaceTripManager*>(this)->PlayerData();
    }
    /// The ball count.
    std::int32_t ballCount() const { return PlayerData().ballCount; }

private:
    friend class Kestrel::Tools::Singleton<SpaceTripManager>;
    SpaceTripManager() = default;
    void WriteNow();
    void GrantStage(std::int32_t stage);

    SpaceTrip::SpaceTripData _spaceTripData;
    std::int32_t _enterGameMultiple = 0;
};

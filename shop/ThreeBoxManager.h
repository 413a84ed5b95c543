#pragma once
// The three boxes: every level won while the event is open lights one lamp, and chests open at lamp
// thresholds. A chest is opened once; its rewards and its opened mark are committed together.

#include "services/UserData.h"
#include "shop/ThreeBoxConfig.h"

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

class ThreeBoxManager : public Kestrel::Tools::Singleton<ThreeBoxManager> {
public:
    static constexpr const char* SaveKey = "ThreeBox";
    static constexpr const char* BadSaveKey = "ThreeBox_bad";

    void OnInit() override { Load(); }
    void Load();
    void Save();
    /// A configuration text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    void DataCheck(const ThreeBoxConfig& server);
    /// One lamp for a won level while open.
    void GameWin();
    /// Adds lamps while open, up to the top threshold; lamps past it are lost.
    void AddScore(std::int32_t n);
    /// Lamps still needed for the next chest above the lamps collected; 0 when none is left.
    std::int32_t GetNeedScore() const;
    /// The icon's ring: progress towards the next chest, full while a reached chest waits.
    float GetStageProgress() const;
    bool CanGetReward() const { return mConfig.CanGetReward(); }
    ThreeBoxStatus GetBoxStatus(std::int32_t id) const;
    /// The chest's rewards, counts of a repeated id added.
    ItemCountMap GetBoxAwards(const ThreeBoxData& box) const;
    /// Opens a reached chest: marked, saved and granted in one commit; false (nothing) otherwise.
    bool OpenBox(std::int32_t id);

    ThreeBoxConfig& Config() { return mConfig; }
    const ThreeBoxConfig& Config() const { return mConfig; }

private:
    friend class Kestrel::Tools::Singleton<ThreeBoxManager>;
    ThreeBoxManager() = default;

    ThreeBoxConfig mConfig;
};

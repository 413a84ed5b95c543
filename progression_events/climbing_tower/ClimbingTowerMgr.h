#pragma once
// The climbing tower: every won level climbs one floor, a lost level drops back to the last claimed
// reward floor (the checkpoint). A reward floor's chest is opened in the tower panel; its claim makes
// the floor the new checkpoint. The player joins once through the poster. The tower comes as the remote
// entry "ClimbingTower"; a new activityId starts a new tower. Its screens come from the packaged asset
// set, so the event shows and counts only while that package is ready. The record "ClimbingTowerData"
// is saved at every change.
//
// While a level runs the saved floor is the checkpoint (so a killed level counts as lost); the floor
// held at entry is kept in memory, and the loss warning and the drop read it.

#include "progression_events/climbing_tower/ClimbingTowerData.h"

#include "foundation/tools/StringTools.h"
#include "services/content/HotUpdateAssetsAbstractSingleton.h"

#include <cstdint>
#include <optional>
#include <string>

/// The climbing tower's manager (a package singleton).
class ClimbingTowerMgr : public HotUpdateAssetsAbstractSingleton<ClimbingTowerMgr> {
public:
    static constexpr const char* SaveKey = "ClimbingTowerData";
    static constexpr const char* BadSaveKey = "ClimbingTowerData_bad";
    static constexpr const char* ModulePath = "Assets/Modules_Res/Bundles/Modules/ClimbingTower/";

    using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;

    // ----- lifecycle and configuration -----

    /// Package start-up, the package path, then Load.
    void OnInit() override;
    /// The stored record (the default one when none reads); checks the package while the icon shows.
    void Load();
    void Save();
    /// A configuration text: mapped and merged; a text that does not map changes nothing.
    void RefreshConfig(const std::string& json);
    /// A new activityId starts a new tower (the package checked again); the configuration is replaced.
    void DataCheck(const ClimbingTowerConfig& server);
    /// Floors, claims and the panel's state start again; isJoined stays.
    void Reset();

    /// The record; the default one until one is loaded.
    ClimbingTowerData& Data();
    const ClimbingTowerData& Data() const { return const_cast<ClimbingTowerMgr*>(this)->Data(); }

    // ----- tests of other subsystems -----

    /// Open for the passed level and not complete (with isCheckHotUpdate, also the package ready).
    bool IsShowIcon(bool isCheckHotUpdate) const;
    bool IsJoin() const { return Data().isJoined; }
    /// A chest waits: the icon shows, the player joined and a reached reward floor is unclaimed.
    bool IsStageFinish() const;
    /// The floor is above the checkpoint (during a level, the floor held at entry).
    bool IsLoseProgress() const;
    /// The top floor is reached and claimed.
    bool IsComplete() const;
    bool IsHaveRewardNotReceive() const { return Data().curLevel >= GetNextRewardLv(); }

    // ----- level hooks -----

    /// Keeps the floor held at entry.
    void SetEnterGameMultiple();
    /// The saved floor becomes the checkpoint while the level runs.
    void SetMultiple();
    void GameWin();
    void GameLost();
    /// The floor kept at the latest entry (0 until one).
    std::int32_t GetEnterGameMultiple() const { return _enterGameMultiple; }

    // ----- floors and rewards -----

    std::int32_t GetMaxLevel() const { return Data().config.GetMaxLevel(); }
    /// The checkpoint: the last claimed reward floor (0 when none).
    std::int32_t GetLastRewardLv() const;
    std::int32_t GetNextRewardLv() const;
    std::int32_t GetCurTarget() const;
    std::int32_t GetCurProgress() const;
    std::int32_t GetLastProgress() const { return GetCurProgress() - mTempScore; }
    const ClimbingTowerRewardItem* GetRewardItemByLv(std::int32_t lv) const;
    bool IsHasReward(std::int32_t lv) const { return GetRewardItemByLv(lv) != nullptr; }
    const ClimbingTowerRewardItem* GetCurRewardItem() const { return GetRewardItemByLv(Data().curLevel); }
    bool IsHasCurReward() const { return IsHasReward(Data().curLevel); }
    std::string GetItemRewardByLv(std::int32_t lv) const;
    std::string GetCurItemReward() const { return GetItemRewardByLv(Data().curLevel); }
    std::int32_t GetItemBoxTypeByLv(std::int32_t lv) const;
    std::int32_t GetCurItemBoxType() const { return GetItemBoxTypeByLv(Data().curLevel); }
    std::string GetMaxReward() const { return GetItemRewardByLv(GetMaxLevel()); }
    bool IsRewardClaimedByLv(std::int32_t lv) const;
    bool IsCurRewardClaimed() const { return IsRewardClaimedByLv(Data().curLevel); }
    bool IsCurPassed(std::int32_t lv) const { return Data().curLevel >= lv; }
    bool IsLastPassed(std::int32_t lv) const { return Data().lastLevel >= lv; }
    /// The floor's reward summed by id (empty for a floor without a chest).
    RewardMap GetRewardMapByLv(std::int32_t lv) const;

    // ----- changes (each saves) -----

    void SetJoined();
    void SetFirst();
    bool IsFirst() const { return Data().isFirst; }
    void ReceiveRewardByLv(std::int32_t lv);
    void ReceiveCurReward() { ReceiveRewardByLv(Data().curLevel); }
    void SetLastProgress(std::int32_t progress);
    void AddProgress(std::int32_t value);
    void LoseAllProgress();
    /// The chest claim of a floor: the avatar's floor, the items, the checkpoint and the report, the
    /// store writes in one commit. Returns what was granted; nothing for a floor without a chest or one
    /// already claimed.
    RewardMap ClaimReward(std::int32_t lv);

    // ----- not saved -----

    void AddTempScore(std::int32_t value) { mTempScore += value; }
    std::int32_t GetTempScore() const { return mTempScore; }
    void ClearTempScore() { mTempScore = 0; }
    void SetLoseAni(bool value) { mIsLoseAni = value; }
    bool GetLoseAni() const { return mIsLoseAni; }
    void SetWinAni(bool value) { mIsWinAni = value; }
    bool GetWinAni() const { return mIsWinAni; }

private:
    friend class Kestrel::Tools::Singleton<ClimbingTowerMgr>;
    ClimbingTowerMgr() = default;

    /// The floor the loss rules read: the one held at entry while a level runs.
    std::int32_t FloorReached() const;

    std::optional<ClimbingTowerData> mData;
    std::int32_t _enterGameMultiple = 0;
    /// A level entered and not yet won or lost.
    bool m_InLevel = false;
    std::int32_t mTempScore = 0;
    bool mIsLoseAni = false;
    bool mIsWinAni = false;
};

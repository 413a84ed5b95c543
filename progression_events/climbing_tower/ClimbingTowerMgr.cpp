/*
 * Keeps the player's floor and the claimed chests, and saves the record with each change to it.
 * The last claimed floor is the checkpoint that a loss falls back to. Around a level,
 * SetEnterGameMultiple remembers the floor and SetMultiple lowers the saved one to the checkpoint,
 * so a level that is never finished already counts as lost; GameWin then restores the remembered
 * floor and adds one, while GameLost stays at the checkpoint. A configuration from the server goes
 * through RefreshConfig and DataCheck, which restarts progress when the activity id changes.
 */
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"

#include "events/SavedRecord.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/tools/StringUtil.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <algorithm>

namespace {

constexpr const char* kTag = "ClimbingTower";

} // namespace

// ----- lifecycle and configuration -----

void ClimbingTowerMgr::OnInit()
{
    HotUpdateAssetsAbstractSingleton<ClimbingTowerMgr>::OnInit();
    // Set before Load, which may already call CheckHotUpdateAssetsVersion.
    PackagePath = ModulePath;
    Load();
}

void ClimbingTowerMgr::Load()
{
    // Dropping the old record first means that, with nothing stored, Data() builds a default one.
    mData.reset();
    if (!EncryptSet::GetString(SaveKey, "").empty()) {
        mData = LoadSavedRecord<ClimbingTowerData>(kTag, SaveKey, BadSaveKey);
    }
    // Passing false leaves the package's readiness out of the test; requiring it here would keep
    // the version check from starting while the package is not ready.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(Data().config.version.value_or(""));
    }
}

void ClimbingTowerMgr::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(Data())); }

ClimbingTowerData& ClimbingTowerMgr::Data()
{
    if (!mData) {
        mData.emplace();
    }
    return *mData;
}

void ClimbingTowerMgr::RefreshConfig(const std::string& json)
{
    // Parsed into a separate object, so a text that fails halfway cannot leave the live
    // configuration partly overwritten.
    ClimbingTowerConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[ClimbingTower] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void ClimbingTowerMgr::DataCheck(const ClimbingTowerConfig& server)
{
    ClimbingTowerData& data = Data();
    // The ids are compared before data.config is replaced below. With the same id the floor and
    // claims stay and only the configuration is renewed.
    if (server.activityId != data.config.activityId) {
        Reset();
        HotUpdateIsReady = false;
    }
    data.config = server;
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(data.config.version.value_or(""));
    }
    Save();
}

void ClimbingTowerMgr::Reset()
{
    ClimbingTowerData& data = Data();
    data.curLevel = 0;
    data.claimedList.clear();
    data.lastLevel = 0;
    data.isFirst = true;
    Save();
}

// ----- tests of other subsystems -----

bool ClimbingTowerMgr::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    return Data().config.IsOpen(UserData::PassLevel()) && !IsComplete();
}

bool ClimbingTowerMgr::IsStageFinish() const
{
    if (!IsShowIcon(true) || !IsJoin()) {
        return false;
    }
    return (IsHasCurReward() && !IsCurRewardClaimed()) || IsHaveRewardNotReceive();
}

// During a level curLevel may already be lowered to the checkpoint, so the floor remembered at
// entry is the real one.
std::int32_t ClimbingTowerMgr::FloorReached() const { return m_InLevel ? _enterGameMultiple : Data().curLevel; }

bool ClimbingTowerMgr::IsLoseProgress() const { return FloorReached() > GetLastRewardLv(); }

bool ClimbingTowerMgr::IsComplete() const
{
    const std::int32_t top = GetMaxLevel();
    // Standing on the top floor is not enough, its chest must be claimed too. With a top of 0 both
    // tests hold at once, so such a tower counts as complete and shows no icon.
    return Data().curLevel >= top && GetLastRewardLv() >= top;
}

// ----- level hooks -----

void ClimbingTowerMgr::SetEnterGameMultiple()
{
    // Must run before SetMultiple, which overwrites curLevel with the checkpoint.
    _enterGameMultiple = Data().curLevel;
    m_InLevel = true;
}

void ClimbingTowerMgr::SetMultiple()
{
    Data().curLevel = GetLastRewardLv();
    Save();
}

void ClimbingTowerMgr::GameWin()
{
    if (!IsShowIcon(true) || !IsJoin()) {
        return;
    }
    ClimbingTowerData& data = Data();
    mIsWinAni = true;
    // With floor 7 and checkpoint 5, the entry saved 5; this restores 7 and the increment below
    // makes it 8. FloorReached has to be read while m_InLevel is still set.
    data.curLevel = FloorReached();
    m_InLevel = false;
    // An earlier loss is still flagged, so the avatar's last floor is moved to the one held before
    // this win, and the panel has a single floor to climb.
    if (mIsLoseAni) {
        data.lastLevel = data.curLevel;
        Save();
        mIsLoseAni = false;
    }
    data.curLevel += 1;
    Save();
    mTempScore += 1;
}

void ClimbingTowerMgr::GameLost()
{
    if (!IsShowIcon(true) || !IsJoin()) {
        return;
    }
    ClimbingTowerData& data = Data();
    mIsLoseAni = true;
    if (mIsWinAni) {
        // The drop starts from the floor reached, not from the checkpoint the entry saved.
        data.lastLevel = FloorReached();
        Save();
        mIsWinAni = false;
    }
    m_InLevel = false;
    // Floor 7 with checkpoint 5 falls to 5; with nothing claimed it falls to the ground.
    data.curLevel = GetLastRewardLv();
    Save();
}

// ----- floors and rewards -----

std::int32_t ClimbingTowerMgr::GetLastRewardLv() const
{
    const auto& claimed = Data().claimedList;
    // Takes the newest claim as the highest, which holds as long as chests are claimed from the
    // bottom up.
    return claimed.empty() ? 0 : claimed.back().level;
}

std::int32_t ClimbingTowerMgr::GetNextRewardLv() const
{
    const std::int32_t checkpoint = GetLastRewardLv();
    if (checkpoint == GetMaxLevel()) {
        return GetMaxLevel();
    }
    for (const ClimbingTowerRewardItem& item : Data().config.rewardList) {
        if (item.level > checkpoint) {
            return item.level;
        }
    }
    return 0;
}

// Gives the number of floors between the checkpoint and the next chest, not a floor number, to
// match GetCurProgress. With chests on 5, 10 and 20 and the first claimed, floor 7 is progress 2
// toward 5. A result of 0 means no chest is left.
std::int32_t ClimbingTowerMgr::GetCurTarget() const
{
    const auto& rewards = Data().config.rewardList;
    const auto& claimed = Data().claimedList;
    const bool allClaimed = std::all_of(rewards.begin(), rewards.end(), [&](const ClimbingTowerRewardItem& item) {
        return std::any_of(claimed.begin(), claimed.end(),
                           [&](const ClimbingTowerRewardClaimed& c) { return c.level == item.level; });
    });
    if (rewards.empty() || allClaimed) {
        return 0;
    }
    if (claimed.empty()) {
        return rewards.front().level;
    }
    const std::size_t n = claimed.size();
    // The claims may outnumber the reward floors after a configuration change, and rewards[n]
    // would then be out of range.
    if (n >= rewards.size()) {
        return 0;
    }
    return rewards[n].level - claimed[n - 1].level;
}

std::int32_t ClimbingTowerMgr::GetCurProgress() const { return Data().curLevel - GetLastRewardLv(); }

// The pointer leads into rewardList, so it must not be kept across a configuration change; it is
// null for a floor without a chest.
const ClimbingTowerRewardItem* ClimbingTowerMgr::GetRewardItemByLv(std::int32_t lv) const
{
    const auto& rewards = Data().config.rewardList;
    const auto it = std::find_if(rewards.begin(), rewards.end(),
                                 [lv](const ClimbingTowerRewardItem& item) { return item.level == lv; });
    return it == rewards.end() ? nullptr : &*it;
}

std::string ClimbingTowerMgr::GetItemRewardByLv(std::int32_t lv) const
{
    const ClimbingTowerRewardItem* item = GetRewardItemByLv(lv);
    return item != nullptr ? item->reward : std::string();
}

std::int32_t ClimbingTowerMgr::GetItemBoxTypeByLv(std::int32_t lv) const
{
    const ClimbingTowerRewardItem* item = GetRewardItemByLv(lv);
    return item != nullptr ? item->boxType : 0;
}

bool ClimbingTowerMgr::IsRewardClaimedByLv(std::int32_t lv) const
{
    const auto& claimed = Data().claimedList;
    const auto it = std::find_if(claimed.begin(), claimed.end(),
                                 [lv](const ClimbingTowerRewardClaimed& c) { return c.level == lv; });
    return it != claimed.end() && it->isClaimed;
}

ClimbingTowerMgr::RewardMap ClimbingTowerMgr::GetRewardMapByLv(std::int32_t lv) const
{
    RewardMap map;
    const std::string text = GetItemRewardByLv(lv);
    std::size_t start = 0;
    while (start <= text.size()) {
        // After the last entry find returns npos, which min turns into the text's end, and start
        // then passes the size and ends the loop. The text "1,50;1,10" gives item 1 a count of 60.
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string entry = text.substr(start, end - start);
        if (!entry.empty()) {
            const auto [id, count] = StringUtil::SplitNumbers(entry, ',');
            if (id > 0) {
                map[id] += count;
            }
        }
        start = end + 1;
    }
    return map;
}

// ----- changes -----

void ClimbingTowerMgr::SetJoined()
{
    Data().isJoined = true;
    Save();
}

void ClimbingTowerMgr::SetFirst()
{
    Data().isFirst = false;
    Save();
}

void ClimbingTowerMgr::ReceiveRewardByLv(std::int32_t lv)
{
    bool found = false;
    for (ClimbingTowerRewardClaimed& claimed : Data().claimedList) {
        if (claimed.level == lv) {
            claimed.isClaimed = true;
            found = true;
        }
    }
    if (!found) {
        // Appending keeps the list ascending only for claims made in floor order, and both
        // GetLastRewardLv and GetCurTarget read it by position.
        Data().claimedList.push_back({lv, true});
    }
    Save();
}

void ClimbingTowerMgr::SetLastProgress(std::int32_t progress)
{
    Data().lastLevel = progress;
    Save();
}

void ClimbingTowerMgr::AddProgress(std::int32_t value)
{
    Data().curLevel += value;
    Save();
}

void ClimbingTowerMgr::LoseAllProgress()
{
    Data().curLevel = 0;
    Save();
}

ClimbingTowerMgr::RewardMap ClimbingTowerMgr::ClaimReward(std::int32_t lv)
{
    // Refusing a claimed floor keeps a second call from granting the items again; the empty map
    // tells the caller that nothing was given.
    if (!IsHasReward(lv) || IsRewardClaimedByLv(lv)) {
        engine::Log::Warning("[ClimbingTower] floor " + std::to_string(lv) + " has no chest to claim");
        return {};
    }
    const RewardMap items = GetRewardMapByLv(lv);
    {
        // The avatar's floor, the items and the claim are changed within the lifetime of this
        // object, which ends with the block, before the event is logged.
        engine::PrefsTransaction grant;
        SetLastProgress(lv);
        UserData::AddItemNotBroad(items, false);
        ReceiveRewardByLv(lv);
    }
    EventLogger::Instance().LogEvent("ClimbingTower", std::to_string(lv));
    return items;
}

// The profile's daily sign-in and its level and star chests.
#include "services/UserData.h"

#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "services/SavedRange.h"

#include "engine/core/DateTime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/notify/AppMessenger.h"
#include "home/Enum_MainHome_But.h"
#include "rewards/DailySignPanel.h"
#include "rewards/DialogInfo.h"

#include <algorithm>

namespace {

// Drops the time of day, so two moments compare equal when they fall on the same local calendar
// day: 23:50 and 00:10 twenty minutes later are different days.
engine::DateTime LocalDate(std::int64_t unixSeconds)
{
    return engine::DateTime::FromUnixSeconds(unixSeconds, engine::DateTimeKind::Local).Date();
}

void BroadcastDayLoginButton()
{
    AppMessenger::Instance().Broadcast<Enum_MainHome_But>(static_cast<int>(MessageDefines::MainHome_But_Msg),
                                                          Enum_MainHome_But::Em_ButDayLogin);
}

// A record that has not been loaded counts as holding no ids, so the answer is then false.
template <class Record>
bool Contains(const std::optional<Record>& record, std::int32_t id)
{
    return record && std::find(record->m_RewardedChest.begin(), record->m_RewardedChest.end(), id) !=
                         record->m_RewardedChest.end();
}

// Walks chests in order against a value: the first chest above it is next (previous the one before,
// or itself when first); reached chests not claimed are collected.
template <class Chest, class Threshold, class Claimed>
ChestProgress<Chest> WalkChests(const std::optional<std::vector<Chest>>& chests, std::int32_t value,
                                Threshold threshold, Claimed claimed)
{
    engine::Log::Info("开始关卡进度奖励");
    ChestProgress<Chest> progress;
    if (!chests) {
        return progress;
    }
    // The list must be in ascending threshold order, since the walk stops at the first chest above
    // the value. With thresholds 5, 10 and 20 and value 12, the first two are reached, next is the
    // 20 chest and previous the 10 chest. A threshold equal to the value counts as reached. When
    // every chest is reached, next and previous keep their initial values. The pointers lead into
    // the list, so they hold only while it is unchanged.
    for (std::size_t i = 0; i < chests->size(); ++i) {
        const Chest& chest = (*chests)[i];
        if (threshold(chest) > value) {
            progress.next = &chest;
            progress.previous = i == 0 ? &chest : &(*chests)[i - 1];
            return progress;
        }
        if (!claimed(chest)) {
            progress.unclaimed.push_back(&chest);
        }
    }
    return progress;
}

} // namespace

// ----- sign-in -----

void UserData::InitSign()
{
    InitSignModel(false);
    InitSignData();
    // Once per messenger: a profile loaded again (a new run in the same process) must not answer the
    // dialog queue twice.
    const auto listener = engine::Delegate<void(DialogInfo*)>::Of(&UserData::CheckDailySignDialog);
    AppMessenger::Instance().RemoveListener<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), listener);
    AppMessenger::Instance().AddListener<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), listener);
}

void UserData::InitSignModel(bool)
{
    // The remote text wins. The packaged one is used only when the remote text is empty, not when
    // it fails to parse.
    std::string text = RemoteConfig::GetConfig(RemoteConfigType::DailySign);
    if (text.empty()) {
        text = engine::Resources::LoadText("Configs/DailySign").value_or("");
    }
    // Cleared first, so that missing or malformed text, or times that do not parse, leave no model
    // and IsSignUnlock answers false, instead of an older model staying in force.
    m_SignModel.reset();
    if (!text.empty()) {
        SignModel model;
        std::string error;
        if (!engine::FromJsonText(text, model, &error)) {
            engine::Log::Error("Init List Config From String Error：" + error);
        } else if (!model.lStartTime() || !model.lEndTime()) {
            engine::Log::Warning("InitSignModel: startTime \"" + model.startTime + "\" or endTime \"" + model.endTime +
                                 "\" is not a whole number of seconds; the sign-in stays unavailable");
        } else {
            m_SignModel = std::move(model);
        }
    }
    // Sent after a failed load too, because the sign-in may just have become unavailable.
    BroadcastDayLoginButton();
}

void UserData::InitSignData()
{
    m_SignData = EncryptSet::GetData<SignData>(SignDataKey);
    if (m_SignData->m_nSignedDay < 0) {
        m_SignData->m_nSignedDay = SavedRange::Clamp(SignDataKey, m_SignData->m_nSignedDay, 0, 7);
        EncryptSet::SetData(SignDataKey, *m_SignData);
    }
    // A count of 7 is a finished week and starts over at 0. SignedDay does not wrap the count, so
    // after the seventh sign-in GetSignState still gives 3 for days 1 to 7 until this runs again.
    if (m_SignData->m_nSignedDay > 6) {
        m_SignData->m_nSignedDay = 0;
        EncryptSet::SetData(SignDataKey, *m_SignData);
    }
}

// Reads the stored record afresh rather than returning m_SignData. SetSignData and SignedDay write
// both, which keeps the two equal.
SignData UserData::GetSignData() { return EncryptSet::GetData<SignData>(SignDataKey); }

void UserData::SetSignData(const SignData& data)
{
    m_SignData = data;
    EncryptSet::SetData(SignDataKey, data);
}

bool UserData::IsSignUnlock()
{
    if (!m_SignModel || !m_SignData) {
        return false;
    }
    const std::int64_t server = DateTools::serverTimestamp;
    // InitSignModel keeps a model only when both times parse, so the 0 is just a fallback.
    const std::int64_t start = m_SignModel->lStartTime().value_or(0);
    const std::int64_t end = m_SignModel->lEndTime().value_or(0);
    // Both ends of the window are inclusive. A server time of 0 or less is refused whatever the
    // window says.
    if (server <= 0 || server < start || end < server) {
        return false;
    }
    return PlayLevel() >= m_SignModel->openLevel;
}

bool UserData::IsSignToday()
{
    return m_SignData && LocalDate(DateTools::serverTimestamp) == LocalDate(m_SignData->m_lLastSignDay);
}

bool UserData::bOkToSign() { return IsSignUnlock() && !IsSignToday(); }

// Grants no reward itself: the callback learns whether the sign-in counted, and false means that
// nothing was changed or saved.
void UserData::SignedDay(const std::function<void(bool)>& callback)
{
    if (!bOkToSign()) {
        if (callback) {
            callback(false);
        }
        return;
    }
    // bOkToSign has already established that m_SignData is present. The count and day are saved
    // before the callback runs, so the callback sees the new state: with 2 days signed the count
    // becomes 3, and GetSignState(3) goes from 2 to 3.
    m_SignData->m_nSignedDay += 1;
    m_SignData->m_lLastSignDay = DateTools::serverTimestamp;
    EncryptSet::SetData(SignDataKey, *m_SignData);
    if (callback) {
        callback(true);
    }
    BroadcastDayLoginButton();
}

// Gives 3 for a day already signed, 2 for the day that can be signed now and 1 for the rest. With
// 2 days signed, days 1 and 2 give 3, day 3 gives 2 while bOkToSign holds and 1 otherwise, and day
// 4 gives 1.
std::int32_t UserData::GetSignState(std::int32_t day)
{
    const std::int32_t signedDays = m_SignData ? m_SignData->m_nSignedDay : 0;
    if (day < signedDays + 1) {
        return 3;
    }
    if (day == signedDays + 1 && bOkToSign()) {
        return 2;
    }
    return 1;
}

// Days count from 1, so day 1 reads entry 0, and a day outside the list gives null. The pointer
// leads into m_SignModel and must not be kept across another InitSignModel.
const SignRewardModel* UserData::GetSignRewardByDay(std::int32_t day)
{
    if (!m_SignModel || day < 1 || static_cast<std::size_t>(day) > m_SignModel->rewardList.size()) {
        return nullptr;
    }
    return &m_SignModel->rewardList[static_cast<std::size_t>(day - 1)];
}

void UserData::CheckDailySignDialog(DialogInfo* info)
{
    if (info == nullptr || info->Type != DialogType::DailySign) {
        return;
    }
    // Marked on both paths below. When there is nothing to sign, NextDialog is broadcast in place
    // of showing the panel.
    info->MarkChecked();
    if (!bOkToSign()) {
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
        return;
    }
    info->WaitShow();
    DailySignPanel::ShowView(true);
}

// ----- chests -----

void UserData::LoadLevelChestData() { m_LevelChestData = EncryptSet::GetData<::LevelChestRewardData>(LevelChestData); }

// Writes nothing before a load, so the stored claims are not replaced by an empty record.
void UserData::SaveLevelChestData()
{
    if (m_LevelChestData) {
        EncryptSet::SetData(LevelChestData, *m_LevelChestData);
    }
}

void UserData::SaveRewardedLevelChest(const LevelChestModel* chest)
{
    if (chest == nullptr) {
        return;
    }
    // The stored claims must be in memory before the new id is added, or the save below would drop
    // them.
    if (!m_LevelChestData) {
        LoadLevelChestData();
    }
    if (Contains(m_LevelChestData, chest->Chest_Id)) {
        return;
    }
    m_LevelChestData->m_RewardedChest.push_back(chest->Chest_Id);
    SaveLevelChestData();
}

// A null chest or an unloaded record counts as rewarded, so GetLevelChestProgress lists nothing as
// unclaimed until the claims are known.
bool UserData::bIsLevelChestModelRewarded(const LevelChestModel* chest)
{
    return chest == nullptr || !m_LevelChestData || Contains(m_LevelChestData, chest->Chest_Id);
}

ChestProgress<LevelChestModel> UserData::GetLevelChestProgress()
{
    return WalkChests<LevelChestModel>(
        ModelManager::LevelChestList, PassLevel(), [](const LevelChestModel& c) { return c.Level_Id; },
        [](const LevelChestModel& c) { return bIsLevelChestModelRewarded(&c); });
}

void UserData::LoadStarChestData() { m_StarChestData = EncryptSet::GetData<::StarChestRewardData>(StarChestData); }

void UserData::SaveStarChestData()
{
    if (m_StarChestData) {
        EncryptSet::SetData(StarChestData, *m_StarChestData);
    }
}

// Loads the record if needed, adds the id once and saves at once; claiming the same chest again
// changes nothing.
void UserData::SaveRewardedStarChest(const StarChestModel* chest)
{
    if (chest == nullptr) {
        return;
    }
    if (!m_StarChestData) {
        LoadStarChestData();
    }
    if (Contains(m_StarChestData, chest->Id)) {
        return;
    }
    m_StarChestData->m_RewardedChest.push_back(chest->Id);
    SaveStarChestData();
}

bool UserData::bIsStarChestModelRewarded(const StarChestModel* chest)
{
    return chest == nullptr || !m_StarChestData || Contains(m_StarChestData, chest->Id);
}

// The star total is compared with each chest's CostNum. As with level chests, unclaimed stays
// empty until the claim record is loaded.
ChestProgress<StarChestModel> UserData::GetStarChestProgress(std::int32_t stars)
{
    return WalkChests<StarChestModel>(
        ModelManager::StarChestModel, stars, [](const StarChestModel& c) { return c.CostNum; },
        [](const StarChestModel& c) { return bIsStarChestModelRewarded(&c); });
}

std::int32_t UserData::AchievmentCanGetNum()
{
    return static_cast<std::int32_t>(GetStarChestProgress(GetStarHave()).unclaimed.size());
}

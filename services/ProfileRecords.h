#pragma once
// Records the profile keeps as JSON under its EncryptSet keys: the discount gift's window, the rate-us
// answer, the sign-in progress and configuration, the claimed chests and the player's settings.

#include "rewards/ItemProp.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The discount gift's time window ("DiscountGiftDic").
struct DiscountGiftLocData {
    /// 1 once bought.
    std::int32_t Buy = 0;
    /// Unix seconds; 0 means no window yet.
    std::int64_t BeginTime = 0;
    std::int64_t EndTime = 0;

    /// Writes the record under "DiscountGiftDic".
    void Save() const;
};

template <class A>
void JsonFields(A& a, DiscountGiftLocData& r)
{
    a("Buy", r.Buy)("BeginTime", r.BeginTime)("EndTime", r.EndTime);
}

/// The rate-us answer ("VoteData").
struct VoteData {
    bool m_bVoted = false;
};

template <class A>
void JsonFields(A& a, VoteData& r)
{
    a("m_bVoted", r.m_bVoted);
}

/// Sign-in progress ("SignData").
struct SignData {
    /// Days signed in the current cycle.
    std::int32_t m_nSignedDay = 0;
    /// Server unix seconds of the last sign-in.
    std::int64_t m_lLastSignDay = 0;
};

template <class A>
void JsonFields(A& a, SignData& r)
{
    a("m_nSignedDay", r.m_nSignedDay)("m_lLastSignDay", r.m_lLastSignDay);
}

/// One day of the sign-in calendar.
struct SignRewardModel {
    std::vector<ItemProp> itemGroup;
};

template <class A>
void JsonFields(A& a, SignRewardModel& r)
{
    a("itemGroup", r.itemGroup);
}

/// The sign-in configuration (remote "DailySign" or "Configs/DailySign").
struct SignModel {
    /// Unix seconds as decimal text.
    std::string startTime;
    std::string endTime;
    std::int32_t openLevel = 0;
    std::vector<SignRewardModel> rewardList;

    /// The two times as 64-bit integers; nothing when the text is not an integer.
    std::optional<std::int64_t> lStartTime() const;
    std::optional<std::int64_t> lEndTime() const;
};

template <class A>
void JsonFields(A& a, SignModel& r)
{
    a("startTime", r.startTime)("endTime", r.endTime)("openLevel", r.openLevel)("rewardList", r.rewardList);
}

/// Claimed level chests ("LevelChestData").
struct LevelChestRewardData {
    std::vector<std::int32_t> m_RewardedChest;
};

template <class A>
void JsonFields(A& a, LevelChestRewardData& r)
{
    a("m_RewardedChest", r.m_RewardedChest);
}

/// Claimed star chests ("StarChestData").
struct StarChestRewardData {
    std::vector<std::int32_t> m_RewardedChest;
};

template <class A>
void JsonFields(A& a, StarChestRewardData& r)
{
    a("m_RewardedChest", r.m_RewardedChest);
}

/// A new avatar id: uniformly 0 to 14.
std::int32_t RandomFreeHeadId();

/// The player's visible identity ("SettingData").
struct SettingData {
    std::int32_t HeadId = RandomFreeHeadId();
    std::int32_t BadgeId = 0;
    std::string UserName = "Player";
};

template <class A>
void JsonFields(A& a, SettingData& r)
{
    a("HeadId", r.HeadId)("BadgeId", r.BadgeId)("UserName", r.UserName);
}

#pragma once
// Records of the collect task (remote "TopCollectTask" or "Configs/TaskModel") and of the free-coin
// event ("Configs/ActivityModel"), loaded by their features.

#include "engine/json/JsonRecord.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// One step of the collect task.
struct TaskModel {
    std::int32_t ID = 0;
    /// Amount to collect.
    std::int32_t nTargetNum = 0;
    /// "id:count#id:count".
    std::string Reward;
    /// Name of the box icon, set by GetBoxSprite.
    std::string Box;

    /// Number of reward entries.
    std::int32_t RewardLength() const;
    /// The box icon by the number of reward entries: under 2 none (Box empty), 2 "icon_box1", 3
    /// "icon_box2", 4 or more "icon_box3", from the atlas "GroupRank" (not cached).
    std::shared_ptr<const engine::Sprite> GetBoxSprite();
    /// The first reward entry as (id, count); invalid numbers read as 0.
    std::pair<std::int32_t, std::int32_t> GetFirstReward() const;
    /// Grants every reward entry through the profile.
    void GiveReward() const;
};

template <class A>
void JsonFields(A& a, TaskModel& r)
{
    a("ID", r.ID)("nTargetNum", r.nTargetNum)("Reward", r.Reward)("Box", r.Box);
}

/// The collect task's configuration.
struct TaskModelJson {
    std::int32_t nTaskID = 0;
    std::string Title;
    std::string Desc;
    std::string Icon;
    /// Unix seconds, compared with the device clock.
    std::int32_t StartTime = 0;
    std::int32_t EndTime = 0;
    std::string BallonPrefab;
    std::int32_t TaskOpenLevel = 0;
    /// Two halves joined by ":", each an integer or a range "a-b".
    std::string LevelCreateGap;
    /// An integer or a range "a-b".
    std::string LevelCreateFactor;
    std::vector<TaskModel> listTaskModel;

    /// Each half of LevelCreateGap, fixed or drawn from its range (0 when invalid).
    std::pair<std::int32_t, std::int32_t> GetShowAndHideGap() const;
    /// LevelCreateFactor, fixed or drawn from its range (0 when invalid).
    std::int32_t GetCreateFactor() const;
};

template <class A>
void JsonFields(A& a, TaskModelJson& r)
{
    a("nTaskID", r.nTaskID)("Title", r.Title)("Desc", r.Desc)("Icon", r.Icon)("StartTime", r.StartTime);
    a("EndTime", r.EndTime)("BallonPrefab", r.BallonPrefab)("TaskOpenLevel", r.TaskOpenLevel);
    a("LevelCreateGap", r.LevelCreateGap)("LevelCreateFactor", r.LevelCreateFactor)("listTaskModel", r.listTaskModel);
}

/// One floor of the free-coin ladder.
struct ActFreeCoinInfoModel {
    /// Coins of the floor.
    std::int32_t Num = 0;
    /// 0 claimed free, 1 claimed by watching an advert.
    std::int32_t GetWay = 0;
};

template <class A>
void JsonFields(A& a, ActFreeCoinInfoModel& r)
{
    a("Num", r.Num)("GetWay", r.GetWay);
}

/// The free-coin event's configuration.
struct ActFreeCoinModel {
    std::int32_t ActId = 0;
    std::string ActName;
    /// "a-b": the event opens at play level a.
    std::string OpenLevel;
    std::int32_t StartTime = 0;
    std::int32_t EndTime = 0;
    bool LoginAutoOpen = false;
    bool BackToHomeAutoOpen = false;
    std::vector<ActFreeCoinInfoModel> ActInfos;
};

template <class A>
void JsonFields(A& a, ActFreeCoinModel& r)
{
    a("ActId", r.ActId)("ActName", r.ActName)("OpenLevel", r.OpenLevel)("StartTime", r.StartTime);
    a("EndTime", r.EndTime)("LoginAutoOpen", r.LoginAutoOpen)("BackToHomeAutoOpen", r.BackToHomeAutoOpen);
    a("ActInfos", r.ActInfos);
}

#pragma once
// The saved progress of one collect task: the current step, what is counted into it and the pool of
// items gathered in levels but not yet counted.

#include "services/TaskModels.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Progress of the collect task, saved under "TaskDetail_{task id}".
class TaskData {
public:
    /// Index of the current step; negative or past the last step: all done.
    std::int32_t m_nTaskIndex = 0;
    /// Items counted into the current step.
    std::int32_t m_nCollectNum = 0;
    /// Items gathered in levels, not yet counted into steps.
    std::int32_t m_nFightCollectNum = 0;
    /// Items gathered in the level being played (not saved).
    std::int32_t m_nTempFightCollect = 0;
    /// The current step, or null.
    const TaskModel* m_GoingTask = nullptr;

    /// Reads the record saved under key ("0#0#0" when missing).
    explicit TaskData(std::string key);

    void AddTempWin(std::int32_t n) { m_nTempFightCollect += n; }
    void InitFightTemp() { m_nTempFightCollect = 0; }
    /// Moves the level's items into the pool and saves.
    void AddFightCollectToData();
    /// Adds n to the pool and saves.
    void AddFightCollect(std::int32_t n);
    void Save() const;
    /// "index#collect#pool"; a part that is not a number reads as 0.
    void InitFromString(std::string_view text);
    std::string GetString() const;

private:
    std::string m_Key;
};

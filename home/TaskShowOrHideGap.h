#pragma once
// The level cycle of the collect task's counter: the first `show` calls of a cycle answer true, the
// next `hide` false, each cycle's lengths drawn from the task's configuration.

#include <cstdint>
#include <string>
#include <string_view>

struct TaskModelJson;

/// The saved level cycle of one task, under "TaskShowOrHideGap_{task id}" as "show#hide#total".
class TaskShowOrHideGap {
public:
    std::int32_t show = 0;
    std::int32_t hide = 0;
    std::int32_t total = 0;

    TaskShowOrHideGap(std::string key, const TaskModelJson& model);

    /// Counts one level and answers whether it falls in the cycle's shown part.
    bool bLevelShowOrHideGap();

private:
    void Draw();
    void Save() const;

    std::string m_Key;
    const TaskModelJson& m_Model;
};

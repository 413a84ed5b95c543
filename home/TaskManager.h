#pragma once
// The top collect task. This header holds what the game-server client calls: rebuilding the task
// from a task configuration text. Until the task itself is built, the last text is kept.

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Scene-object singleton of the collect task.
class TaskManager : public Kestrel::Tools::MonoSingleton<TaskManager> {
public:
    /// Rebuilds the task from the configuration's JSON text; logs where the text came from.
    void InitTaskFromServer(std::string_view task, bool bFromServer);
    /// Sets the task up from the stored remote configuration or the shipped one; nothing until the task
    /// itself is built.
    void InitTaskFromLocal() {}
    /// Collect-task items gathered in the current level (0 while no task runs).
    /// The sprite name of the current task's icon (in the atlas "ImgAtlas").
    std::string TaskIcon() const { return {}; }
    std::int32_t GetFightTempCollect() const { return 0; }

    /// The last configuration text taken, and whether it came from the server.
    const std::string& TaskConfigText() const { return m_TaskConfigText; }
    bool IsFromServer() const { return m_IsFromServer; }

private:
    std::string m_TaskConfigText;
    bool m_IsFromServer = false;
};

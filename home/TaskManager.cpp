#include "home/TaskManager.h"

#include "engine/log/Log.h"

void TaskManager::InitTaskFromServer(std::string_view task, bool bFromServer)
{
    engine::Log::Info(bFromServer ? "TaskManager: collect task from the server" : "TaskManager: collect task local");
    m_TaskConfigText = std::string(task);
    m_IsFromServer = bFromServer;
}

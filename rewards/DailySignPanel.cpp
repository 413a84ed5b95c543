#include "rewards/DailySignPanel.h"

#include "engine/log/Log.h"

void DailySignPanel::ShowView(bool fromQueue)
{
    ++s_ShowCount;
    engine::Log::Info(std::string("DailySignPanel: asked to open") + (fromQueue ? " from the dialog queue" : ""));
}

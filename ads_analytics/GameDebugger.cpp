/*
 * Routes developer messages to the engine log behind one debug flag: LogWarning and LogError go
 * through LogOut and so share its check, while LogDebug calls the log directly and skips it.
 */
#include "ads_analytics/GameDebugger.h"

#include "engine/log/Log.h"

void GameDebugger::LogOut(std::string_view message, ENUM_GAME_DEBUGGER_MODEL level)
{
    if (!s_IsDebug) {
        return;
    }
    switch (level) {
    case ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_LOG: engine::Log::Info(message); break;
    case ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_WARNNING: engine::Log::Warning(message); break;
    case ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_ERROR: engine::Log::Error(message); break;
    }
}

void GameDebugger::LogDebug(std::string_view message) { engine::Log::Info(message); }

void GameDebugger::LogWarning(std::string_view message)
{
    LogOut(message, ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_WARNNING);
}

void GameDebugger::LogError(std::string_view message) { LogOut(message, ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_ERROR); }

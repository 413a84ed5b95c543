/*
 * Builds coloured, plain and file log lines, each dropped while the shared IsLog switch is off.
 * Coloured and plain lines end in Write, which hands them to the engine's info log; file lines go
 * to the path DebugFile picks.
 */
#include "ads_analytics/mediation/Debugger.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/log/Log.h"

#include <fstream>

namespace corvane::Mediation {

void Debugger::Write(const std::string& line) { engine::Log::Info(line); }

void Debugger::LogColor(std::string_view color, std::string_view message)
{
    if (IsLog) {
        Write(engine::Format("<color={0}>{1}</color>", color, message));
    }
}

void Debugger::Log(std::string_view message)
{
    if (IsLog) {
        Write("qvqv   " + std::string(message));
    }
}

std::string Debugger::DebugFile()
{
    const engine::Application* app = engine::Application::Instance();
    return app != nullptr ? (app->DataDir() / "game2.log").string() : std::string("game2.log");
}

void Debugger::LogToFile(std::string_view tag, std::string_view message)
{
    if (!IsLog) {
        return;
    }
    // Append mode keeps the earlier lines, and the stream closes when the function returns.
    std::ofstream file(DebugFile(), std::ios::app);
    file << engine::Format("Time : {0} tag:{1}   msg:{2}  ", engine::Clock::UtcNow().ToString(), tag, message) << '\n';
}

} // namespace corvane::Mediation

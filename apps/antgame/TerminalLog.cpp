/*
 * Turns off the log's own copy on standard error, so that no line shows twice, and adds a listener
 * that writes "[level] text" there, stripping markup only from messages that contain a '<'.
 */
#include "apps/antgame/TerminalLog.h"

#include "engine/log/Log.h"
#include "engine/render/Font/RichText.h"

#include <cstdio>
#include <string>

void ShowPlainLogOnTerminal()
{
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddListener([](engine::LogLevel level, std::string_view message) {
        std::string text =
            message.find('<') == std::string_view::npos ? std::string(message) : engine::RichText::Strip(message);
        const std::string_view name = engine::LogLevelName(level);
        const std::string line = "[" + std::string(name) + "] " + text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    });
}

#pragma once
// The mediation layer's own coloured log and file log, off unless a caller sets IsLog. Nothing in the
// game calls it yet.

#include "engine/text/Format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::Mediation {

class Debugger {
public:
    Debugger() = delete;

    static inline bool IsLog = false;
    static inline bool IsShowGUI = false;
    static constexpr const char* RED = "#FF0000";
    static constexpr const char* TEST_COLOR = "#00FF00";
    static constexpr const char* WARNING_COLOR = "#FEC20A";
    static inline std::int32_t _nDumpCount = 0;

    /// "<color={0}>{1}</color>".
    static void LogColor(std::string_view color, std::string_view message);
    static void LogError(std::string_view message) { LogColor(RED, message); }
    static void LogTest(std::string_view message) { LogColor(TEST_COLOR, message); }
    static void LogWarning(std::string_view message) { LogColor(WARNING_COLOR, message); }
    /// The coloured line built from the format, then filled with the arguments.
    template <class... Args>
    static void LogFormatColor(std::string_view color, std::string_view format, const Args&... args)
    {
        if (IsLog) {
            Write(engine::Format(engine::Format("<color={0}>{1}</color>", color, format), args...));
        }
    }
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args)
    {
        if (IsLog) {
            Write(engine::Format(format, args...));
        }
    }
    /// "qvqv   " and the message.
    static void Log(std::string_view message);
    /// Appends "Time : {0} tag:{1}   msg:{2}  " to DebugFile().
    static void LogToFile(std::string_view tag, std::string_view message);
    /// The data folder's "game2.log".
    static std::string DebugFile();

private:
    static void Write(const std::string& line);
};

} // namespace corvane::Mediation

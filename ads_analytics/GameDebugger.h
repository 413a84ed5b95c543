#pragma once
// Developer log lines that are written only while debug logging is on.

#include <cstdint>
#include <string_view>

/// Levels of GameDebugger::LogOut.
enum class ENUM_GAME_DEBUGGER_MODEL : std::int32_t {
    EM_DEBUGGER_LOG = 0,
    EM_DEBUGGER_WARNNING = 1,
    EM_DEBUGGER_ERROR = 2
};

/// Debug logging gated by the game service's debug flag.
class GameDebugger {
public:
    GameDebugger() = delete;

    /// Writes message as a line, a warning or an error by level, only while debug logging is on; any
    /// other level writes nothing.
    static void LogOut(std::string_view message, ENUM_GAME_DEBUGGER_MODEL level);
    /// Always writes the message as a line.
    static void LogDebug(std::string_view message);
    /// A warning, only while debug logging is on.
    static void LogWarning(std::string_view message);
    /// An error, only while debug logging is on.
    static void LogError(std::string_view message);
    /// The game service's debug flag, which it sets from its configuration; off until then.
    static bool IsDebug() { return s_IsDebug; }
    static void SetDebug(bool isDebug) { s_IsDebug = isDebug; }

private:
    static inline bool s_IsDebug = false;
};

#pragma once
// The one program log: info, warning and error lines to standard error, and to a file when asked.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// Returns "Info", "Warning" or "Error".
std::string_view LogLevelName(LogLevel level);

namespace Log {

/// Writes an informational line.
void Info(std::string_view message);
/// Writes a warning line.
void Warning(std::string_view message);
/// Writes an error line.
void Error(std::string_view message);
/// Writes a line at the given level; safe from any thread.
void Write(LogLevel level, std::string_view message);

/// Also appends every line to the file at path (created with its folders); false when it cannot be opened.
bool OpenFile(const std::filesystem::path& path);
/// Stops writing to the log file.
void CloseFile();
/// Turns the standard-error copy on or off (tests that expect noisy warnings turn it off).
void SetStderrEnabled(bool enabled);
/// Whether lines go to standard error.
bool IsStderrEnabled();

/// Receives every line after it is written; see ScopedLogCapture for the usual use.
using Listener = std::function<void(LogLevel, std::string_view)>;
/// Adds a listener; returns an id for RemoveListener.
std::uint64_t AddListener(Listener listener);
/// Removes a listener added by AddListener.
void RemoveListener(std::uint64_t id);

} // namespace Log

} // namespace engine

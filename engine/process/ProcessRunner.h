#pragma once
// Runs a command-line program to its end: an argument vector (never a shell, never one command text),
// a working folder, standard output and standard error read while it runs, and a time-out counted from
// the start that covers the reading too. When the time-out passes the program and everything it
// started (its process group) are killed. The calling thread blocks until the run is over. Linux.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// What to run.
struct ProcessStartInfo {
    /// A path, or a name looked up in PATH.
    std::string program;
    /// The arguments after the program name, each passed as it is.
    std::vector<std::string> arguments;
    /// The folder the program runs in; the caller's own when empty.
    std::filesystem::path workingDirectory;
    /// From the start until the program is killed.
    std::chrono::milliseconds timeout{30000};
};

/// How a run ended.
struct ProcessResult {
    /// False when the program could not be started (startError says why).
    bool started = false;
    std::string startError;
    /// The time-out passed and the program was killed.
    bool timedOut = false;
    /// The exit code; 128 + the signal number when a signal ended it; -1 when not started.
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;

    /// Started, finished in time, exit code 0.
    bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

/// Runs the program as described and waits for it.
ProcessResult RunProcess(const ProcessStartInfo& info);

} // namespace engine

#include "engine/process/ProcessRunner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Both ends of a pipe, closed when the object goes.
struct Pipe {
    int read = -1;
    int write = -1;
    bool Open()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        read = fds[0];
        write = fds[1];
        return true;
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (read >= 0) {
            ::close(read);
            read = -1;
        }
    }
    void CloseWrite()
    {
        if (write >= 0) {
            ::close(write);
            write = -1;
        }
    }
};

std::string ErrorText(int error) { return std::strerror(error); }

// The exit code of a wait status.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Reads what is there; false at end of file or on an error.
bool Drain(int fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        return false;
    }
}

// Starts the program in a process group of its own, its input from /dev/null and its output into the
// pipes' write ends; 0 with pid set, or the error number.
int Spawn(const ProcessStartInfo& info, const Pipe& out, const Pipe& err, pid_t& pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    const std::string folder = info.workingDirectory.string();
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that a time-out ends what it started as well.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> argvText;
    argvText.reserve(info.arguments.size() + 1);
    argvText.push_back(info.program);
    argvText.insert(argvText.end(), info.arguments.begin(), info.arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argvText) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const int spawned = ::posix_spawnp(&pid, info.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return spawned;
}

// Reads both pipes until the program exits, the deadline passes (the group is killed) or the pipes
// cannot be watched (the same); the wait status.
int ReadUntilExit(pid_t pid, Pipe& out, Pipe& err, Clock::time_point deadline, ProcessResult& result)
{
    ::fcntl(out.read, F_SETFL, ::fcntl(out.read, F_GETFL) | O_NONBLOCK);
    ::fcntl(err.read, F_SETFL, ::fcntl(err.read, F_GETFL) | O_NONBLOCK);
    bool exited = false;
    int status = 0;
    for (;;) {
        if (!exited) {
            const pid_t waited = ::waitpid(pid, &status, WNOHANG);
            exited = waited == pid;
        }
        if (exited) {
            // What it wrote before it ended; a child it left behind may keep the pipes open, so
            // nothing more is waited for.
            if (out.read >= 0) {
                Drain(out.read, result.standardOutput);
            }
            if (err.read >= 0) {
                Drain(err.read, result.standardError);
            }
            return status;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.timedOut = true;
            return status;
        }
        // Rounded up, so that the last wait reaches the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd fds[2];
        nfds_t count = 0;
        for (const int fd : {out.read, err.read}) {
            if (fd >= 0) {
                fds[count++] = pollfd{fd, POLLIN, 0};
            }
        }
        // With both pipes at end of file only the exit is left to wait for: check it every few ms.
        const int wait = static_cast<int>(std::min<long long>(left.count(), count == 0 ? 5 : 50));
        const int ready = count == 0 ? (::usleep(static_cast<useconds_t>(wait) * 1000), 0) : ::poll(fds, count, wait);
        if (ready < 0 && errno != EINTR) {
            // The pipes cannot be watched: end the run rather than wait blind.
            const int pollError = errno;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.standardError += "\n(the run was ended: cannot watch its output: " + ErrorText(pollError) + ")";
            return status;
        }
        for (nfds_t i = 0; i < count && ready > 0; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            Pipe& pipe = fds[i].fd == out.read ? out : err;
            std::string& into = fds[i].fd == out.read ? result.standardOutput : result.standardError;
            if (!Drain(pipe.read, into)) {
                pipe.CloseRead();
            }
        }
    }
}

} // namespace

ProcessResult RunProcess(const ProcessStartInfo& info)
{
    ProcessResult result;
    const Clock::time_point deadline = Clock::now() + info.timeout;
    if (info.program.empty()) {
        result.startError = "no program given";
        return result;
    }
    Pipe out;
    Pipe err;
    if (!out.Open() || !err.Open()) {
        result.startError = "cannot make a pipe: " + ErrorText(errno);
        return result;
    }
    pid_t pid = -1;
    const int spawned = Spawn(info, out, err, pid);
    out.CloseWrite();
    err.CloseWrite();
    if (spawned != 0) {
        result.startError = "cannot start " + info.program + ": " + ErrorText(spawned);
        return result;
    }
    result.started = true;
    result.exitCode = ExitCodeOf(ReadUntilExit(pid, out, err, deadline, result));
    return result;
}

} // namespace engine

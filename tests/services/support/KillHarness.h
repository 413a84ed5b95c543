#pragma once
// Kills a scripted session at every commit of the preference store and checks what the next start
// sees. The session runs in a child process from the same seed each time; the store ends the child
// just before its k-th commit (as a kill between two commits would). The parent then reads the store
// the child left, starts the profile again on it and checks the flow's invariant. k runs from 1 until
// a session ends without being killed, so every commit of the session is a kill point.

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace services_test {

class KillHarness {
public:
    enum class Outcome { Killed, Finished, Failed };

    /// reboot loads the profile (and whatever the flow reads) again from the open store, as a start does.
    explicit KillHarness(std::function<void()> reboot) : m_Reboot(std::move(reboot)) {}

    /// Keeps the store as it is now as the seed of every run.
    void Seed()
    {
        m_File = engine::PlayerPrefs::File();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::copy_file(m_File, Copy(), std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
        engine::PlayerPrefs::Open(m_File);
    }

    /// From the seed, runs script in a child killed before its k-th commit (0: never); the parent then
    /// holds the store the child left and has rebooted on it. script returns false when a step it
    /// expected did not happen.
    Outcome Run(std::uint64_t k, const std::function<bool()>& script)
    {
        Restore();
        m_Reboot();
        engine::PlayerPrefs::Close();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(kChildSeconds); // a session that hangs fails instead of stopping the suite
            engine::Log::SetStderrEnabled(false);
            if (!engine::PlayerPrefs::Open(m_File)) {
                ::_exit(3);
            }
            if (k != 0) {
                engine::PlayerPrefs::KillBeforeCommit(engine::PlayerPrefs::CommitCount() + k);
            }
            const bool ok = script();
            ::_exit(ok ? 0 : 4);
        }
        int status = 0;
        const bool waited = child > 0 && ::waitpid(child, &status, 0) == child;
        engine::PlayerPrefs::Open(m_File);
        m_Reboot();
        if (waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            return Outcome::Killed;
        }
        if (waited && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return Outcome::Finished;
        }
        return Outcome::Failed;
    }

    /// Kills the session at commit 1, 2, ... and once lets it finish; check runs after each run on
    /// the rebooted profile (its argument: the kill point, 0 for the finished run). How many kill
    /// points the session has, or -1 when a run failed or the session never finished.
    int AtEveryCommit(const std::function<bool()>& script, const std::function<void(std::uint64_t)>& check,
                      std::uint64_t maxCommits = 400)
    {
        for (std::uint64_t k = 1; k <= maxCommits; ++k) {
            const Outcome outcome = Run(k, script);
            if (outcome == Outcome::Failed) {
                ADD_FAILURE() << "the session failed (not by the kill) with the kill at commit " << k;
                return -1;
            }
            if (outcome == Outcome::Finished) {
                check(0);
                Restore();
                m_Reboot();
                return static_cast<int>(k - 1);
            }
            check(k);
        }
        ADD_FAILURE() << "the session made more than " << maxCommits << " commits";
        return -1;
    }

private:
    static constexpr unsigned kChildSeconds = 120;

    std::filesystem::path Copy() const
    {
        std::filesystem::path copy = m_File;
        copy += ".seed";
        return copy;
    }

    // The store back to the seed, opened.
    void Restore()
    {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        for (const char* extra : {"-wal", "-shm"}) {
            std::filesystem::path side = m_File;
            side += extra;
            std::filesystem::remove(side, ec);
        }
        std::filesystem::copy_file(Copy(), m_File, std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
        engine::PlayerPrefs::Open(m_File);
    }

    std::function<void()> m_Reboot;
    std::filesystem::path m_File;
};

} // namespace services_test

// The process runner: arguments passed as they are, the working folder, both outputs, exit codes, a
// program that cannot start, and the time-out that kills a program holding its output open.
#include "engine/process/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs small shell scripts through RunProcess and checks what comes back: whether the program
// started, how it ended and what it wrote to each stream. Each test gets a temporary folder of its
// own, into which Script writes the programs to run. A test fills a ProcessStartInfo, makes the
// call, which returns once the program has ended or been killed, and reads the ProcessResult.
class ProcessRunnerTest : public ::testing::Test {
protected:
    ProcessRunnerTest()
    {
        std::string pattern = (fs::temp_directory_path() / "process-XXXXXX").string();
        // mkdtemp fills in the X's inside the string itself; if it fails, the folder is an empty
        // path.
        folder = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~ProcessRunnerTest() override { fs::remove_all(folder); }

    /// A shell script in the test folder, made executable.
    std::string Script(const std::string& name, const std::string& body) const
    {
        const fs::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        // The stream above is a temporary and is already closed here; a script still open for
        // writing could be refused when it is run.
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    fs::path folder;
};

TEST_F(ProcessRunnerTest, PassesEveryArgumentAsItIsAndReadsBothOutputs)
{
    // The brackets show where each argument begins and ends, so the empty last one is visible as
    // [].
    const std::string echo = Script("echo-args", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; pwd; echo oops >&2");
    fs::create_directories(folder / "work dir");
    engine::ProcessStartInfo info;
    info.program = echo;
    // A shell in between would expand $HOME, drop the quotes and split at the semicolon.
    info.arguments = {"update", "a \"quoted\" folder; rm -rf x", "$HOME", "--accept", ""};
    info.workingDirectory = folder / "work dir";
    const engine::ProcessResult result = engine::RunProcess(info);
    ASSERT_TRUE(result.started) << result.startError;
    EXPECT_TRUE(result.Succeeded());
    // pwd prints the real path, while the temporary folder may be reached through a link, so the
    // expected path is resolved too.
    EXPECT_EQ(result.standardOutput, "[update][a \"quoted\" folder; rm -rf x][$HOME][--accept][]" +
                                         fs::canonical(folder / "work dir").string() + "\n");
    EXPECT_EQ(result.standardError, "oops\n");
}

TEST_F(ProcessRunnerTest, ReportsExitCodesAndProgramsThatCannotStart)
{
    engine::ProcessStartInfo info;
    info.program = Script("fail", "echo 'conflict' >&2; exit 1");
    engine::ProcessResult result = engine::RunProcess(info);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.standardError, "conflict\n");

    // A bare name, so it is looked up through PATH.
    info.program = "sh";
    info.arguments = {"-c", "kill -TERM $$"};
    // The shell sends SIGTERM, number 15, to itself; a death by signal is reported as 128 plus its
    // number, here 143.
    EXPECT_EQ(engine::RunProcess(info).exitCode, 128 + 15);

    info.program = (folder / "no-such-program").string();
    info.arguments.clear();
    result = engine::RunProcess(info);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.startError.find("no-such-program"), std::string::npos) << result.startError;
    EXPECT_FALSE(result.Succeeded());
}

TEST_F(ProcessRunnerTest, OutputLargerThanAPipeDoesNotBlockTheWait)
{
    engine::ProcessStartInfo info;
    info.program = "sh";
    // 200 KB on each stream: more than a pipe holds, so both must be read while the program runs.
    info.arguments = {"-c", "head -c 204800 /dev/zero | tr '\\0' e >&2; head -c 204800 /dev/zero | tr '\\0' o"};
    // If one stream were read to its end before the other, the program would block on the full
    // pipe; the limit turns such a hang into a failure.
    info.timeout = std::chrono::seconds(10);
    const engine::ProcessResult result = engine::RunProcess(info);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.standardOutput.size(), 204800u);
    EXPECT_EQ(result.standardError.size(), 204800u);
}

TEST_F(ProcessRunnerTest, TheTimeOutKillsAProgramThatKeepsItsOutputOpen)
{
    engine::ProcessStartInfo info;
    // The script's child keeps the output pipe open after the script itself would end.
    info.program = Script("hang", "echo started; sleep 30 & sleep 30");
    info.timeout = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    const engine::ProcessResult result = engine::RunProcess(info);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.standardOutput, "started\n") << "what it wrote before the time-out is kept";
    EXPECT_GE(took, std::chrono::milliseconds(300));
    // Far below the 30 seconds of the sleeps, so the call cannot have waited for the background
    // one to let go of the pipe.
    EXPECT_LT(took, std::chrono::seconds(3));
}

} // namespace

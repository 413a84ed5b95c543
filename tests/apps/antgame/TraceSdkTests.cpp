// antgame --trace-sdk: every SDK call of the run, in order, printed on exit.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Splits the command's standard output at line ends, without keeping them. The pipe's deleter
// closes it and drops the exit status, so a pipe that fails to open and a command that prints
// nothing both give an empty list; callers must check for that before using front() or back().
std::vector<std::string> RunLines(const std::string& command)
{
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (pipe) {
        std::array<char, 4096> buffer{};
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
            out.append(buffer.data(), n);
        }
    }
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Finds the first line that starts with the prefix; rfind with position 0 tries a match at the
// line's start alone. With no match it returns lines.size(), so callers compare the result with
// the size before trusting it as an index.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) {
            return i;
        }
    }
    return lines.size();
}

TEST(AntGameTraceSdk, PrintsEveryCallOfTheStartUpInOrderOneALine)
{
    // mkdtemp overwrites the X's in place, so this has to be a writable array, and base can be put
    // together only after the call, when the array holds the real folder name.
    char pattern[] = "/tmp/antgame-trace-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string base = std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " + pattern;

    // The boot starts the services in its second step; the state line comes last.
    const std::vector<std::string> boot = RunLines(base + " --frames 3 --trace-sdk 2>/dev/null");
    ASSERT_FALSE(boot.empty());
    EXPECT_LT(IndexOf(boot, "attribution.Init {"), boot.size());
    EXPECT_EQ(boot.back(), "state=Launch scene=BootScene");
    // A fresh data folder for the scene's run.
    std::filesystem::remove_all(pattern);
    // The same path is made again because base already names it in --data.
    std::filesystem::create_directories(pattern);

    const std::vector<std::string> lines = RunLines(base + " --scene Demo --frames 4 --trace-sdk 2>/dev/null");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("attribution.SetCustomerUserId {\"id\":", 0), 0u) << lines.front();
    const std::vector<std::string> order = {"attribution.Init {",
                                            "appAnalytics.Start {\"appKey\":",
                                            "crashReport.Init {",
                                            "platform.StartFetch {}",
                                            "appAnalytics.Event {\"name\":\"game_open\",\"label\":\"1\"}",
                                            "mobileAnalytics.CheckAndFixDependencies {}",
                                            "headerBidding.Initialize {",
                                            "mediation.SetSdkKey {",
                                            "mediation.InitializeSdk {}",
                                            "mediation.SetHasUserConsent {\"consent\":true}"};
    // Checks relative order: other calls may stand between the listed ones. Each position is that
    // of a prefix's first occurrence, so a later repeat of a call does not count.
    std::size_t last = 0;
    for (const std::string& prefix : order) {
        const std::size_t at = IndexOf(lines, prefix);
        ASSERT_LT(at, lines.size()) << prefix;
        EXPECT_GE(at, last) << prefix;
        last = at;
    }
    std::filesystem::remove_all(pattern);
}

} // namespace

#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/antgame-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / PlayerPrefs::kFileName;
    }
    void TearDown() override
    {
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::filesystem::path file;
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReopenAndKeepTheirTypes)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("Bramblo_PassedLevel", 12);
    PlayerPrefs::SetFloat("fab_bss_val", 0.1f);
    using namespace std::string_literals;
    const std::string text = "{\"UserName\":\"玩家 🐜\",\"nul\":\"a\0b\"}"s;
    ASSERT_EQ(text.find('\0'), 34u);
    PlayerPrefs::SetString("Bramblo_SettingData", text);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_PassedLevel"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("fab_bss_val"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_SettingData"), text);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Another type, or a missing key, reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("fab_bss_val", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_PassedLevel", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    PlayerPrefs::SetString("Bramblo_PassedLevel", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_PassedLevel", -1), -1);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_SettingData"));
}

TEST_F(PlayerPrefsTest, AProcessKilledRightAfterASetKeepsIt)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        engine::Log::SetStderrEnabled(false);
        if (!PlayerPrefs::Open(file)) {
            ::_exit(3);
        }
        for (int i = 0; i < 50; ++i) {
            PlayerPrefs::SetInt("counter_" + std::to_string(i), i);
        }
        PlayerPrefs::SetString("last", "written just before the kill");
        const char done = 'k';
        if (::write(ready[1], &done, 1) != 1) {
            ::_exit(4);
        }
        for (;;) {
            ::pause(); // killed here, with no chance to close or flush
        }
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(PlayerPrefs::Open(file));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("counter_" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(PlayerPrefs::GetString("last"), "written just before the kill");
}

TEST_F(PlayerPrefsTest, ACorruptFileIsMovedAsideAndTheStoreStartsEmpty)
{
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that happen to be here" << std::string(4096, 'x');
    }
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(capture.Contains("moved aside", engine::LogLevel::Warning));
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);

    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        movedAside |= entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    EXPECT_TRUE(movedAside);
}

TEST_F(PlayerPrefsTest, TheApplicationStartsOnACorruptStore)
{
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(8192, '\x7f');
    }
    engine::ScopedLogCapture capture;
    engine::testing::DriverOptions options;
    options.dataDir = dir;
    engine::testing::Driver driver(options);
    driver.Step(3);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::File(), file);
    PlayerPrefs::SetString("Bramblo_FirstLogin", "1");
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_FirstLogin"), "1");
    EXPECT_TRUE(capture.Contains("moved aside", engine::LogLevel::Warning));
}

TEST_F(PlayerPrefsTest, WithoutAFileValuesLastForTheRun)
{
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("memory", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("memory"), 5);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
}

} // namespace

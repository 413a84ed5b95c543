/*
 * Sends log lines to a file and to an in-memory capture at once and checks both. The capture
 * collects entries for as long as it is in scope, whether or not a file is open. The file takes
 * lines only between OpenFile and CloseFile.
 */
#include "engine/log/Log.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

TEST(Log, CapturesLevelsInOrderAndWritesTheFile)
{
    // The process id in the folder name keeps test runs going on at the same time apart.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ant-log-" + std::to_string(::getpid())) / "game.log";
    ASSERT_TRUE(engine::Log::OpenFile(file));
    engine::ScopedLogCapture capture;
    engine::Log::Info("加载预制体失败：UIManager/Shop");
    engine::Log::Warning("w");
    engine::Log::Error("e");
    engine::Log::CloseFile();
    engine::Log::Info("after close");

    const auto entries = capture.Entries();
    // Four entries against three lines in the file: "after close" still reaches the capture.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
    EXPECT_EQ(entries[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(entries[2].level, engine::LogLevel::Error);
    EXPECT_TRUE(capture.Contains("UIManager/Shop", engine::LogLevel::Info));
    EXPECT_FALSE(capture.Contains("UIManager/Shop", engine::LogLevel::Error));

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Info] 加载预制体失败：UIManager/Shop\n[Warning] w\n[Error] e\n");
    std::filesystem::remove_all(file.parent_path());
}

TEST(Log, IsSafeFromSeveralThreads)
{
    engine::ScopedLogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                engine::Log::Info("line");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Four threads of 100 lines make 400, so a lost or torn entry shows in the count. The joins
    // above must come first, or lines could still be on their way.
    EXPECT_EQ(capture.Count(engine::LogLevel::Info), 400u);
}

} // namespace

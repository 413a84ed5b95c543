#pragma once
// What the antdesign command tests share: calling a command as the program would, and a folder of its
// own per test for the files the command reads and writes.

#include "ant_logic/level/AntLevelJson.h"
#include "apps/antdesign/Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace antdesign_test {

// A command's exit code and everything it printed.
struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Calls the command as the program would, with input as its standard input.
inline Outcome Invoke(CommandFn command, std::vector<std::string> args, const std::string& input = {})
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    CommandIo io{out, err, &in};
    Outcome outcome;
    outcome.Code = command(args, io);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level a text holds; a test failure (and an empty level) when it holds none.
inline AntLevelConfig ParseLevel(const std::string& text)
{
    AntLevelReadResult read = AntLevelJson::Read(text);
    EXPECT_TRUE(read.Level.has_value()) << read.Error;
    return read.Level.value_or(AntLevelConfig{});
}

// Each test gets a folder of its own for the files it writes.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device device;
        m_Dir = std::filesystem::temp_directory_path() / ("antdesign-tests-" + std::to_string(device()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }

    std::string Path(const std::string& name) const { return (m_Dir / name).string(); }

    std::string WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    std::filesystem::path m_Dir;
};

} // namespace antdesign_test

#pragma once

#include "ant_logic/level/AntLevelJson.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// Level records for the level tests: the sample fixtures beside the tests and the shipped levels.
namespace LevelFixtures {

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline AntLevelConfig Parse(const std::string& text, const std::string& what)
{
    const AntLevelReadResult result = AntLevelJson::Read(text);
    EXPECT_TRUE(result.Level.has_value()) << what << ": " << result.Error;
    return result.Level.value_or(AntLevelConfig{});
}

// tests/ant_logic/level/<name>.json
inline AntLevelConfig Fixture(const std::string& name)
{
    return Parse(ReadText(std::string(ANT_TEST_FIXTURES_DIR) + "/level/" + name + ".json"), name);
}

// resources/Configs/Ant/<name>.json
inline AntLevelConfig Shipped(const std::string& name)
{
    return Parse(ReadText(std::string(ANT_RESOURCES_DIR) + "/Configs/Ant/" + name + ".json"), name);
}

// A sample by level number: a test fixture when there is one, else the shipped level.
inline AntLevelConfig Sample(const std::string& name)
{
    const std::string fixture = std::string(ANT_TEST_FIXTURES_DIR) + "/level/" + name + ".json";
    return std::ifstream(fixture).good() ? Fixture(name) : Shipped(name);
}

} // namespace LevelFixtures

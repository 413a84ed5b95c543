// The editor's level files: the streaming-assets folder, reading a record back, plain and enciphered
// saves, and the failures that must not pass for a save (unwritable folder, a cipher that failed).

#include "car_editor/BlockEditorManager.h"
#include "shell/level/GameLevelConfig.h"
#include "shell/level/LevelConfigEncryptor.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, since a stream does not. The stream is a temporary, so the
// file is flushed and closed when the statement ends and can be read at once.
void WriteAll(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A small level with one car and three passengers in columns of unequal length, so that a round
// trip has nested lists to carry and not just plain numbers.
GameLevelConfig SampleLevel(int id)
{
    GameLevelConfig config;
    config.levelId = id;
    config.width = 6;
    config.height = 7;
    BlockConfig car;
    car.Row = 2;
    car.Col = 3;
    car.Color = BlockColor::Blue;
    config.blockConfigs.push_back(car);
    TrashConfig passenger;
    passenger.Color = BlockColor::Blue;
    config.blindQueues = {{passenger, passenger}, {passenger}};
    return config;
}

class EditorFiles : public ::testing::Test {
protected:
    EditorFiles() : driver(ANT_RESOURCES_DIR) {}
    // The cipher is set through a static call and would outlast the test that replaced it, so an
    // empty one is handed back after each test.
    ~EditorFiles() override { BlockEditorManager::SetCipher({}); }

    fs::path Root() const { return BlockEditorManager::SavePath(); }

    engine::testing::Driver driver;
};

TEST_F(EditorFiles, SavePathIsTheStreamingAssetsFolderAndTheTemplateIsTheDefaultRecord)
{
    EXPECT_EQ(Root(), driver.DataDir() / "StreamingAssets");
    EXPECT_EQ(BlockEditorManager::LevelFilePath(12), Root().string() + "/Configs/Level/12.json");
    EXPECT_EQ(BlockEditorManager::EncryptedLevelFilePath(12), Root().string() + "/Configs/EncryptLevel/12.txt");

    const auto config = BlockEditorManager::Instance().GetLevelConfigTemplate();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->levelId, 0);
    EXPECT_EQ(config->gameTime, 180);
    EXPECT_EQ(config->step, 30);
    EXPECT_EQ(config->width, 8);
    EXPECT_EQ(config->height, 8);
    EXPECT_TRUE(config->blockConfigs.empty());
}

TEST_F(EditorFiles, PlainSaveReadsBackEqualAndEncipheredSavesAreStable)
{
    const GameLevelConfig level = SampleLevel(12);
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, false));
    const std::string plain = ReadAll(Root() / "Configs/Level/12.json");
    EXPECT_EQ(plain.rfind("{\"Scale\":", 0), 0u) << plain;
    const auto back = BlockEditorManager::GetLevelConfigFromSavePath(12);
    ASSERT_TRUE(back);
    // Comparing the text written from the record that was read back covers all that the JSON
    // holds, without comparing field by field.
    EXPECT_EQ(BlockEditorManager::LevelJsonText(*back), plain);

    // Removed so that the check further down can tell whether an enciphered save also writes the
    // plain file, and so that the final read finds no plain copy.
    fs::remove(Root() / "Configs/Level/12.json");
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, true));
    const std::string first = ReadAll(Root() / "Configs/EncryptLevel/12.txt");
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, true));
    // Saving the same level twice has to give the same bytes, so nothing that varies from save to
    // save may enter the enciphered text.
    EXPECT_EQ(ReadAll(Root() / "Configs/EncryptLevel/12.txt"), first);
    EXPECT_FALSE(fs::exists(Root() / "Configs/Level/12.json")) << "one file per save";
    EXPECT_NE(first, plain);
    EXPECT_EQ(LevelConfigEncryptor::DecryptString(first), plain);
    // The editor never reads the enciphered copy.
    EXPECT_FALSE(BlockEditorManager::GetLevelConfigFromSavePath(12));
}

TEST_F(EditorFiles, FailedWritesAndUnreadableFilesAreReportedNotPassedOver)
{
    const GameLevelConfig level = SampleLevel(12);
    {
        // A plain file where the enciphered folder belongs (stops any user, unlike mode bits).
        WriteAll(Root() / "Configs/EncryptLevel", "in the way");
        engine::ScopedLogCapture log;
        EXPECT_FALSE(BlockEditorManager::WriteLevelRecord(level, true));
        EXPECT_TRUE(log.Contains("Configs/EncryptLevel/12.txt", engine::LogLevel::Error));
        // The blocking file has to go, or the next case would fail because of it and not because
        // of its cipher.
        fs::remove(Root() / "Configs/EncryptLevel");
    }
    {
        // A cipher that failed gives back its input: nothing is written in its place.
        BlockEditorManager::SetCipher([](std::string_view text) { return std::string(text); });
        engine::ScopedLogCapture log;
        EXPECT_FALSE(BlockEditorManager::WriteLevelRecord(level, true));
        // The refused save must not leave the plain text under the enciphered name.
        EXPECT_FALSE(fs::exists(Root() / "Configs/EncryptLevel/12.txt"));
        EXPECT_FALSE(log.Entries().empty());
    }
    {
        // The array is left unclosed, so the parse fails. The error has to name the file, while
        // the missing level 404 below is checked for its empty result alone.
        WriteAll(Root() / "Configs/Level/5.json", "{\"levelId\": [broken");
        engine::ScopedLogCapture log;
        EXPECT_FALSE(BlockEditorManager::GetLevelConfigFromSavePath(5));
        EXPECT_TRUE(log.Contains("5.json", engine::LogLevel::Error));
        EXPECT_FALSE(BlockEditorManager::GetLevelConfigFromSavePath(404)) << "missing file";
    }
}

/// Lets no file of the process grow beyond a size while it lives (a write past it fails, as on a
/// full disk).
class FileSizeLimit {
public:
    // Remembers the old limit and signal handler, then lowers the limit. It applies to the whole
    // process, so keep the object's scope down to the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Before);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write returns an error instead, which is what the save has to handle.
        m_Signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Before;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns, so the handler is not back in force
        // while the low limit still applies.
        setrlimit(RLIMIT_FSIZE, &m_Before);
        std::signal(SIGXFSZ, m_Signal);
    }
    // A copy would put the limit and the handler back a second time, possibly while the other
    // object still needs them lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Before{};
    void (*m_Signal)(int) = nullptr;
};

TEST_F(EditorFiles, ASaveThatFailsPartWayLeavesTheOldFilesWhole)
{
    GameLevelConfig level = SampleLevel(12);
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, false));
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, true));
    const fs::path plain = BlockEditorManager::LevelFilePath(12);
    const fs::path sealed = BlockEditorManager::EncryptedLevelFilePath(12);
    const std::string oldPlain = ReadAll(plain);
    const std::string oldSealed = ReadAll(sealed);

    // The edited level is longer than the old files; the disk takes only a little more than they hold.
    for (int i = 0; i < 40; ++i) {
        // Repeats the sample's one car until there are 41, which makes the text long enough to
        // pass the limit.
        level.blockConfigs.push_back(level.blockConfigs.front());
    }
    const auto limit = static_cast<rlim_t>(std::max(oldPlain.size(), oldSealed.size()) + 64);
    // Without this the test could pass for nothing: if the longer text fitted under the limit, no
    // write would be cut short.
    ASSERT_GT(BlockEditorManager::LevelJsonText(level).size(), limit);
    for (const bool encrypt : {false, true}) {
        engine::ScopedLogCapture log;
        // Starts as true, so the check below holds only if the save itself reported failure.
        bool saved = true;
        {
            // The inner block ends the limit before the checks run, because their messages may go
            // to a redirected output file that the limit would cover too.
            const FileSizeLimit full(limit);
            saved = BlockEditorManager::WriteLevelRecord(level, encrypt);
        }
        EXPECT_FALSE(saved) << encrypt;
        EXPECT_TRUE(
            log.Contains(encrypt ? "Configs/EncryptLevel/12.txt" : "Configs/Level/12.json", engine::LogLevel::Error))
            << encrypt;
    }
    EXPECT_EQ(ReadAll(plain), oldPlain) << "the old plain file is whole";
    EXPECT_EQ(ReadAll(sealed), oldSealed) << "the old enciphered copy is whole";
    // A failed save also has to clear away its temporary file, not just spare the old one.
    EXPECT_FALSE(fs::exists(plain.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(sealed.string() + ".tmp"));

    // With room again the save replaces both, leaving nothing beside them; a temporary file left by an
    // interrupted save is replaced too.
    WriteAll(plain.string() + ".tmp", "left over");
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, false));
    ASSERT_TRUE(BlockEditorManager::WriteLevelRecord(level, true));
    EXPECT_EQ(ReadAll(plain), BlockEditorManager::LevelJsonText(level));
    // The level has grown since the first save, so unchanged bytes would mean that the old copy
    // was not replaced.
    EXPECT_NE(ReadAll(sealed), oldSealed);
    EXPECT_FALSE(fs::exists(plain.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(sealed.string() + ".tmp"));
}

TEST_F(EditorFiles, BlockListKeepsTrimmedNonBlankLinesMatchingTheFilter)
{
    // Covers spaces at both ends, an empty line, a line of spaces alone and a Windows line end,
    // whose carriage return has to be trimmed from car_blue.
    WriteAll(Root() / "Models/models", "  car_red \n\n   \ncar_blue\r\nbus\n");
    EXPECT_EQ(BlockEditorManager::GetBlockList(""), (std::vector<std::string>{"car_red", "car_blue", "bus"}));
    // The filter drops bus, while the empty filter above keeps the three names in file order.
    EXPECT_EQ(BlockEditorManager::GetBlockList("car"), (std::vector<std::string>{"car_red", "car_blue"}));
}

} // namespace

namespace {

TEST_F(EditorFiles, TexturesAreDecodedFromImageFilesAndMissingOrBrokenOnesGiveNone)
{
    engine::ScopedLogCapture capture;
    // The sides differ, so a decoder that swapped width and height would be caught.
    engine::Texture2D source(3, 2);
    source.Fill(engine::Color(1, 0, 0, 1));
    const std::optional<std::vector<std::uint8_t>> png = source.EncodeToPNG();
    ASSERT_TRUE(png.has_value());
    // Built from a range, so zero bytes within the PNG are kept and do not end the string early.
    WriteAll(Root() / "img.png", std::string(png->begin(), png->end()));
    const auto texture = BlockEditorManager::GetTexture2D((Root() / "img.png").string());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(BlockEditorManager::GetTexture2D((Root() / "none.png").string()), nullptr);
    WriteAll(Root() / "broken.png", "not an image");
    // This file exists but does not decode; the result is the same null as for the missing one, so
    // callers cannot tell the two apart by it.
    EXPECT_EQ(BlockEditorManager::GetTexture2D((Root() / "broken.png").string()), nullptr);
}

} // namespace

// The level-text cipher: vectors made with openssl, its properties, and every failure handing the
// input back.
#include "tests/shell/level/LevelFixture.h"

#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

namespace {

using level_test::LevelTest;

// Exercises the cipher on strings: fixed vectors pin the output format, then round trips, failures
// and settings are checked. A cipher text is base64 over a 16-byte IV followed by the AES blocks,
// and deciphering reads the IV from the text, so it handles the deterministic and the random form
// alike. The key comes from a settings resource until SetEncryptionKey replaces it, and
// ResetSettings brings the resource's key back. On failure the functions return their input and
// log the reason, so the tests check both.
class LevelCipherTest : public LevelTest {};

// Vectors from `openssl enc -aes-256-cbc -K <key> -iv <iv>`, the IV put in front, then base64.
TEST_F(LevelCipherTest, MatchesVectorsOfAnIndependentTool)
{
    // The shipped passphrase, zero-filled to 32 bytes; the fixed IV is its first 16 bytes.
    EXPECT_EQ(LevelConfigEncryptor::EncryptStringDeterministic("{\"levelId\":7}"),
              "cXVhcnR6Nzg1JCVeAAAAALUDx+6w7U6Cg2TIGBFE0BE=");
    // The 13 bytes of text are padded to one 16-byte block; with the IV that makes 32 bytes, or 44
    // base64 characters.
    EXPECT_EQ(LevelConfigEncryptor::DecryptString("cXVhcnR6Nzg1JCVeAAAAALUDx+6w7U6Cg2TIGBFE0BE="), "{\"levelId\":7}");

    // A passphrase longer than 32 bytes uses its first 32; UTF-8 text goes in without a byte-order mark.
    LevelConfigEncryptor::SetEncryptionKey("0123456789abcdefghijklmnopqrstuvwxyzXYZ");
    // Of the 39 characters the key keeps those up to v. The text is 9 bytes in UTF-8, so a 3-byte
    // mark in front would still fit one block: the length would stay the same and just the content
    // would differ.
    EXPECT_EQ(LevelConfigEncryptor::EncryptStringDeterministic("关卡 12"),
              "MDEyMzQ1Njc4OWFiY2RlZnF3UoqT1NMprl8az82SBEA=");

    // A shorter one is zero-filled; deciphering takes the IV from the text, whatever made it.
    LevelConfigEncryptor::SetEncryptionKey("short");
    EXPECT_EQ(LevelConfigEncryptor::DecryptString("AAECAwQFBgcICQoLDA0OD9UmRQXsasjFEOEFcifOoxg="), "random iv text");
}

TEST_F(LevelCipherTest, DeterministicTextIsStableRandomTextIsNotAndBothDecipher)
{
    const std::string plain = R"({"levelId":12,"step":40,"blockConfigs":[{"UniqId":1,"Color":9}]})";
    const std::string a = LevelConfigEncryptor::EncryptStringDeterministic(plain);
    EXPECT_EQ(a, LevelConfigEncryptor::EncryptStringDeterministic(plain));
    // Sixteen base64 characters cover exactly 12 bytes, all inside the IV, so this prefix does not
    // depend on the text.
    EXPECT_EQ(a.rfind("cXVhcnR6Nzg1JCVe", 0), 0u) << "the fixed IV is the key: obfuscation only";
    const std::string b = LevelConfigEncryptor::EncryptString(plain);
    const std::string c = LevelConfigEncryptor::EncryptString(plain);
    EXPECT_NE(b, c);
    EXPECT_NE(b, a);
    for (const std::string& cipher : {a, b, c}) {
        // The IV is 16 bytes and padding fills the text to whole 16-byte blocks, so the decoded
        // size is a multiple of 16.
        EXPECT_EQ(engine::Base64::Decode(cipher)->size() % 16, 0u);
        EXPECT_EQ(cipher.find('\n'), std::string::npos);
        EXPECT_EQ(LevelConfigEncryptor::DecryptString(cipher), plain);
    }
}

TEST_F(LevelCipherTest, EveryFailureLogsAndHandsTheInputBack)
{
    LevelConfigEncryptor::SetEncryptionKey("another passphrase");
    const std::string foreign = LevelConfigEncryptor::EncryptStringDeterministic("{\"levelId\":3}");
    // Must come after foreign is made: the rows are deciphered with the shipped key, and foreign
    // has to belong to a different one.
    LevelConfigEncryptor::ResetSettings();
    engine::Bytes damaged = *engine::Base64::Decode("cXVhcnR6Nzg1JCVeAAAAALUDx+6w7U6Cg2TIGBFE0BE=");
    // Changing one byte of the last cipher block garbles that whole block, so its padding no
    // longer checks out. The input is fixed, so the result is the same on each run.
    damaged.back() ^= 0x5a;

    // The too-short row decodes to 16 bytes, an IV with no block after it.
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"plain JSON", R"({"levelId": 5})"},
        {"empty text", ""},
        {"another passphrase", foreign},
        {"too short", "AAECAwQFBgcICQoLDA0ODw=="},
        {"damaged", engine::Base64::Encode(damaged)},
    };
    for (const auto& row : rows) {
        // A new capture per row keeps a failure line of an earlier row from satisfying this one.
        engine::ScopedLogCapture log;
        EXPECT_EQ(LevelConfigEncryptor::DecryptString(row.text), row.text) << row.name;
        EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 解密失败: ")) << row.name;
    }
}

TEST_F(LevelCipherTest, WithoutTheKeySettingNothingIsEnciphered)
{
    resources.Remove("App/LevelConfigEncryptorConfig.json");
    // The reset has to follow the removal, so that the key is looked up again and found missing.
    LevelConfigEncryptor::ResetSettings();
    engine::ScopedLogCapture log;
    EXPECT_EQ(LevelConfigEncryptor::EncryptStringDeterministic("{}"), "{}");
    EXPECT_EQ(LevelConfigEncryptor::EncryptString("{}"), "{}");
    EXPECT_EQ(LevelConfigEncryptor::DecryptString("cXVhcnR6Nzg1JCVeAAAAALUDx+6w7U6Cg2TIGBFE0BE="),
              "cXVhcnR6Nzg1JCVeAAAAALUDx+6w7U6Cg2TIGBFE0BE=");
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 确定性加密失败: no encryption key"));
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 加密失败: no encryption key"));
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 解密失败: no encryption key"));
}

TEST_F(LevelCipherTest, TheLogSwitchSilencesEveryLine)
{
    // The last argument turns logging off. The next call still fails and returns its input, now
    // without a line.
    LevelConfigEncryptor::Initialize("", "", "", false);
    engine::ScopedLogCapture log;
    EXPECT_EQ(LevelConfigEncryptor::DecryptString("not cipher"), "not cipher");
    EXPECT_FALSE(log.Contains("[LevelConfigEncryptor]"));
}

TEST_F(LevelCipherTest, SettingsKeepTheirRulesAndLogLines)
{
    engine::ScopedLogCapture log;
    LevelConfigEncryptor::SetEncryptedFileExtension("");
    // FileExtension gives the search pattern with its star, OutputExtension the bare ending used
    // for file names.
    EXPECT_EQ(LevelConfigEncryptor::FileExtension(), "*.txt");
    LevelConfigEncryptor::SetEncryptedFileExtension(".bytes");
    EXPECT_EQ(LevelConfigEncryptor::FileExtension(), "*.bytes");
    EXPECT_EQ(LevelConfigEncryptor::OutputExtension(), ".bytes");
    LevelConfigEncryptor::SetDirectories("src/", "", "");
    EXPECT_EQ(LevelConfigEncryptor::TargetDirectory(), "GameCoreAssets/Resources/Configs/Level/");
    LevelConfigEncryptor::SetSvnConfig(false, "/usr/bin/svn", 500);
    LevelConfigEncryptor::SetFileOptions("*.txt", false);
    for (const char* line : {"[LevelConfigEncryptor] 文件扩展名已重置为默认值: *.txt",
                             "[LevelConfigEncryptor] 加密文件扩展名已设置为: *.bytes",
                             "[LevelConfigEncryptor] 目录路径已更新: src/ -> GameCoreAssets/Resources/Configs/Level/, "
                             "编辑器配置: GameCoreAssets/EditorAssets/Configs/Level/",
                             "[LevelConfigEncryptor] SVN配置已更新: 启用=False, 路径=/usr/bin/svn, 超时=500ms",
                             "[LevelConfigEncryptor] 文件选项已更新: *.txt, 包含子目录: False"}) {
        EXPECT_TRUE(log.Contains(line, engine::LogLevel::Info)) << line;
    }
    // The ending is compared without regard to case, and the dot is part of it, so json alone does
    // not count. The pattern *.txt set above does not make 12.txt a level file.
    const struct {
        const char* path;
        bool level;
    } files[] = {{"12.json", true}, {"a/B.JSON", true}, {"12.json.meta", false}, {"12.txt", false}, {"json", false}};
    for (const auto& row : files) {
        EXPECT_EQ(LevelConfigEncryptor::ShouldProcessFile(row.path), row.level) << row.path;
    }
}

} // namespace

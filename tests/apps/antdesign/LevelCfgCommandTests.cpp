// antdesign levelcfg: the cipher on the command line, the batch tool on temporary folders, its output
// on standard output and its exit codes.
#include "apps/antdesign/CmdLevelCfg.h"
#include "tests/apps/antdesign/CommandHarness.h"

#include "shell/level/LevelConfigEncryptor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using antdesign_test::CommandTest;
using antdesign_test::Invoke;
using antdesign_test::ReadText;

// Runs the command against the repository's resources, while the batch tool's folders lie below
// the test's own: plain for the readable levels, app for what is made from them.
class LevelCfgCommandTest : public CommandTest {
protected:
    void TearDown() override
    {
        // The settings belong to the class, not to an object, and would otherwise carry over into
        // the next test. The base version has to be called too, since this override replaces it
        // and the folder would stay behind.
        LevelConfigEncryptor::ResetSettings();
        CommandTest::TearDown();
    }

    antdesign_test::Outcome Run(std::vector<std::string> args)
    {
        // Appended after the test's arguments, so even a row with no arguments reaches the command
        // with this option.
        args.push_back("--resources");
        args.push_back(ANT_RESOURCES_DIR);
        return Invoke(RunLevelCfg, std::move(args));
    }
    /// The batch options over this test's folder, version control off.
    std::vector<std::string> Folders(std::vector<std::string> args) const
    {
        // Source and data are full paths. Target and editor are relative and end up below the data
        // folder, as in app/Editor/Level. Comparing through std::string compares the text; two
        // plain char pointers would compare addresses.
        for (const char* option : {"--source", "--data", "--target", "--editor"}) {
            args.push_back(option);
            const std::string name = option == std::string("--source")   ? Path("plain")
                                     : option == std::string("--data")   ? Path("app")
                                     : option == std::string("--target") ? "Resources/Configs/Level"
                                                                         : "Editor/Level";
            args.push_back(name);
        }
        args.push_back("--no-svn");
        return args;
    }
};

TEST_F(LevelCfgCommandTest, EnciphersAndDeciphersText)
{
    // With --deterministic the same text gives the same result, so it can be held against a fixed
    // string.
    const antdesign_test::Outcome sealed = Run({"encrypt", "--deterministic", "{\"levelId\":7}"});
    EXPECT_EQ(sealed.Code, 0) << sealed.Err;
    EXPECT_EQ(sealed.Out, "cXVhcnR6Nzg1JCVeAAAAALUDx+6w7U6Cg2TIGBFE0BE=\n");

    const antdesign_test::Outcome random = Run({"encrypt", "{\"levelId\":7}"});
    EXPECT_EQ(random.Code, 0);
    // Without the option the same text comes out differently, so the check is the way back. The
    // line end the command prints is cut off before deciphering.
    EXPECT_NE(random.Out, sealed.Out);
    const antdesign_test::Outcome opened = Run({"decrypt", random.Out.substr(0, random.Out.size() - 1)});
    EXPECT_EQ(opened.Code, 0);
    EXPECT_EQ(opened.Out, "{\"levelId\":7}\n");

    // Text that was not enciphered is refused: the reason goes to the error stream and standard
    // output stays empty.
    const antdesign_test::Outcome refused = Run({"decrypt", "{\"levelId\":7}"});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Out, "");
    EXPECT_NE(refused.Err.find("[LevelConfigEncryptor] 解密失败: "), std::string::npos) << refused.Err;
}

TEST_F(LevelCfgCommandTest, EnciphersAFolderFlatAndPrintsTheToolsLines)
{
    std::filesystem::create_directories(Path("plain/chapter"));
    WriteText("plain/chapter/12.json", "{\"levelId\": 12}");
    WriteText("plain/12.json.meta", "guid");

    const antdesign_test::Outcome all = Run(Folders({"encrypt-all"}));
    EXPECT_EQ(all.Code, 0) << all.Err;
    // The enciphered copy drops the chapter folder and becomes a .txt; the editor's copy keeps
    // both the folder and the .json name.
    EXPECT_EQ(LevelConfigEncryptor::DecryptString(ReadText(Path("app/Resources/Configs/Level/12.txt"))),
              "{\"levelId\": 12}");
    EXPECT_TRUE(std::filesystem::exists(Path("app/Editor/Level/chapter/12.json")));
    EXPECT_NE(all.Out.find("[LevelConfigEncryptor] 跳过 1 个.meta文件\n"), std::string::npos) << all.Out;
    // The .meta file counts as skipped and is left out of the total, hence 1/1.
    EXPECT_NE(all.Out.find("[LevelConfigEncryptor] 加密完成! 成功: 1/1, 跳过: 1, 已存在: 0, 复制到编辑器: 1\n"),
              std::string::npos)
        << all.Out;
    EXPECT_EQ(all.Out.find("SVN配置已更新"), std::string::npos) << "the settings are not the output";

    const antdesign_test::Outcome valid = Run(Folders({"validate"}));
    EXPECT_EQ(valid.Code, 0) << valid.Out;
    const antdesign_test::Outcome decrypted = Run(Folders({"decrypt-all"}));
    EXPECT_EQ(decrypted.Code, 0);
    EXPECT_NE(decrypted.Out.find("[LevelConfigEncryptor] 解密完成! 成功: 0/0, 跳过: 1\n"), std::string::npos)
        << decrypted.Out;

    // A second level without an enciphered copy turns validate from 0 to 1. The output of pending
    // is compared whole, so 12.json must not be listed.
    WriteText("plain/13.json", "{\"levelId\": 13}");
    const antdesign_test::Outcome pending = Run(Folders({"pending"}));
    EXPECT_EQ(pending.Code, 0);
    EXPECT_EQ(pending.Out, "[LevelConfigEncryptor] 需要加密的文件数量: 1\n13.json\n");
    EXPECT_EQ(Run(Folders({"validate"})).Code, 1) << "13.json has no enciphered copy";
    EXPECT_EQ(Run(Folders({"stats"})).Code, 0);
    // With --editor-copy both made folders go, while the readable sources stay.
    EXPECT_EQ(Run(Folders({"clean", "--editor-copy"})).Code, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("app/Resources/Configs/Level")));
    EXPECT_FALSE(std::filesystem::exists(Path("app/Editor/Level")));
    EXPECT_TRUE(std::filesystem::exists(Path("plain/13.json")));
}

TEST_F(LevelCfgCommandTest, BadUsageAndFailuresHaveTheirExitCodes)
{
    // Bad usage exits with 2, including an option given to the wrong subcommand; a well-formed
    // call whose folders do not exist exits with 1.
    const struct {
        std::vector<std::string> args;
        int code;
    } rows[] = {
        {{}, 2},
        {{"shuffle"}, 2},
        {{"encrypt"}, 2},
        {{"encrypt", "a", "b"}, 2},
        {{"validate", "extra"}, 2},
        {{"decrypt", "--deterministic", "x"}, 2},
        {{"stats", "--svn-timeout", "soon"}, 2},
        {{"encrypt-all", "--source", "/nonexistent/levels", "--no-svn", "--data", "/nonexistent/app"}, 1},
        {{"pending", "--source", "/nonexistent/levels"}, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Run(row.args).Code, row.code) << (row.args.empty() ? "(none)" : row.args[0]);
    }
    // Called without Run, which would add a second --resources naming the real folder.
    EXPECT_EQ(Invoke(RunLevelCfg, {"encrypt", "x", "--resources", Path("empty")}).Code, 2)
        << "no passphrase setting to read";
    EXPECT_EQ(Run({"--help"}).Code, 0);
}

} // namespace

// The level batch tool on temporary folders: enciphering flat with the editor copy, the counts and log
// lines, deciphering with the defaults, validation, statistics, pending files, cleaning, and the
// version-control steps against a fake svn (success, exit code 1, a hang killed at the time-out).
#include "tests/shell/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using level_test::LevelTest;

// Drives the level batch tool over a temporary folder tree and checks the files on disk, the
// returned counts and the captured log lines. The fixture points the tool at a plain source
// folder, an enciphered target and an editor copy; a test then writes sources, runs a batch and
// reads the outcome back. Directories and version-control settings are static state of the tool,
// so a test that sets them again replaces what the constructor chose for its later calls. The
// version-control tests run a shell script in place of svn, and a small file beside it selects how
// the next run behaves.
std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps line ends and a byte-order mark as they are on disk. A missing file gives
    // an empty string, so a wrong path shows up as a text mismatch.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelBatchToolTest : public LevelTest {
protected:
    // The base constructor has already started the application and reset the level state, and the
    // member work exists before this body runs, so its path is ready to use here.
    LevelBatchToolTest()
    {
        // The relative target and editor folders of the next call are resolved below this path,
        // which is why Target() and Editor() start at work.Path().
        LevelConfigEncryptor::SetApplicationDataPath(work.Path().string());
        LevelConfigEncryptor::SetDirectories(Source().string(), "Resources/Configs/Level/", "Editor/Configs/Level/");
        // Version control is off by default here, so a batch starts no external program unless a
        // test turns it on.
        LevelConfigEncryptor::SetSvnConfig(false, "svn", 30000);
    }

    // These three paths repeat the folders given to SetDirectories in the constructor and must
    // change together with them. They do not follow a test that sets other directories.
    fs::path Source() const { return work.Path() / "Plain" / "Level"; }
    fs::path Target() const { return work.Path() / "Resources" / "Configs" / "Level"; }
    fs::path Editor() const { return work.Path() / "Editor" / "Configs" / "Level"; }
    void WriteSource(const std::string& relative, const std::string& text) const
    {
        work.Write("Plain/Level/" + relative, text);
    }

    /// A fake svn that logs its arguments, one per line, and behaves as the file "mode" says.
    std::string FakeSvn() const
    {
        // The script looks for its mode file and writes its argument log beside itself through $0,
        // so it works from any working folder as long as it is started by its full path.
        const fs::path script = work.Path() / "fake-svn";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is run. Arguments are appended, so several runs add up in one log. In the hang
        // branch both sleeps inherit the script's output: ending the shell alone would leave that
        // output open for 30 seconds.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "dir=$(dirname \"$0\")\n"
                                 "for a in \"$@\"; do echo \"$a\" >> \"$dir/svn-args\"; done\n"
                                 "pwd >> \"$dir/svn-args\"\n"
                                 "case $(cat \"$dir/mode\") in\n"
                                 "  fail) echo '  conflict in 12.json  ' >&2; exit 1 ;;\n"
                                 "  hang) echo 'working'; sleep 30 & sleep 30 ;;\n"
                                 "  *) echo \"At revision 42.\" ;;\n"
                                 "esac\n";
        // A newly written file has no execute permission, and without it the launch would fail.
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }
    // The script reads this file on each run, so the behaviour can change between runs without
    // writing the script again. Any word but fail or hang gives the success output.
    void SvnMode(const std::string& mode) const { work.Write("mode", mode); }

    services_test::TempFolder work{"level-batch"};
};

TEST_F(LevelBatchToolTest, EnciphersEveryLevelFileFlatAndCopiesThePlainOnes)
{
    WriteSource("12.json", R"({"levelId": 12, "step": 40})");
    // An ordinary literal is needed here, since a raw string would keep the three byte-order-mark
    // escapes as visible text.
    WriteSource("chapter/13.json", "\xEF\xBB\xBF{\"levelId\": 13}");
    // This file and notes.txt are both passed over for not ending in .json, which makes the
    // skipped count 2.
    WriteSource("12.json.meta", "guid");
    WriteSource("notes.txt", "not a level");

    engine::ScopedLogCapture log;
    const LevelConfigEncryptor::BatchResult first = LevelConfigEncryptor::EncryptAllLevelConfigs();
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.succeeded, 2);
    const std::string enciphered = ReadFile(Target() / "12.txt");
    // The batch has to use the deterministic form: a random IV would change the output on each run
    // and this comparison could not hold.
    EXPECT_EQ(enciphered, LevelConfigEncryptor::EncryptStringDeterministic(R"({"levelId": 12, "step": 40})"));
    EXPECT_EQ(LevelConfigEncryptor::DecryptString(ReadFile(Target() / "13.txt")), "{\"levelId\": 13}")
        << "sub-folders land flat; the byte-order mark is not enciphered";
    EXPECT_FALSE(fs::exists(Target() / "chapter"));
    EXPECT_EQ(ReadFile(Editor() / "chapter" / "13.json"), "\xEF\xBB\xBF{\"levelId\": 13}")
        << "the editor copy keeps its folder";
    // Each line is looked up by itself, so the order of logging is not pinned.
    for (const std::string& line : std::vector<std::string>{
             "创建目标目录: " + Target().generic_string() + "/", "跳过 2 个.meta文件",
             "复制到编辑器配置目录: chapter/13.json", "加密成功: 12.json -> 12.txt",
             "加密成功: chapter/13.json -> 13.txt", "加密完成! 成功: 2/2, 跳过: 2, 已存在: 0, 复制到编辑器: 2"}) {
        EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] " + line, engine::LogLevel::Info)) << line;
    }

    // Nothing was removed in between, so both outputs are overwritten. An overwritten file counts
    // as existing and as succeeded, hence 2/2 together with 2 existing.
    const LevelConfigEncryptor::BatchResult second = LevelConfigEncryptor::EncryptAllLevelConfigs();
    EXPECT_EQ(second.existing, 2);
    EXPECT_EQ(ReadFile(Target() / "12.txt"), enciphered) << "stable under version control";
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 文件已存在，覆盖替换: 12.json -> 12.txt"));
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 编辑器配置目录中已存在文件: chapter/13.json"));
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 加密完成! 成功: 2/2, 跳过: 2, 已存在: 2, 复制到编辑器: 2"));

    LevelConfigEncryptor::SetEncryptedFileExtension(".bytes");
    LevelConfigEncryptor::EncryptAllLevelConfigs();
    EXPECT_TRUE(fs::exists(Target() / "12.bytes")) << "the configured extension";
}

TEST_F(LevelBatchToolTest, TheEditorCopyOntoItselfIsSkippedNotTruncated)
{
    // The empty target falls back to the built-in default folder, so just the editor folder
    // coincides with the source.
    LevelConfigEncryptor::SetDirectories(Source().string(), "", Source().string());
    const std::string text = R"({"levelId": 5, "width": 6})";
    WriteSource("5.json", text);
    engine::ScopedLogCapture log;
    const LevelConfigEncryptor::BatchResult result = LevelConfigEncryptor::EncryptAllLevelConfigs();
    EXPECT_EQ(result.succeeded, 1);
    // Opening the same path for writing while copying from it would empty the file; the unchanged
    // text rules that out.
    EXPECT_EQ(ReadFile(Source() / "5.json"), text);
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 编辑器配置目录中已存在文件: 5.json"));
    // The file already in place still counts as one editor copy. The existing count concerns
    // enciphered outputs, and there was none before this run.
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 加密完成! 成功: 1/1, 跳过: 0, 已存在: 0, 复制到编辑器: 1"));

    // And cleaning that editor folder would delete the plain files: it is refused.
    EXPECT_FALSE(LevelConfigEncryptor::CleanEditorConfigDirectory());
    EXPECT_TRUE(fs::exists(Source() / "5.json"));
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 清理编辑器配置目录失败: "));
}

TEST_F(LevelBatchToolTest, DecipheringWithTheDefaultsFindsNothingButAJsonTargetDeciphers)
{
    WriteSource("7.json", R"({"levelId": 7})");
    LevelConfigEncryptor::EncryptAllLevelConfigs();
    engine::ScopedLogCapture log;
    const LevelConfigEncryptor::BatchResult none = LevelConfigEncryptor::DecryptAllLevelConfigs();
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.total, 0);
    // The single file in the target is 7.txt, so it is skipped and does not enter the total: 0/0
    // with 1 skipped.
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 解密完成! 成功: 0/0, 跳过: 1"))
        << "only names ending in .json are level files, and the default output ends in .txt";

    // Written by hand, because the batch itself gives its outputs the .txt ending.
    work.Write("Resources/Configs/Level/8.json", LevelConfigEncryptor::EncryptStringDeterministic(R"({"levelId": 8})"));
    EXPECT_EQ(LevelConfigEncryptor::DecryptAllLevelConfigs().succeeded, 1);
    // The output folder is the source path with a suffix on its last part, a sibling of the
    // source, so the plain originals are not overwritten.
    EXPECT_EQ(ReadFile(Source().string() + "_Decrypted/8.json"), R"({"levelId": 8})");
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 解密成功: 8.json -> 8.json"));

    // A source folder that does not exist makes the whole run fail, unlike the earlier run that
    // merely found no level files and was still ok.
    LevelConfigEncryptor::SetDirectories((work.Path() / "nowhere").string(), "Missing/", "");
    EXPECT_FALSE(LevelConfigEncryptor::DecryptAllLevelConfigs().ok);
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 解密过程出错: "));
}

TEST_F(LevelBatchToolTest, ValidationStatisticsPendingAndCleaning)
{
    WriteSource("1.json", R"({"levelId": 1})");
    WriteSource("2.json", R"({"levelId": 2})");
    WriteSource("3.json", R"({"levelId": 3})");
    WriteSource("3.json.meta", "m");
    LevelConfigEncryptor::EncryptAllLevelConfigs();
    // From here the three levels stand for three cases: 1 is unchanged, 2 was edited after
    // enciphering, and 3 loses its output on the next line.
    WriteSource("2.json", R"({"levelId": 2, "step": 9})");
    fs::remove(Target() / "3.txt");

    engine::ScopedLogCapture log;
    const LevelConfigEncryptor::BatchResult checked = LevelConfigEncryptor::ValidateEncryptedFiles();
    EXPECT_EQ(checked.succeeded, 1);
    EXPECT_EQ(checked.total, 3);
    for (const char* line :
         {"验证时跳过 1 个.meta文件", "验证通过: 1.json -> 1.txt", "验证失败: 2.json -> 2.txt - 内容不匹配",
          "验证失败: 3.json -> 3.txt - 加密文件不存在", "验证完成! 通过: 1/3, 跳过: 1"}) {
        EXPECT_TRUE(log.Contains(std::string("[LevelConfigEncryptor] ") + line)) << line;
    }
    // A missing output makes a file pending. 2.json no longer matches its output, as the
    // validation above found, yet it is not listed, so this list cannot replace validation.
    EXPECT_EQ(LevelConfigEncryptor::GetFilesToEncrypt(), std::vector<std::string>{"3.json"});
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 需要加密的文件数量: 1"));

    EXPECT_TRUE(LevelConfigEncryptor::GetFileStatistics());
    // Sizes are taken from the files on disk, so the expected line does not depend on the cipher's
    // output length.
    const auto size = [](const fs::path& a, const fs::path& b) {
        return std::to_string(fs::file_size(a) + fs::file_size(b));
    };
    // The source holds three levels and one .meta file, so 3 of 4. The target lost 3.txt, so 2 of
    // 2. The editor folder received no .meta file, so 3 of 3.
    for (const std::string& line :
         std::vector<std::string>{std::string("原始文件数量: 3 (总文件: 4)"), "加密文件数量: 2 (总文件: 2)",
                                  "编辑器配置文件数量: 3 (总文件: 3)",
                                  "加密文件总大小: " + size(Target() / "1.txt", Target() / "2.txt") + " 字节"}) {
        EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] " + line)) << line;
    }

    EXPECT_TRUE(LevelConfigEncryptor::CleanEncryptedFiles());
    EXPECT_FALSE(fs::exists(Target()));
    // Cleaning a folder that is already gone counts as success and logs that there was nothing to
    // do.
    EXPECT_TRUE(LevelConfigEncryptor::CleanEncryptedFiles());
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 加密文件目录不存在，无需清理"));
    EXPECT_TRUE(LevelConfigEncryptor::CleanEditorConfigDirectory());
    EXPECT_FALSE(fs::exists(Editor()));
    EXPECT_TRUE(fs::exists(Source() / "1.json"));
}

TEST_F(LevelBatchToolTest, SvnRunsAsAnArgumentVectorInTheSourceFolder)
{
    // A folder name with a quote in it stays one argument.
    const fs::path quoted = work.Path() / "Plain" / "Level \"x\" --force";
    // Built into one command string, this name could break at its quote and spaces and pass
    // --force to svn as an option of its own.
    work.Write("Plain/Level \"x\" --force/4.json", R"({"levelId": 4})");
    LevelConfigEncryptor::SetDirectories(quoted.string(), "", "");
    LevelConfigEncryptor::SetSvnConfig(true, FakeSvn(), 5000);
    SvnMode("ok");

    engine::ScopedLogCapture log;
    EXPECT_TRUE(LevelConfigEncryptor::ExecuteSvnUpdateWithRevert());
    // The child's pwd may print the resolved path when the temporary folder lies behind a symbolic
    // link, so the expected folder is resolved too.
    const std::string where = fs::canonical(quoted).string();
    // The log holds two runs: revert with its three arguments and the working folder, then update
    // with its four and the folder. It must be read before CheckSvnStatus, which runs the script
    // again and appends to it.
    EXPECT_EQ(ReadFile(work.Path() / "svn-args"), "revert\n" + quoted.string() + "\n--recursive\n" + where +
                                                      "\nupdate\n" + quoted.string() + "\n--accept\npostpone\n" +
                                                      where + "\n");
    for (const char* line :
         {"开始执行完整的SVN更新流程...", "步骤1: 执行SVN Revert...", "开始执行SVN Revert...", "SVN Revert成功完成",
          "步骤2: 执行SVN Update...", "SVN Update成功完成", "SVN输出: At revision 42.", "完整的SVN更新流程执行成功"}) {
        EXPECT_TRUE(log.Contains(std::string("[LevelConfigEncryptor] ") + line)) << line;
    }
    EXPECT_TRUE(LevelConfigEncryptor::CheckSvnStatus());
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] SVN状态: At revision 42."));
}

TEST_F(LevelBatchToolTest, SvnFailuresAndTimeOutsAreLoggedAndEncipheringGoesOn)
{
    WriteSource("9.json", R"({"levelId": 9})");
    // The short time-out keeps the hang row quick, since revert and update both have to run into
    // it.
    LevelConfigEncryptor::SetSvnConfig(true, FakeSvn(), 400);
    const struct {
        const char* mode;
        std::vector<std::string> lines;
    } rows[] = {
        {"fail",
         {"SVN Revert失败，退出码: 1", "SVN错误: conflict in 12.json", "SVN Revert失败，但继续执行Update",
          "SVN Update失败，退出码: 1", "SVN Update失败", "SVN更新流程失败，是否继续加密？"}},
        {"hang", {"SVN Revert超时 (400ms)", "SVN Update超时 (400ms)", "SVN更新流程失败，是否继续加密？"}},
    };
    for (const auto& row : rows) {
        SvnMode(row.mode);
        engine::ScopedLogCapture log;
        const auto start = std::chrono::steady_clock::now();
        const LevelConfigEncryptor::BatchResult result = LevelConfigEncryptor::EncryptAllLevelConfigs();
        // Two time-outs of 400 ms take about 0.8 s, while a wait for the script's sleeps would
        // take 30 s. The 4 s bound tells the two apart and leaves room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << row.mode;
        // A failed update does not stop the batch. In the second row 9.txt already exists and is
        // still counted as succeeded.
        EXPECT_EQ(result.succeeded, 1) << row.mode;
        for (const std::string& line : row.lines) {
            EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] " + line)) << row.mode << ": " << line;
        }
    }

    engine::ScopedLogCapture log;
    // A program that cannot be started is logged as an exception, not as an exit code.
    LevelConfigEncryptor::SetSvnConfig(true, (work.Path() / "no-svn-here").string(), 400);
    EXPECT_FALSE(LevelConfigEncryptor::ExecuteSvnUpdate());
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 执行SVN Update时发生异常: "));
    LevelConfigEncryptor::SetDirectories((work.Path() / "gone").string(), "", "");
    // The svn path still names no program, so the missing-folder line shows that the folder is
    // checked before anything is launched.
    EXPECT_FALSE(LevelConfigEncryptor::ExecuteSvnRevert());
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 源目录不存在: " + (work.Path() / "gone").string()));
    LevelConfigEncryptor::SetSvnConfig(false, "svn", 400);
    // Switched off, the three calls report success although the source folder set above does not
    // exist: the switch is tested first.
    EXPECT_TRUE(LevelConfigEncryptor::ExecuteSvnUpdate());
    EXPECT_TRUE(LevelConfigEncryptor::ExecuteSvnRevert());
    EXPECT_TRUE(LevelConfigEncryptor::ExecuteSvnUpdateWithRevert());
    for (const char* line : {"SVN更新已禁用，跳过更新", "SVN更新已禁用，跳过还原", "SVN更新已禁用，跳过更新流程"}) {
        EXPECT_TRUE(log.Contains(std::string("[LevelConfigEncryptor] ") + line)) << line;
    }
}

TEST_F(LevelBatchToolTest, SingleFilesAndLevelResourcesByName)
{
    WriteSource("30.json", R"({"levelId": 30, "step": 12})");
    engine::ScopedLogCapture log;
    // The requested name ends in .json, but the output gets the configured extension, so the file
    // appears as 30.txt.
    const std::string out = (work.Path() / "Single" / "30.json").string();
    EXPECT_TRUE(LevelConfigEncryptor::EncryptSingleFile((Source() / "30.json").string(), out));
    EXPECT_TRUE(fs::exists(work.Path() / "Single" / "30.txt"));
    EXPECT_TRUE(fs::exists(Editor() / "30.json"));
    // Unlike the batch, the single-file call does not overwrite: an existing output is kept and
    // the call returns false.
    EXPECT_FALSE(LevelConfigEncryptor::EncryptSingleFile((Source() / "30.json").string(), out));
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 文件已存在，跳过: 30.json -> 30.txt"));
    // Deciphering replaces the extension as well, so the requested x.txt is written as x.json.
    EXPECT_TRUE(LevelConfigEncryptor::DecryptSingleFile((work.Path() / "Single" / "30.txt").string(),
                                                        (work.Path() / "Back" / "x.txt").string()));
    EXPECT_EQ(ReadFile(work.Path() / "Back" / "x.json"), R"({"levelId": 30, "step": 12})");

    // By name: saved under the application data folder's Resources/Configs/Level/, read from the game's.
    auto record = std::make_shared<GameLevelConfig>();
    record->levelId = 31;
    record->step = 17;
    EXPECT_TRUE(LevelConfigEncryptor::SaveLevelConfig("31", record));
    EXPECT_TRUE(fs::exists(work.Path() / "Resources" / "Configs" / "Level" / "31.txt"));
    // Comparing pointers shows that the cache hands out the saved instance itself, not a copy read
    // back from the file.
    EXPECT_EQ(LevelConfigEncryptor::LoadLevelConfig<GameLevelConfig>("31"), record) << "from the cache";
    EXPECT_EQ(LevelConfigEncryptor::LoadLevelConfig<TrashConfig>("31"), nullptr) << "cached as another type";
    EXPECT_EQ(LevelConfigEncryptor::GetCacheInfo(), "缓存配置数量: 1");
    LevelConfigEncryptor::ClearCache();
    // The saved file is still on disk under the application data folder, but with the cache empty
    // the lookup goes to the game's resources, where 31 is not yet present.
    EXPECT_FALSE(LevelConfigEncryptor::HasLevelConfig("31"));
    WriteResource("Configs/Level/31.txt", ReadFile(work.Path() / "Resources" / "Configs" / "Level" / "31.txt"));
    EXPECT_TRUE(LevelConfigEncryptor::HasLevelConfig("31"));
    const std::shared_ptr<GameLevelConfig> loaded = LevelConfigEncryptor::LoadLevelConfig<GameLevelConfig>("31");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->step, 17);
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 成功加载关卡配置: 31"));
    EXPECT_EQ(LevelConfigEncryptor::LoadLevelConfig<GameLevelConfig>("404"), nullptr);
    EXPECT_TRUE(log.Contains("[LevelConfigEncryptor] 找不到加密的关卡配置文件: 404.txt"));
    const std::vector<std::string> names = LevelConfigEncryptor::GetAllLevelNames();
    // The resource copy also holds the game's own levels, so the test asks for membership and not
    // for an exact list.
    EXPECT_NE(std::find(names.begin(), names.end(), "31"), names.end());
}

} // namespace

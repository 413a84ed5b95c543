/*
 * Exercises the file helpers on real files and on plain byte strings. The file-system tests build
 * a small tree with Write, hand the helpers absolute paths from At, and read results back with
 * ReadRaw, so a check does not lean on the helper under test. Failures show up in two ways: some
 * helpers return an empty or false result and leave a message in m_Log, while others throw. The
 * tests of names and encodings need no folder, apart from the conversion test, which compares
 * whole files byte for byte.
 */
#include "foundation/tools/FileTools.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The view carries its own length, so a std::string keeps zero bytes inside it, as PNG data needs,
// while a bare literal ends at its first zero byte.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Binary mode keeps line ends and byte-order marks as they are on disk. A file that cannot be
// opened reads as an empty string, so comparing with non-empty content also proves that the file
// exists.
std::string ReadRaw(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream out;
    out << stream.rdbuf();
    return out.str();
}

// Folder iteration has no guaranteed order, so listings are sorted before they are compared. The
// list is taken by value and the caller's copy keeps its order.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder under the system's temporary folder for each test.
class FileToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device seed;
        // The random number keeps runs that share the temporary folder from meeting each other's
        // files.
        m_Root = fs::temp_directory_path() / ("foundation_files_" + std::to_string(seed()));
        fs::create_directories(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }

    // Only joins the path and creates nothing. The same string form is expected back in log
    // messages and listings, so tests build those expectations with At too.
    std::string At(const std::string& relative) const { return (m_Root / relative).string(); }
    // Creates the parent folders first, because an ofstream does not. An existing file is
    // replaced.
    void Write(const std::string& relative, std::string_view content) const
    {
        fs::create_directories((m_Root / relative).parent_path());
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the next call reads it.
        std::ofstream(m_Root / relative, std::ios::binary) << content;
    }

    fs::path m_Root;
    // Built with the fixture, before SetUp runs, and it keeps collecting through the whole test;
    // messages from earlier steps stay in it.
    engine::ScopedLogCapture m_Log;
};

TEST(FileNames, SplitNamesAndExtensions)
{
    EXPECT_EQ(FileTools::GetFileNameBySring("a\\b/c.txt"), "c.txt");
    EXPECT_EQ(FileTools::GetFileNameBySring("plain"), "plain");
    EXPECT_EQ(FileTools::GetFileNameByPath("/x/y/z.json"), "z.json");
    // Only the last extension goes: "c.tar.gz" becomes "c.tar", not "c".
    EXPECT_EQ(FileTools::RemoveExpandName("c.tar.gz"), "c.tar");
    EXPECT_EQ(FileTools::RemoveExpandName("README"), "README");
    EXPECT_EQ(FileTools::GetExpandName("c.tar.gz"), "gz");
    // A name without a dot comes back whole, so a caller cannot tell "no extension" from the
    // result alone.
    EXPECT_EQ(FileTools::GetExpandName("README"), "README");
}

TEST(FileNames, ExtensionFilter)
{
    const std::vector<std::string> none;
    const std::vector<std::string> some{"txt", "json"};
    // A null list means no filtering at all, while an empty list turns "a.txt" away.
    EXPECT_TRUE(FileTools::ExpandFilter("a.txt", nullptr));
    EXPECT_FALSE(FileTools::ExpandFilter("a.txt", &none));
    // Names without a dot do not follow a plain lookup in the list: "README" passes an empty list,
    // and "json" below is refused by a list that holds "json".
    EXPECT_TRUE(FileTools::ExpandFilter("README", &none));
    EXPECT_TRUE(FileTools::ExpandFilter("a.json", &some));
    EXPECT_FALSE(FileTools::ExpandFilter("a.jsonx", &some));
    EXPECT_FALSE(FileTools::ExpandFilter("json", &some));
}

TEST_F(FileToolsTest, TextRoundTripWithoutByteOrderMark)
{
    const std::string text = "关卡 level\n第二行";
    // Neither folder exists yet, so the write has to create both levels.
    ASSERT_TRUE(FileTools::WriteStringByFile(At("deep/er/out.txt"), text));
    EXPECT_EQ(ReadRaw(At("deep/er/out.txt")), text); // no byte-order mark in front
    EXPECT_EQ(FileTools::ReadStringByFile(At("deep/er/out.txt")), text);

    Write("bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(FileTools::ReadStringByFile(At("bom.txt")), "hello");
    // The length is given because the literal holds zero bytes. After the mark FF FE come two
    // little-endian units, 68 00 and 69 00, which read as "hi".
    Write("utf16.txt", std::string("\xFF\xFEh\0i\0", 6));
    EXPECT_EQ(FileTools::ReadStringByFile(At("utf16.txt")), "hi");
}

TEST_F(FileToolsTest, TextResourcesByPathWithoutExtension)
{
    Write("res/Configs/DailySign.json", R"({"days":7})");
    engine::testing::DriverOptions options;
    // Resource paths are resolved against this folder, and the caller leaves the extension out:
    // "Configs/DailySign" finds Configs/DailySign.json.
    options.resourcesDir = m_Root / "res";
    engine::testing::Driver driver(options);
    EXPECT_EQ(FileTools::ReadStringByResource("Configs/DailySign"), R"({"days":7})");
    EXPECT_EQ(FileTools::ReadStringByResource("Configs/Missing"), "");
}

TEST_F(FileToolsTest, MissingFilesAreLoggedNotRaised)
{
    EXPECT_EQ(FileTools::ReadStringByFile(At("none.txt")), "");
    EXPECT_TRUE(m_Log.Contains("path dont exists ! : " + At("none.txt")));
    FileTools::DeleteFile(At("none.txt"));
    EXPECT_TRUE(m_Log.Contains("File:[" + At("none.txt") + "] dont exists"));

    Write("gone.txt", "x");
    FileTools::DeleteFile(At("gone.txt"));
    EXPECT_FALSE(fs::exists(At("gone.txt")));

    // A regular file sits where the parent folder is needed, which makes creation fail without
    // depending on access rights.
    Write("blocker", "a file where a folder should be");
    EXPECT_FALSE(FileTools::CreateFile(At("blocker/child.txt"), Bytes("x")));
    EXPECT_TRUE(m_Log.Contains("File Create Fail! \n", engine::LogLevel::Error));
}

TEST_F(FileToolsTest, WritesTexturesAsPngFiles)
{
    engine::Texture2D shot(2, 2, "shot");
    shot.SetPixel(0, 0, engine::Color::Red());
    shot.SetPixel(1, 1, engine::Color(0, 0, 1, 0.5f));
    // The old content is no image, so decoding it later succeeds only if the write replaced it.
    Write("shots/old.png", "an older file");
    ASSERT_TRUE(FileTools::WriteTexture2DByFile(At("shots/old.png"), shot));
    ASSERT_TRUE(FileTools::WriteTexture2DByFile(At("new/folder/shot.png"), shot));
    for (const char* written : {"shots/old.png", "new/folder/shot.png"}) {
        const std::string file = ReadRaw(At(written));
        // Starts at another size than the source, so the pixel comparison also shows that loading
        // took over the 2 by 2 size.
        engine::Texture2D back(1, 1);
        ASSERT_TRUE(back.LoadImage(Bytes(file))) << written;
        EXPECT_EQ(back.GetPixels32(), shot.GetPixels32()) << written;
    }

    engine::Texture2D packed(2, 2, "packed");
    // Pixels that cannot be read cannot be encoded. The helper must report this before it leaves a
    // file behind, hence the check that none exists.
    packed.SetReadable(false);
    EXPECT_FALSE(FileTools::WriteTexture2DByFile(At("packed.png"), packed));
    EXPECT_FALSE(fs::exists(At("packed.png")));
    EXPECT_TRUE(m_Log.Contains("WriteTexture2DByFile: " + At("packed.png"), engine::LogLevel::Error));
}

TEST_F(FileToolsTest, CreatesFoldersForPaths)
{
    EXPECT_TRUE(FileTools::CreatPath(At("a/b/c")));
    EXPECT_TRUE(fs::is_directory(At("a/b/c")));
    // A folder that is already there counts as success, so callers may repeat the call.
    EXPECT_TRUE(FileTools::CreatPath(At("a/b/c")));
    // The last part is taken as a file name: levels/car is created, 7.json is not.
    EXPECT_TRUE(FileTools::CreatFilePath(At("levels/car/7.json")));
    EXPECT_TRUE(fs::is_directory(At("levels/car")));
    EXPECT_FALSE(fs::exists(At("levels/car/7.json")));
}

TEST_F(FileToolsTest, CopyFiltersChineseNamesAndNameLists)
{
    Write("src/关卡1.json", "cn");
    Write("src/level1.json", "one");
    Write("src/备份/old.json", "old");
    Write("src/sub/level2.json", "two");
    Write("src/sub/keep.txt", "keep");

    // With true as third argument, names containing Chinese characters are left out. This holds
    // for folders too, and a skipped folder takes its whole content with it.
    FileTools::CopyDirectory(At("src"), At("dst"), true);
    EXPECT_FALSE(fs::exists(At("dst/关卡1.json")));
    EXPECT_FALSE(fs::exists(At("dst/备份")));
    EXPECT_EQ(ReadRaw(At("dst/level1.json")), "one");
    EXPECT_EQ(ReadRaw(At("dst/sub/level2.json")), "two");
    EXPECT_TRUE(m_Log.Contains("level1.json"));

    // The list holds full file names and applies to files only: "sub" is not in it, yet the copy
    // goes into that folder and finds level2.json there.
    const std::vector<std::string> only{"level2.json"};
    FileTools::CopyDirectory(At("src"), At("listed"), false, &only);
    EXPECT_TRUE(fs::exists(At("listed/sub/level2.json")));
    EXPECT_FALSE(fs::exists(At("listed/level1.json")));
    EXPECT_FALSE(fs::exists(At("listed/sub/keep.txt")));

    // Changes the earlier copy so that the next call has to overwrite it; "one" can come back only
    // from the source.
    Write("dst/level1.json", "changed");
    FileTools::CopyDirectory(At("src"), At("dst"));
    EXPECT_EQ(ReadRaw(At("dst/level1.json")), "one"); // replaced

    EXPECT_THROW(FileTools::CopyDirectory(At("missing"), At("x")), fs::filesystem_error);
}

// Unlike CopyDirectory, an existing target file wins: a.txt stays "old", while the absent
// sub/b.txt is still added. A missing source throws in both.
TEST_F(FileToolsTest, SafeCopyKeepsExistingFiles)
{
    Write("src/a.txt", "new");
    Write("src/sub/b.txt", "new b");
    Write("dst/a.txt", "old");
    FileTools::SafeCopyDirectory(At("src"), At("dst"));
    EXPECT_EQ(ReadRaw(At("dst/a.txt")), "old");
    EXPECT_EQ(ReadRaw(At("dst/sub/b.txt")), "new b");
    EXPECT_THROW(FileTools::SafeCopyDirectory(At("missing"), At("dst")), fs::filesystem_error);
}

// Both delete helpers clear nested folders as well but leave the top folder standing. A missing
// folder throws, whereas DeleteFile only logs a missing file.
TEST_F(FileToolsTest, DeletesContentsButKeepsTheFolder)
{
    Write("tree/a.txt", "a");
    Write("tree/sub/deeper/b.txt", "b");
    FileTools::DeleteDirectory(At("tree"));
    EXPECT_TRUE(fs::is_directory(At("tree")));
    EXPECT_TRUE(fs::is_empty(At("tree")));

    Write("safe/a.txt", "a");
    Write("safe/sub/b.txt", "b");
    FileTools::SafeDeleteDirectory(At("safe"));
    EXPECT_TRUE(fs::is_empty(At("safe")));

    EXPECT_THROW(FileTools::DeleteDirectory(At("missing")), fs::filesystem_error);
    EXPECT_THROW(FileTools::SafeDeleteDirectory(At("missing")), fs::filesystem_error);
}

TEST_F(FileToolsTest, MovesOnlyExistingFolders)
{
    Write("from/a.txt", "a");
    EXPECT_TRUE(FileTools::MoveDirectory(At("from"), At("to")));
    EXPECT_EQ(ReadRaw(At("to/a.txt")), "a");
    EXPECT_FALSE(fs::exists(At("from")));
    // The source has already moved away, so there is nothing to do, yet the result is true. True
    // therefore does not prove that a folder was moved; the target has to be checked.
    EXPECT_TRUE(FileTools::MoveDirectory(At("from"), At("elsewhere")));
    EXPECT_FALSE(fs::exists(At("elsewhere")));
}

TEST_F(FileToolsTest, Listings)
{
    Write("list/one.json", "");
    Write("list/two.txt", "");
    Write("list/level_3.json", "");
    // The dot in the folder name matters: the folder listing cuts names at it just as for files,
    // giving "folder".
    Write("list/folder.v2/x.json", "");
    Write("list/plain/y.txt", "");

    // The InPath listings look at the top level only and return bare names without extension, so
    // x.json and y.txt do not appear.
    EXPECT_EQ(Sorted(FileTools::GetAllDirectorysInPath(At("list"))), (std::vector<std::string>{"folder", "plain"}));
    EXPECT_EQ(Sorted(FileTools::GetAllFileNamesInPath(At("list"))),
              (std::vector<std::string>{"level_3", "one", "two"}));
    // The extension is written with its dot here, while the list passed to GetAllFileNamesByPath
    // further down has "json" without one.
    EXPECT_EQ(Sorted(FileTools::GetAllFileNamesInPath(At("list"), ".json")),
              (std::vector<std::string>{"level_3", "one"}));
    EXPECT_EQ(FileTools::GetAllFileNamesInPath(At("list"), "level", ".json"), (std::vector<std::string>{"level_3"}));
    EXPECT_EQ(Sorted(FileTools::GetAllFileNamesInPath(At("list"), "", "")),
              (std::vector<std::string>{"level_3", "one", "two"}));
    // A missing folder gives an empty list here; GetAllFileNamesByPath throws for the same input.
    EXPECT_TRUE(FileTools::GetAllFileNamesInPath(At("missing")).empty());
    EXPECT_TRUE(FileTools::GetAllDirectorysInPath(At("missing")).empty());

    const std::vector<std::string> json{"json"};
    // This listing goes into subfolders and returns full paths with their extensions.
    EXPECT_EQ(Sorted(FileTools::GetAllFileNamesByPath(At("list"), &json)),
              (std::vector<std::string>{At("list/folder.v2/x.json"), At("list/level_3.json"), At("list/one.json")}));
    EXPECT_EQ(FileTools::GetAllFileNamesByPath(At("list")).size(), 5u);
    EXPECT_THROW(FileTools::GetAllFileNamesByPath(At("missing")), fs::filesystem_error);
}

TEST_F(FileToolsTest, WalkGoesOnAfterAHandlerFails)
{
    Write("walk/a.json", "");
    Write("walk/b.txt", "");
    Write("walk/sub/c.json", "");
    std::vector<std::string> seen;
    FileTools::RecursionFileExecute(At("walk"), "json", [&seen](const std::string& path) {
        seen.push_back(path);
        // The path is recorded before the throw, so the failing file counts as seen. The walk must
        // log the exception and still reach sub/c.json.
        if (path.ends_with("a.json")) {
            throw std::runtime_error("broken level");
        }
    });
    EXPECT_EQ(Sorted(seen), (std::vector<std::string>{At("walk/a.json"), At("walk/sub/c.json")}));
    EXPECT_TRUE(m_Log.Contains("RecursionFileExecute Error :" + At("walk/a.json") + " Exception:broken level",
                               engine::LogLevel::Error));

    seen.clear();
    // Without an extension the walk hands over each file, the .txt one included: three in all.
    FileTools::RecursionFileExecute(At("walk"), std::nullopt,
                                    [&seen](const std::string& path) { seen.push_back(path); });
    EXPECT_EQ(seen.size(), 3u);
}

TEST(TextEncodings, Utf8Check)
{
    EXPECT_TRUE(FileTools::IsUTF8Bytes(Bytes("")));
    EXPECT_TRUE(FileTools::IsUTF8Bytes(Bytes("plain")));
    // C3 announces a two-byte character and E5 below a three-byte one; each following byte must
    // lie between 80 and BF.
    EXPECT_TRUE(FileTools::IsUTF8Bytes(Bytes("\xC3\xA9")));
    EXPECT_TRUE(FileTools::IsUTF8Bytes(Bytes("\xE5\x85\xB3")));
    EXPECT_FALSE(FileTools::IsUTF8Bytes(Bytes("\xFF\xFE")));
    // A continuation byte with no lead byte before it is invalid, and so is C3 followed by 41,
    // which lies below 80.
    EXPECT_FALSE(FileTools::IsUTF8Bytes(Bytes("\x80")));
    EXPECT_FALSE(FileTools::IsUTF8Bytes(Bytes("\xC3\x41")));
    // Input that ends inside a character throws instead of returning false: C3 lacks one byte, and
    // E5 85 lacks the third.
    EXPECT_THROW(FileTools::IsUTF8Bytes(Bytes("\xC3")), std::runtime_error);
    EXPECT_THROW(FileTools::IsUTF8Bytes(Bytes("ok\xE5\x85")), std::runtime_error);
}

TEST(TextEncodings, RecognisesByContentThenByteOrderMark)
{
    struct Case {
        std::string bytes;
        TextEncoding expected;
    };
    // Valid UTF-8 is accepted with or without a mark. FF and FE cannot occur in UTF-8, so those
    // texts are told apart by their marks. In the last row E9 would need a continuation byte but
    // is followed by "t", and with no mark the answer is Default. The "A" stands in a literal of
    // its own because it would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"plain", TextEncoding::UTF8},
        {"\xEF\xBB\xBFwith mark", TextEncoding::UTF8},
        {std::string("\xFE\xFF\0A", 4), TextEncoding::UTF16BigEndian},
        {std::string("\xFF\xFE"
                     "A\0",
                     4),
         TextEncoding::UTF16LittleEndian},
        {std::string("\xFF\xFE\x73\x51", 4), TextEncoding::UTF16LittleEndian}, // a text starting with 关
        {"\xFF\xFE", TextEncoding::UTF16LittleEndian},
        {"\xE9t\xE9", TextEncoding::Default}, // Latin-1 bytes
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.bytes);
        EXPECT_EQ(FileTools::GetEncodingType(stream), c.expected) << "bytes: " << c.bytes;
    }
    // The UTF-8 check comes first, so its exception for a cut-off character reaches callers of the
    // detection too.
    std::istringstream truncated("ok\xC3");
    EXPECT_THROW(FileTools::GetEncodingType(truncated), std::runtime_error);
}

TEST_F(FileToolsTest, ConvertsBetweenEncodings)
{
    // One character each of one, two and three UTF-8 bytes: U+0041, U+00E9 and U+5173.
    const std::string text = "Aé关";
    Write("in.txt", text);
    FileTools::ConvertFileEncoding(At("in.txt"), At("le.txt"), TextEncoding::UTF16LittleEndian);
    // Two bytes of mark and three two-byte units make 8 bytes; U+5173 is stored low byte first as
    // 73 51, and as 51 73 in the big-endian file below.
    EXPECT_EQ(ReadRaw(At("le.txt")), std::string("\xFF\xFE"
                                                 "A\0\xE9\0\x73\x51",
                                                 8));
    EXPECT_EQ(FileTools::GetEncodingType(At("le.txt")), TextEncoding::UTF16LittleEndian);

    FileTools::ConvertFileEncoding(At("le.txt"), At("be.txt"), TextEncoding::UTF16BigEndian);
    EXPECT_EQ(ReadRaw(At("be.txt")), std::string("\xFE\xFF\0A\0\xE9\x51\x73", 8));

    // The result lands in the source file itself, and Default writes UTF-8 without a mark.
    FileTools::ConvertFileEncoding(At("be.txt"), "", TextEncoding::Default);
    EXPECT_EQ(ReadRaw(At("be.txt")), text);

    Write("latin.txt", "\xE9t\xE9");
    FileTools::ConvertFileEncoding(At("latin.txt"), At("fixed.txt"), TextEncoding::UTF8);
    // Each E9 byte that is not valid UTF-8 turns into the replacement character EF BF BD, so the
    // accented letters are lost. Asking for UTF8 explicitly also puts the mark EF BB BF in front,
    // which Default does not.
    EXPECT_EQ(ReadRaw(At("fixed.txt")), "\xEF\xBB\xBF\xEF\xBF\xBDt\xEF\xBF\xBD");

    EXPECT_THROW(FileTools::GetEncodingType(At("missing.txt")), fs::filesystem_error);
}

} // namespace

// The store against damage: every row that still reads on its pages is kept when the file is replaced,
// what is not a file at its path goes aside, an empty or missing store says that a fresh profile
// begins, and while the disk is full a set tries only its own keys.
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Fills a store with 32 known rows, closes it, damages the file on disk and compares what
// PlayerPrefs returns after the next open with what was written. KeyOf and ValueOf compute the
// rows from a number, so no test keeps a copy. LayoutOf asks SQLite where the rows lie before the
// damage, and each DamageCase works out from that how many must survive. PlayerPrefs is one static
// store, so the tests close it before they change its file, and the work that needs a kill or a
// file size limit runs in a forked child.
constexpr int kKeys = 32;

// Pads to two digits, so 5 gives key_05 and the names sort as text in number order up to 99.
std::string KeyOf(int i) { return "key_" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// key_00 is long enough to need overflow pages; the others fill several table pages.
std::string ValueOf(int i)
{
    // About four rows of 900 bytes fit on a 4096-byte page, so the 31 short values need around
    // eight leaf pages.
    const std::size_t length = i == 0 ? 10000 : 900;
    std::string value(length, static_cast<char>('a' + i % 26));
    // The fill letter repeats after 26 keys: key_01 and key_27 both use b. The key written over
    // the start keeps the values distinct, so a value returned under the wrong key fails the
    // comparison.
    value.replace(0, std::min<std::size_t>(KeyOf(i).size(), length), KeyOf(i));
    return value;
}

// How the table's pages lie in a closed store, as SQLite's page statistics tell.
struct Layout {
    long pageSize = 0;
    long pageCount = 0;
    // Page numbers count from 1, so page n starts at byte (n - 1) * pageSize.
    long root = 0;
    std::map<long, int> leafCells; // leaf page to its rows
    std::vector<long> overflow;
};

// Must run on a closed store before the damage. The dbstat table it queries exists only where
// SQLite was built with it. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
Layout LayoutOf(const fs::path& file)
{
    Layout layout;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        // After a failed prepare the statement is null; the step then returns an error instead of
        // a row, and finalizing null does nothing.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            row(statement);
        }
        sqlite3_finalize(statement);
    };
    each("SELECT page_size, page_count FROM pragma_page_size, pragma_page_count;", [&](sqlite3_stmt* s) {
        layout.pageSize = sqlite3_column_int64(s, 0);
        layout.pageCount = sqlite3_column_int64(s, 1);
    });
    each("SELECT rootpage FROM sqlite_schema WHERE name = 'prefs';",
         [&](sqlite3_stmt* s) { layout.root = sqlite3_column_int64(s, 0); });
    each("SELECT pageno, pagetype, ncell FROM dbstat WHERE name = 'prefs';", [&](sqlite3_stmt* s) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // Internal pages match neither branch: the expected counts are built from the rows on leaf
        // pages.
        if (type == "leaf") {
            layout.leafCells[sqlite3_column_int64(s, 0)] = sqlite3_column_int(s, 2);
        } else if (type == "overflow") {
            layout.overflow.push_back(sqlite3_column_int64(s, 0));
        }
    });
    sqlite3_close(db);
    return layout;
}

// Offset and length are in bytes. A failed ASSERT here leaves only this helper, and the calling
// test goes on.
void Overwrite(const fs::path& file, long offset, long length)
{
    // Opening for in and out together keeps the rest of the file; out alone would truncate it.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    out << std::string(static_cast<std::size_t>(length), '\x5a');
    ASSERT_TRUE(out.good());
}

class PrefsDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/antgame-damage-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / PlayerPrefs::kFileName;
    }
    void TearDown() override
    {
        // The static store outlives the fixture, so without this the next test would begin with a
        // store still open on a deleted file.
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }

    // Closing at the end leaves the rows in the main file, where LayoutOf and the damage functions
    // work.
    void Fill()
    {
        ASSERT_TRUE(PlayerPrefs::Open(file));
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_TRUE(PlayerPrefs::SetString(KeyOf(i), ValueOf(i)));
        }
        PlayerPrefs::Close();
    }

    // The keys the open store holds with their written value; a wrong value fails the test.
    int KeptKeys()
    {
        int kept = 0;
        for (int i = 0; i < kKeys; ++i) {
            if (PlayerPrefs::HasKey(KeyOf(i))) {
                EXPECT_EQ(PlayerPrefs::GetString(KeyOf(i)), ValueOf(i)) << KeyOf(i);
                ++kept;
            }
        }
        return kept;
    }

    fs::path dir;
    fs::path file;
};

struct DamageCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    // Damages the closed file; returns how many of the keys still stand on pages that read.
    std::function<int(const fs::path&, const Layout&)> damage;
};

// googletest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Leaves 3, 5 and 9 with four rows each and a last page of 5 give 8. A row counts by its leaf
// alone, so a value with overflow pages is counted rightly only if those pages survive too.
int RowsOnPagesUpTo(const Layout& layout, long lastPage)
{
    int rows = 0;
    for (const auto& [page, cells] : layout.leafCells) {
        rows += page <= lastPage ? cells : 0;
    }
    return rows;
}

class PrefsDamageTable : public PrefsDamageTest, public ::testing::WithParamInterface<DamageCase> {};

// Opens twice after the damage: the first open must report it and bring the rows back, the second
// shows that they were written to the file and not just held in memory.
TEST_P(PrefsDamageTable, EveryRowThatStillReadsIsKeptInTheFreshFile)
{
    Fill();
    const Layout layout = LayoutOf(file);
    ASSERT_GT(layout.leafCells.size(), 3u) << "the keys fill several pages";
    ASSERT_FALSE(layout.overflow.empty());
    for (const long page : layout.overflow) {
        // The half cut keeps pages up to pageCount / 2. An overflow page beyond that would lose
        // key_00's value while its leaf row was still counted.
        ASSERT_LE(page, layout.pageCount / 2) << "key_00's long value lies in the first half";
    }
    const int readable = GetParam().damage(file, layout);

    std::vector<engine::PrefsProblem> heard;
    // Subscribed before the open, since the damage is reported during it. The list is declared
    // first so that it outlives the subscription that fills it.
    engine::ScopedSubscription listening =
        PlayerPrefs::Problem().Subscribe([&](const engine::PrefsProblem& p) { heard.push_back(p); });
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, engine::PrefsProblem::Kind::Damaged);
    EXPECT_EQ(KeptKeys(), readable);
    // Keeps a case from passing with nothing expected and nothing kept.
    EXPECT_GT(readable, 0);
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 1));
    PlayerPrefs::Close();

    // The fresh file holds them and opens cleanly.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::CurrentProblem().has_value());
    EXPECT_EQ(KeptKeys(), readable);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, PrefsDamageTable,
    ::testing::Values(DamageCase{"TheTableRootPage",
                                 [](const fs::path& file, const Layout& layout) {
                                     // With more than three leaves the root holds only pointers to
                                     // other pages, so all the rows still stand. A root of 2 with
                                     // 4096-byte pages overwrites bytes 4096 to 8191.
                                     Overwrite(file, (layout.root - 1) * layout.pageSize, layout.pageSize);
                                     return kKeys;
                                 }},
                      DamageCase{"TheFileCutInHalf",
                                 [](const fs::path& file, const Layout& layout) {
                                     // Whole pages are kept: of 21 pages, 1 to 10 remain.
                                     const long kept = layout.pageCount / 2;
                                     fs::resize_file(file, static_cast<std::uintmax_t>(kept * layout.pageSize));
                                     return RowsOnPagesUpTo(layout, kept);
                                 }},
                      DamageCase{"TheLastPageCut",
                                 [](const fs::path& file, const Layout& layout) {
                                     // Cuts into the last page only: 20 pages of 4096 bytes shrink
                                     // from 81920 to 79872, and the rows of page 20 are not
                                     // expected back.
                                     fs::resize_file(file,
                                                     static_cast<std::uintmax_t>(layout.pageCount * layout.pageSize -
                                                                                 layout.pageSize / 2));
                                     return RowsOnPagesUpTo(layout, layout.pageCount - 1);
                                 }},
                      DamageCase{"TheHeaderOverwritten",
                                 [](const fs::path& file, const Layout&) {
                                     // SQLite's file header is exactly the first 100 bytes; the
                                     // content of page 1 begins after it, so no row is touched.
                                     Overwrite(file, 0, 100);
                                     return kKeys;
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsDamageTest, CommittedLogFramesAreReadOverADamagedFile)
{
    // Fill has closed the store by the fork; an open SQLite connection must not be carried into a
    // child process.
    Fill();
    // A process sets a key and is killed: the set stands only in the log beside the file.
    const pid_t child = ::fork();
    if (child == 0) {
        engine::Log::SetStderrEnabled(false);
        if (!PlayerPrefs::Open(file) || !PlayerPrefs::SetString(KeyOf(5), "set in the log")) {
            ::_exit(3);
        }
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if the child left through _exit(3), so a failed open or set in the child ends the test
    // here.
    ASSERT_TRUE(WIFSIGNALED(status));
    fs::path wal = file;
    wal += "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    // The root of the table in the main file is damaged; the log does not hold that page.
    sqlite3* db = nullptr;
    // Read-only, because a writing connection that closes last would copy the log into the main
    // file and delete it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs';", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const long root = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    Overwrite(file, (root - 1) * 4096, 4096);

    engine::ScopedLogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // The main file was filled with ValueOf(5), so this passes only if the newer value in the log
    // wins.
    EXPECT_EQ(PlayerPrefs::GetString(KeyOf(5)), "set in the log");
    for (int i = 0; i < kKeys; ++i) {
        if (i != 5) {
            EXPECT_EQ(PlayerPrefs::GetString(KeyOf(i)), ValueOf(i)) << KeyOf(i);
        }
    }
}

TEST_F(PrefsDamageTest, AnEmptyOrMissingStoreSaysAFreshProfileBegins)
{
    Fill();
    fs::resize_file(file, 0);
    {
        engine::ScopedLogCapture capture;
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_TRUE(capture.Contains("is empty (0 bytes); a fresh profile begins", engine::LogLevel::Warning));
        EXPECT_FALSE(PlayerPrefs::HasKey(KeyOf(1)));
        // Lets the second half tell a new store from one that was carried over.
        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
    }
    fs::remove(file);
    {
        engine::ScopedLogCapture capture;
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_TRUE(capture.Contains("exists; a fresh profile begins", engine::LogLevel::Info));
        EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
    }
}

TEST_F(PrefsDamageTest, AFolderAtThePathGoesAsideAndValuesStayAcrossOpens)
{
    // Creating the inner folder also makes a folder at the store's own path.
    fs::create_directories(file / "inside");
    std::ofstream(file / "inside" / "note.txt") << "kept";
    std::vector<engine::PrefsProblem> heard;
    engine::ScopedSubscription listening =
        PlayerPrefs::Problem().Subscribe([&](const engine::PrefsProblem& p) { heard.push_back(p); });
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(capture.Contains("is a folder, not a store; it is moved aside", engine::LogLevel::Warning));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, engine::PrefsProblem::Kind::Damaged);
    EXPECT_TRUE(PlayerPrefs::SetInt("level", 12));
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12) << "kept across opens";
    EXPECT_FALSE(PlayerPrefs::CurrentProblem().has_value());
    PlayerPrefs::Close();
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(fs::exists(heard[0].movedTo / "inside" / "note.txt")) << "the folder is moved whole";

    // A link to a folder goes aside itself; the folder it names stays where it is.
    const fs::path other = dir / "other.sqlite";
    fs::create_directories(dir / "elsewhere");
    fs::create_symlink(dir / "elsewhere", other);
    ASSERT_TRUE(PlayerPrefs::Open(other));
    EXPECT_TRUE(PlayerPrefs::SetInt("x", 1));
    PlayerPrefs::Close();
    EXPECT_TRUE(fs::is_directory(dir / "elsewhere"));
    // symlink_status does not follow links, so this shows that the path is now a file itself and
    // no longer a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(other)));
}

TEST_F(PrefsDamageTest, WhileTheDiskIsFullEachSetTriesOnlyItsOwnKey)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::Close();
    const pid_t child = ::fork();
    if (child == 0) {
        engine::Log::SetStderrEnabled(false);
        // A write past the size limit raises SIGXFSZ, which by default ends the process; ignored,
        // it lets the write fail with an error as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        if (!PlayerPrefs::Open(file)) {
            ::_exit(10);
        }
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, so the child may raise it again later.
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 128 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int failed = 0;
        int i = 0;
        // 5000 values of 60 bytes make 300000 bytes, well over the limit of 131072, so a set
        // should fail before the loop runs out.
        while (failed == 0 && i < 5000) {
            failed = PlayerPrefs::SetString("key_" + std::to_string(i), std::string(60, 'x')) ? 0 : 1;
            ++i;
        }
        if (failed == 0) {
            ::_exit(11);
        }
        // A thousand sets that fail: one attempt each, whatever waits.
        const std::uint64_t before = PlayerPrefs::CommitCount();
        for (int k = 0; k < 1000; ++k) {
            if (PlayerPrefs::SetString("late_" + std::to_string(k), std::string(60, 'y'))) {
                ::_exit(12);
            }
        }
        // The count includes failed attempts. If each set also retried every waiting key in a
        // commit of its own, it would grow by 1 + 2 + ... + 1000 = 500500.
        if (PlayerPrefs::CommitCount() - before != 1000) {
            ::_exit(13);
        }
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child leaves by _exit without closing the store, so the late values the parent looks
        // for must be in the file once this set returns.
        if (!PlayerPrefs::SetInt("count", i) || PlayerPrefs::CurrentProblem()) {
            ::_exit(14);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The code names the step that failed: 10 the open, 11 the limit never reached, 12 a late set
    // that succeeded, 13 the attempt count, 14 the recovery.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    const int count = PlayerPrefs::GetInt("count");
    EXPECT_GT(count, 0);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_EQ(PlayerPrefs::GetString("late_" + std::to_string(k)), std::string(60, 'y')) << k;
    }
}

} // namespace

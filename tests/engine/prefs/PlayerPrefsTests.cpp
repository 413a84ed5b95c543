/*
 * Checks that the key-value store keeps what was set through reopening, a killed process, damaged
 * files, failing writes and symbolic links. PlayerPrefs is reached through static calls, so a test
 * has one store at a time, and closing and opening it again is what proves that a value came from
 * the file. Damage is done to the file behind the store's back, while resource limits and dropped
 * privileges stay inside a forked child that answers with an exit code. Problems are observed
 * through return values, CurrentProblem and the Problem subscription.
 */
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace {

using engine::PlayerPrefs;

// Gives each test a new temporary folder, so stores and files moved aside by one test are not seen
// by another. The file itself is not created here; that is left to Open or to the test.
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
        // The store is closed before its folder is deleted, so no open database is left pointing
        // at removed files.
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    // Runs body in a child process and returns its exit code (-1 when it did not exit).
    static int InChild(const std::function<int()>& body)
    {
        // The child gets a copy of the process, so limits and privileges changed in the body do
        // not touch the parent. Test assertions failing there would not reach the parent either,
        // which is why bodies return distinct codes.
        const pid_t child = ::fork();
        if (child == 0) {
            // The child ends with _exit, which runs no exit handlers and does not flush stdio
            // buffers copied from the parent.
            engine::Log::SetStderrEnabled(false);
            ::_exit(body());
        }
        int status = 0;
        // A child ended by a signal also gives -1, so a crash cannot be taken for the success code
        // 0.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

    // Fills the store with count keys "key_<i>" of 60-byte texts and closes it.
    void Fill(int count)
    {
        ASSERT_TRUE(PlayerPrefs::Open(file));
        for (int i = 0; i < count; ++i) {
            // The letter follows from the index, so HasAll can rebuild the expected text without a
            // list: key_0 holds a's, key_25 z's and key_26 a's again.
            ASSERT_TRUE(
                PlayerPrefs::SetString("key_" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26))));
        }
        PlayerPrefs::Close();
    }

    // Reads through the store, so it covers values still waiting in memory as well as those loaded
    // from the file.
    bool HasAll(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (PlayerPrefs::GetString("key_" + std::to_string(i)) !=
                std::string(60, static_cast<char>('a' + i % 26))) {
                return false;
            }
        }
        return true;
    }

    int MovedAsideFiles() const
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            count += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};

// Overwrites the root page of the store's key index (the file must be closed) with bytes that are no page.
void DamageKeyIndex(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    // Opened read-only, as SQLite is needed here just to find the page; the damage itself is
    // written around it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT rootpage FROM sqlite_schema WHERE type = 'index'), page_size FROM "
                                 "pragma_page_size;",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const long root = sqlite3_column_int64(statement, 0);
    const long pageSize = sqlite3_column_int64(statement, 1);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Page 1 holds the file header and the schema, and hitting it would destroy the whole database
    // instead of the index. A missing index reads as 0 and is caught here as well.
    ASSERT_GT(root, 1);
    // Opening for input and output keeps the existing contents; output alone would cut the file to
    // nothing.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so with pages of 4096 bytes page 3 starts at byte 8192.
    out.seekp((root - 1) * pageSize);
    out << std::string(static_cast<std::size_t>(pageSize), '\x5a');
    ASSERT_TRUE(out.good());
}

// Takes from this process the root user's power to write where the permissions say no.
void DropFileOverrides()
{
    // A pid of 0 means the caller. Version 3 of the interface takes two data blocks of 32
    // capabilities each, and the three cleared below have numbers under 32, so they lie in the
    // first.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    // The current sets are read first so that the later call changes these three bits and leaves
    // the others as they were.
    if (::syscall(SYS_capget, &header, data) != 0) {
        return;
    }
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~mask;
    // Clearing the permitted set too means the process cannot switch these powers back on, so this
    // belongs in a child process.
    data[0].permitted &= ~mask;
    data[0].inheritable &= ~mask;
    ::syscall(SYS_capset, &header, data);
}

TEST_F(PlayerPrefsTest, ValuesSurviveAReopenAndKeepTheirTypes)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("Bramblo_PassedLevel", 12);
    PlayerPrefs::SetFloat("fab_bss_val", 0.1f);
    using namespace std::string_literals;
    // The s suffix builds the string from the literal's full length; from a plain char pointer it
    // would end at the embedded zero byte.
    const std::string text = "{\"UserName\":\"玩家 🐜\",\"nul\":\"a\0b\"}"s;
    // Guards the test data: in UTF-8 the two Chinese characters take 6 bytes and the ant 4, which
    // puts the zero byte at offset 34.
    ASSERT_EQ(text.find('\0'), 34u);
    PlayerPrefs::SetString("Bramblo_SettingData", text);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_PassedLevel"), 12);
    // Compared exactly: 0.1f has no finite binary form, so a store that rounded it on the way to
    // the file would be noticed.
    EXPECT_EQ(PlayerPrefs::GetFloat("fab_bss_val"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_SettingData"), text);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // An empty text is a stored value, so the default must not take its place.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Another type, or a missing key, reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("fab_bss_val", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_PassedLevel", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    PlayerPrefs::SetString("Bramblo_PassedLevel", "now text");
    // The new text replaces the number under the same key; a key does not hold one value per type.
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_PassedLevel", -1), -1);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_SettingData"));
}

TEST_F(PlayerPrefsTest, AProcessKilledRightAfterASetKeepsIt)
{
    // The pipe lets the child report that its sets have returned. Without it the parent might kill
    // the child before anything was written.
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
    // The parent's copy of the write end is closed by now, so if the child exits early this read
    // returns 0 and the test fails instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child makes sure it is gone, and its file locks with it, before the parent
    // opens the same file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the kill ended the child; a normal exit might have closed the store and proved
    // nothing.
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
        // The inner block closes the stream, so the bytes are in the file before the store opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that happen to be here" << std::string(4096, 'x');
    }
    // Must exist before Open, since the warning is logged during that call.
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(capture.Contains("moved aside", engine::LogLevel::Warning));
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // Shows that the replacement is a working database on disk and not a store that lives in
    // memory.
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
    // The driver is given just the folder; the check on File() below shows that it opens the store
    // under the usual name there.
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
    // Opening a file does not carry over values set while no file was open.
    EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
}

TEST_F(PlayerPrefsTest, ADamagedIndexIsFoundAtOpenAndTheKeysAreCarriedIntoAFreshFile)
{
    Fill(1500);
    // The table's pages stay whole and the index alone is ruined, which is why all 1500 keys can
    // still be recovered.
    DamageKeyIndex(file);
    std::vector<engine::PrefsProblem> heard;
    // Subscribed before Open, because the damage is found and reported within that call.
    engine::ScopedSubscription listening =
        PlayerPrefs::Problem().Subscribe([&](const engine::PrefsProblem& p) { heard.push_back(p); });
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, engine::PrefsProblem::Kind::Damaged);
    EXPECT_EQ(heard[0].keysKept, 1500u);
    EXPECT_TRUE(std::filesystem::exists(heard[0].movedTo));
    EXPECT_TRUE(capture.Contains("moved aside", engine::LogLevel::Warning));
    EXPECT_TRUE(HasAll(1500));
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 7));
    PlayerPrefs::Close();

    // The fresh file holds everything, passes the check and is not moved again.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::CurrentProblem().has_value());
    EXPECT_TRUE(HasAll(1500));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 7);
    EXPECT_EQ(MovedAsideFiles(), 1);
    // The listener is still subscribed, so a second report during the reopen would have raised the
    // count to 2.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PlayerPrefsTest, AWriteThatMeetsADamagedFileMovesItAsideAndKeepsEverything)
{
    Fill(200);
    // Opened while the file is still sound, so the check at open passes and the damage has to be
    // met by a later write.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // Another connection points the key index at the table's pages, as a damaged page would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    const char* damage = "PRAGMA writable_schema = ON;"
                         "UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema WHERE name = 'prefs')"
                         " WHERE type = 'index';";
    ASSERT_EQ(sqlite3_exec(other, damage, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA schema_version;", -1, &version, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    // Editing the schema table directly does not change the schema version. Raising it makes the
    // store's open connection drop its cached schema and read the damaged one at its next
    // statement.
    const std::string bump = "PRAGMA schema_version = " + std::to_string(sqlite3_column_int(version, 0) + 1) + ";";
    sqlite3_finalize(version);
    ASSERT_EQ(sqlite3_exec(other, bump.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    std::vector<engine::PrefsProblem> heard;
    engine::ScopedSubscription listening =
        PlayerPrefs::Problem().Subscribe([&](const engine::PrefsProblem& p) { heard.push_back(p); });
    // The letter h is what Fill gave key_7 ('a' + 7), so HasAll(200) still holds after the write.
    // The set must succeed although it is the call that runs into the damage.
    EXPECT_TRUE(PlayerPrefs::SetString("key_7", std::string(60, 'h')));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, engine::PrefsProblem::Kind::Damaged);
    EXPECT_EQ(heard[0].keysKept, 200u);
    // A second write shows that the store now works on the fresh file; with MovedAsideFiles() at 1
    // below, it caused no further move.
    EXPECT_TRUE(PlayerPrefs::SetString("key_7", std::string(60, 'a' + 7)));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(HasAll(200));
    EXPECT_EQ(MovedAsideFiles(), 1);
}

TEST_F(PlayerPrefsTest, AFailedWriteReachesTheCallerOnceAndIsWrittenWhenWritesWorkAgain)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // Closed before the fork, as an open SQLite connection must not be carried into a child
    // process.
    PlayerPrefs::Close();
    // A file size limit stands in for a full disk.
    const int code = InChild([this] {
        // Going over the file size limit raises this signal, which would end the child; when it is
        // ignored, the write fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        if (!PlayerPrefs::Open(file)) {
            return 10;
        }
        int heard = 0;
        engine::ScopedSubscription listening = PlayerPrefs::Problem().Subscribe(
            [&](const engine::PrefsProblem& p) { heard += p.kind == engine::PrefsProblem::Kind::WriteFailed ? 1 : 0; });
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Just the soft limit is lowered. The hard one stays, so the child may raise the limit
        // again later without special rights.
        limit.rlim_cur = 256 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int failedAt = -1;
        // Stops at the first refused set. 4000 texts of 60 bytes are 240,000 bytes, and with their
        // keys they exceed the 262,144 allowed.
        for (int i = 0; i < 4000 && failedAt < 0; ++i) {
            if (!PlayerPrefs::SetString("key_" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26)))) {
                failedAt = i;
            }
        }
        if (failedAt < 0) {
            return 11;
        }
        // Nineteen more sets must be refused too, which builds a backlog and gives the store the
        // chance to report the same failure again.
        for (int i = failedAt + 1; i < failedAt + 20; ++i) {
            if (PlayerPrefs::SetString("key_" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26)))) {
                return 12;
            }
        }
        // One report for the whole run of failures, and the refused values are readable all the
        // same. If set 1000 failed first, keys 0 to 1019 must be there.
        if (heard != 1 || !PlayerPrefs::CurrentProblem() || !HasAll(failedAt + 20)) {
            return 13;
        }
        // Room again: the next set writes what failed before it.
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The count goes in with the backlog, and the child then exits without Close, so the
        // parent finds it only if this call brought the file up to date.
        if (!PlayerPrefs::SetInt("count", failedAt + 20) || PlayerPrefs::CurrentProblem()) {
            return 14;
        }
        return 0;
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    const int count = PlayerPrefs::GetInt("count");
    // More than 20 means that at least one set succeeded before the first failure.
    EXPECT_GT(count, 20);
    EXPECT_TRUE(HasAll(count));
    // A full disk is not damage, so the file must stay in place.
    EXPECT_EQ(MovedAsideFiles(), 0);
}

TEST_F(PlayerPrefsTest, AReadOnlyFolderIsReadAndSaysWhyWritesFail)
{
    Fill(100);
    // Without write permission on the folder no new file can be made in it, neither a journal nor
    // a replacement store.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const int code = InChild([this] {
        // Root ignores file permissions, so when the tests run as root the folder would be
        // writable without this.
        DropFileOverrides();
        engine::ScopedLogCapture capture;
        // Open returns false here although the store is usable for reading, as the HasAll check
        // below shows.
        if (PlayerPrefs::Open(file)) {
            return 10;
        }
        const auto problem = PlayerPrefs::CurrentProblem();
        if (!problem || problem->kind != engine::PrefsProblem::Kind::ReadOnly ||
            problem->reason.find("read-only") == std::string::npos ||
            !capture.Contains("read-only", engine::LogLevel::Error)) {
            return 11;
        }
        if (!HasAll(100)) {
            return 12;
        }
        // The set reports failure because nothing reaches the file, yet the value can be read for
        // the rest of the run.
        if (PlayerPrefs::SetInt("new", 1) || PlayerPrefs::GetInt("new") != 1) {
            return 13;
        }
        return 0;
    });
    // Restored before any check can end the test, since the reopen below and the cleanup in
    // TearDown need to write in the folder.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(HasAll(100));
    EXPECT_EQ(MovedAsideFiles(), 0);
}

TEST_F(PlayerPrefsTest, ASymbolicLinkAsThePath)
{
    // A link to a file still to be made is followed; one into a folder that does not exist says so.
    std::filesystem::create_symlink(dir / "real.sqlite", file);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(PlayerPrefs::SetInt("kept", 3));
    PlayerPrefs::Close();
    // The database must be created at the link's target; a store that replaced the link with a
    // file of its own would fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 3);
    PlayerPrefs::Close();

    const auto dangling = dir / "dangling.sqlite";
    std::filesystem::create_symlink(dir / "missing" / "real.sqlite", dangling);
    EXPECT_FALSE(PlayerPrefs::Open(dangling));
    const auto problem = PlayerPrefs::CurrentProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, engine::PrefsProblem::Kind::ReadOnly);
    EXPECT_NE(problem->reason.find("symbolic link"), std::string::npos) << problem->reason;
    EXPECT_FALSE(PlayerPrefs::SetInt("lost", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling)) << "the link is left as it is";
}

TEST_F(PlayerPrefsTest, OddValuesReadTheSameInTheRunAndAfterAReopen)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ASSERT_TRUE(PlayerPrefs::SetFloat("rate", 1.5f));
    engine::ScopedLogCapture capture;
    // SQLite stores NaN as NULL, so it could not be read back. The set is refused and the earlier
    // 1.5 stays.
    EXPECT_FALSE(PlayerPrefs::SetFloat("rate", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(capture.Contains("NaN", engine::LogLevel::Warning));
    EXPECT_FALSE(PlayerPrefs::SetFloat("fresh", std::nanf("")));
    EXPECT_TRUE(PlayerPrefs::SetFloat("far", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(PlayerPrefs::SetString("", "empty key"));
    EXPECT_TRUE(PlayerPrefs::SetString("gone", "x"));
    // Run once on the live store and once after the reopen, so that memory and file have to agree.
    const auto check = [] {
        EXPECT_EQ(PlayerPrefs::GetFloat("rate"), 1.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
        EXPECT_EQ(PlayerPrefs::GetFloat("far"), std::numeric_limits<float>::infinity());
    };
    check();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    check();
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");

    // The empty key is deleted from the file like any other.
    EXPECT_TRUE(PlayerPrefs::DeleteKey(""));
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    // A neighbouring key survives, so the deletion took out the one key and not the whole table.
    EXPECT_EQ(PlayerPrefs::GetString("gone"), "x");
}

} // namespace

// The store's scope: sets inside one reach the file in one commit or not at all, whatever the moment
// of a kill; nested scopes join the outer one; sets outside a scope are still committed one by one.
#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::PlayerPrefs;
using engine::PrefsTransaction;

class PrefsTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/antgame-scope-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / PlayerPrefs::kFileName;
    }
    void TearDown() override
    {
        PlayerPrefs::KillBeforeCommit(0);
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }

    // Runs the session in a child that is killed just before its k-th commit from the session's start
    // (0: never); true when the child died of the kill (or, with k 0, finished).
    bool RunKilledAt(std::uint64_t k, const std::function<void()>& session)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            engine::Log::SetStderrEnabled(false);
            if (!PlayerPrefs::Open(file)) {
                ::_exit(3);
            }
            if (k != 0) {
                PlayerPrefs::KillBeforeCommit(PlayerPrefs::CommitCount() + k);
            }
            session();
            ::_exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) {
            return false;
        }
        return k == 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 0 : WIFSIGNALED(status);
    }

    // The ints of the keys, -1 for a missing one, as a fresh open reads them.
    std::vector<int> Reopened(const std::vector<std::string>& keys)
    {
        PlayerPrefs::Close();
        EXPECT_TRUE(PlayerPrefs::Open(file));
        std::vector<int> values;
        for (const std::string& key : keys) {
            values.push_back(PlayerPrefs::GetInt(key, -1));
        }
        PlayerPrefs::Close();
        return values;
    }

    // How many rows of the key the file holds, read by a connection of its own.
    int InFile(const std::string& key) const
    {
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = ?1;", -1, &statement, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(statement) == SQLITE_ROW) {
                    count = sqlite3_column_int(statement, 0);
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return count;
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};

// A grant of two keys and its mark, between two plain sets: three commits in all.
void Session()
{
    PlayerPrefs::SetInt("before", 1);
    {
        PrefsTransaction grant;
        PlayerPrefs::SetInt("coins", 100);
        {
            PrefsTransaction nested;
            PlayerPrefs::SetInt("prop", 2);
            EXPECT_TRUE(PrefsTransaction::Active());
        }
        EXPECT_EQ(PlayerPrefs::GetInt("prop"), 2) << "reads inside the scope see its values";
        PlayerPrefs::SetInt("claimed", 1);
    }
    PlayerPrefs::SetInt("after", 1);
}

TEST_F(PrefsTransactionTest, AKillAtAnyCommitLeavesTheScopeWholeOrAbsent)
{
    const std::vector<std::string> keys{"before", "coins", "prop", "claimed", "after"};
    struct Row {
        std::uint64_t killAt;
        std::vector<int> kept;
    };
    const std::vector<Row> rows{
        {1, {-1, -1, -1, -1, -1}},
        {2, {1, -1, -1, -1, -1}},
        {3, {1, 100, 2, 1, -1}},
        {0, {1, 100, 2, 1, 1}},
    };
    for (const Row& row : rows) {
        std::filesystem::remove(file);
        ASSERT_TRUE(RunKilledAt(row.killAt, Session)) << "kill at commit " << row.killAt;
        EXPECT_EQ(Reopened(keys), row.kept) << "kill at commit " << row.killAt;
    }
}

TEST_F(PrefsTransactionTest, AScopeIsOneCommitAndSetsOutsideOneCommitEach)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    const std::uint64_t start = PlayerPrefs::CommitCount();
    Session();
    EXPECT_EQ(PlayerPrefs::CommitCount() - start, 3u);
    EXPECT_FALSE(PrefsTransaction::Active());

    // An empty scope commits nothing; a deletion and a clear inside one are committed with it.
    {
        PrefsTransaction nothing;
    }
    EXPECT_EQ(PlayerPrefs::CommitCount() - start, 3u);
    {
        PrefsTransaction scope;
        PlayerPrefs::DeleteKey("before");
        PlayerPrefs::SetString("text", "kept");
    }
    EXPECT_EQ(PlayerPrefs::CommitCount() - start, 4u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_EQ(PlayerPrefs::GetString("text"), "kept");
    {
        PrefsTransaction scope;
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("only", 7);
    }
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ASSERT_EQ(engine::PlayerPrefsEntries().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("only"), 7);
}

TEST_F(PrefsTransactionTest, ADeferredWriterRunsOnceJustBeforeTheCommit)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    int runs = 0;
    int tag = 0;
    const auto write = [&] {
        ++runs;
        PlayerPrefs::SetInt("record", runs);
    };
    EXPECT_FALSE(PrefsTransaction::Defer(&tag, write)) << "outside a scope the caller writes now";
    const std::uint64_t start = PlayerPrefs::CommitCount();
    {
        PrefsTransaction scope;
        for (int i = 0; i < 5; ++i) {
            PrefsTransaction nested;
            EXPECT_TRUE(PrefsTransaction::Defer(&tag, write));
        }
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PlayerPrefs::CommitCount() - start, 1u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("record"), 1);
}

TEST_F(PrefsTransactionTest, AnotherThreadsSetsAreCommittedAsOutsideTheScope)
{
    ASSERT_TRUE(PlayerPrefs::Open(file));
    {
        PrefsTransaction scope;
        PlayerPrefs::SetInt("mine", 1);
        std::thread other([] {
            EXPECT_FALSE(PrefsTransaction::Active());
            PrefsTransaction foreign;
            EXPECT_FALSE(PrefsTransaction::Active()) << "a scope on another thread joins nothing";
            PlayerPrefs::SetInt("theirs", 2);
        });
        other.join();
        EXPECT_EQ(InFile("theirs"), 1) << "the other thread's set is committed at once";
        EXPECT_EQ(InFile("mine"), 0) << "this thread's waits for its scope";
    }
    EXPECT_EQ(InFile("mine"), 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("mine"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("theirs"), 2);
}

} // namespace

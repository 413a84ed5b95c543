// Whole-file jobs on the worker thread, completed on the main thread.
#include "engine/core/MainThread.h"
#include "engine/io/AsyncFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace AsyncFile = engine::AsyncFile;

class AsyncFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Completions run inside MainThread::RunPending, so the test's own thread is made the main
        // thread before a job can be started.
        engine::MainThread::SetMainThread();
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/antgame-asyncfile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The worker is drained before the folder goes, or a late write could land in it while it
        // is being removed. RunPending then runs what is still posted, so nothing carries over
        // into the next test.
        AsyncFile::WaitForIdle();
        engine::MainThread::RunPending();
        std::filesystem::remove_all(dir);
    }
    // Waits for the worker, then runs what it posted, as the next frame would.
    static void NextFrame()
    {
        AsyncFile::WaitForIdle();
        engine::MainThread::RunPending();
    }
    std::filesystem::path dir;
};

TEST_F(AsyncFileTest, AWriteThenAReadOfTheSameFileSeesTheNewContent)
{
    const std::filesystem::path file = dir / "level.txt";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the jobs start. It is longer than the new nine bytes, so a write that failed to truncate
    // would leave a visible tail.
    std::ofstream(file) << "old content that is longer";
    // The length is given because the text holds a NUL: 3 + 1 + 5 = 9 bytes, where a plain literal
    // would stop after "new".
    AsyncFile::WriteOperation write = AsyncFile::WriteText(file, std::string("new\0bytes", 9));
    AsyncFile::ReadOperation read = AsyncFile::ReadText(file);
    // Only the worker is waited for here. RunPending is held back to show that finished work is
    // not yet a completed operation.
    AsyncFile::WaitForIdle();
    EXPECT_FALSE(write.operation.IsDone()) << "completion waits for the main thread";
    EXPECT_FALSE(read.operation.IsDone());
    std::vector<std::string> order;
    write.operation.OnCompleted([&order](const engine::AsyncOperation&) { order.push_back("write"); });
    read.operation.OnCompleted([&order](const engine::AsyncOperation&) { order.push_back("read"); });
    engine::MainThread::RunPending();
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read"}));
    EXPECT_TRUE(write.operation.Succeeded()) << *write.error;
    ASSERT_TRUE(read.operation.Succeeded()) << read.result->error;
    EXPECT_EQ(read.result->text, std::string("new\0bytes", 9));
    EXPECT_FALSE(std::filesystem::exists(dir / "level.txt.tmp")) << "no temporary file is left";
}

TEST_F(AsyncFileTest, FailuresCompleteWithTheReason)
{
    AsyncFile::ReadOperation missing = AsyncFile::ReadText(dir / "absent.txt");
    // A folder exists, so a check for existence alone would not catch this case.
    AsyncFile::ReadOperation folder = AsyncFile::ReadText(dir);
    AsyncFile::WriteOperation noFolder = AsyncFile::WriteText(dir / "no" / "such" / "file.txt", "x");
    NextFrame();
    for (const AsyncFile::ReadOperation* read : {&missing, &folder}) {
        ASSERT_TRUE(read->operation.IsDone());
        EXPECT_FALSE(read->operation.Succeeded());
        EXPECT_FALSE(read->result->error.empty());
    }
    EXPECT_NE(missing.result->error.find("absent.txt"), std::string::npos) << missing.result->error;
    ASSERT_TRUE(noFolder.operation.IsDone());
    EXPECT_FALSE(noFolder.operation.Succeeded());
    EXPECT_NE(noFolder.error->find("file.txt"), std::string::npos) << *noFolder.error;
    // Failed jobs leave the pending count too, otherwise WaitForIdle could not return after an
    // error.
    EXPECT_EQ(AsyncFile::PendingJobs(), 0u);
}

} // namespace

#pragma once
// Whole-file reads and writes on a worker thread that complete on the main thread: the operation
// finishes (and its callbacks run) in step 1 of a later frame, so callers never see a half-done file
// and never block a frame on the disk. Jobs run one at a time in the order they were started, so a
// write followed by a read of the same file reads what was written.
//
//     engine::AsyncFile::ReadOperation read = engine::AsyncFile::ReadText(path);
//     read.operation.OnCompleted([read](const engine::AsyncOperation& op) {
//         if (op.Succeeded()) { use(read.result->text); } else { warn(read.result->error); }
//     });

#include "engine/core/AsyncOperation.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::AsyncFile {

/// What a read produced: the file's bytes as text, or why there are none.
struct ReadResult {
    std::string text;
    std::string error;
};

/// A read in progress; result is filled on the main thread just before the operation completes.
struct ReadOperation {
    AsyncOperation operation;
    std::shared_ptr<ReadResult> result;
};

/// A write in progress; error says why it failed (empty after a success).
struct WriteOperation {
    AsyncOperation operation;
    std::shared_ptr<std::string> error;
};

/// Reads the whole file, bytes unchanged; a missing or unreadable file fails with the reason.
ReadOperation ReadText(std::filesystem::path file);

/// Replaces the file's content (creating it, not its folder). The bytes go to a temporary file beside
/// it that is then renamed over it, so the file is either the old or the new content, never a part.
WriteOperation WriteText(std::filesystem::path file, std::string content);

/// Jobs started and not yet done with their file work (their completion may still wait for a frame).
std::size_t PendingJobs();

/// Blocks until every job started so far has done its file work (tests and shutdown).
void WaitForIdle();

} // namespace engine::AsyncFile

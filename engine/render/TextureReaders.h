#pragma once
// Pictures decoded ahead of need on worker threads: the caller hands over a file's bytes (read on its own
// thread, so a file that changes later does not change what is drawn) and later takes the premultiplied
// texels. Taking a picture that is still being read waits for that one only; one still queued is decoded
// by the caller at once. The result is the same bytes as reading it on the caller's thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace engine {

class Texture2D;

/// A picture's texels as the renderer draws them: premultiplied RGBA, row 0 at the bottom.
struct DecodedPicture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    /// False when the bytes are not a picture; failure says why (the taker reports it).
    bool ok = false;
    std::string failure;
};

/// Premultiplies a texture's pixels into texels (opaque texels are kept, clear ones zeroed).
void PremultiplyPixels(const Texture2D& texture, std::vector<std::uint32_t>& texels);
/// Decodes a PNG or JPEG file's bytes; name names it in the failure. Safe on any thread.
DecodedPicture DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name);

/// The worker threads and what they were given. Queue, Take, Holds and Forget are for one thread (the
/// main one); the workers only ever touch the jobs under the lock.
class TextureReaders {
public:
    TextureReaders() = default;
    ~TextureReaders();
    TextureReaders(const TextureReaders&) = delete;
    TextureReaders& operator=(const TextureReaders&) = delete;

    /// Queues a picture's bytes under its path, last, or first when a tree loading now draws it; a path
    /// already held keeps its bytes.
    void Queue(const std::string& path, std::vector<std::uint8_t> bytes, bool first = false);
    /// Moves a held path not yet started to the front of the queue (a tree loading now draws it).
    void Hurry(std::string_view path);
    /// Whether the path is queued, being read or read and not yet taken.
    bool Holds(std::string_view path) const;
    /// The picture of a held path, read here when no worker has started it, waited for when one has;
    /// nothing when the path is not held. The path is no longer held afterwards.
    std::optional<DecodedPicture> Take(std::string_view path);
    /// Drops a held path (a picture being read is thrown away when done).
    void Drop(std::string_view path);
    /// Drops every held path.
    void Forget();
    /// Bytes of decoded texels held and not yet taken.
    std::size_t HeldBytes() const;

private:
    enum class State { Queued, Reading, Done };
    struct Job {
        std::string path;
        State state = State::Queued;
        std::vector<std::uint8_t> bytes;
        DecodedPicture picture;
    };
    /// Threads, lock and jobs together, so that a process forked from one with workers can leave them
    /// behind untouched (the workers do not exist in the child, and the lock may be held).
    struct Shared {
        mutable std::mutex mutex;
        /// Workers wait here for a queued job or the stop.
        std::condition_variable work;
        /// The taker waits here for the job it needs.
        std::condition_variable done;
        /// Under mutex: the jobs not yet started, oldest first, and every held job by path. A worker
        /// owns a job it took (its state Reading) until it marks it Done under the lock; a forgotten job
        /// stays alive through the worker's own reference and is dropped after.
        std::deque<std::shared_ptr<Job>> queue;
        std::map<std::string, std::shared_ptr<Job>, std::less<>> jobs;
        bool stop = false;
        std::vector<std::thread> threads;
        pid_t owner = 0;
    };

    Shared& Workers();
    static void Work(Shared& shared);

    std::unique_ptr<Shared> m_Shared;
};

} // namespace engine

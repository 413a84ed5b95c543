/*
 * Decodes picture files on a few worker threads and hands over the premultiplied texels by path.
 * Queue enters a job in both the path map and the work queue, a worker takes it off the queue and
 * decodes it outside the lock, and Take removes it from the map, decoding or waiting as its state
 * requires. One mutex guards the map, the queue and the job states. The threads and jobs belong to
 * the process that made them: a forked child finds nothing held and gets new workers on its next
 * Queue.
 */
#include "engine/render/TextureReaders.h"

#include "engine/render/Texture.h"
#include "engine/render/raster/PixelOps.h"

#include <algorithm>

#include <unistd.h>

namespace engine {

namespace {

// Enough to read the shared atlases well before a screen opens beside the four drawing threads, without
// taking the cores from them; idle after.
constexpr unsigned kWorkers = 3;

} // namespace

void PremultiplyPixels(const Texture2D& texture, std::vector<std::uint32_t>& texels)
{
    const std::vector<Color32>& source = texture.GetPixels32();
    texels.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Color32& c = source[i];
        const std::uint32_t straight = raster::PackRgba(c.r, c.g, c.b, c.a);
        // Most texels of a picture are opaque or clear, which premultiplying keeps or zeroes.
        texels[i] = c.a == 255 ? straight : c.a == 0 ? 0u : raster::Premultiply(straight);
    }
}

// Works on a texture of its own, so threads decoding at once share no pixels. A bad file's message
// goes to picture.failure for the taker to report; the picture then has ok false, no pixels and a
// size of 0 x 0.
DecodedPicture DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    DecodedPicture picture;
    Texture2D texture(0, 0, name);
    picture.ok = texture.LoadImage(bytes, picture.failure);
    if (picture.ok) {
        PremultiplyPixels(texture, picture.pixels);
        picture.width = texture.Width();
        picture.height = texture.Height();
    }
    return picture;
}

TextureReaders::~TextureReaders()
{
    // Destroying a joinable std::thread terminates the program, so a forked child gives up the
    // pointer instead of deleting the block.
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        // Workers of the process this one was forked from are not here to join.
        static_cast<void>(m_Shared.release());
        return;
    }
    {
        const std::lock_guard lock(m_Shared->mutex);
        m_Shared->stop = true;
        m_Shared->queue.clear();
    }
    m_Shared->work.notify_all();
    for (std::thread& thread : m_Shared->threads) {
        // A worker in the middle of a decode finishes it before it sees stop, so this can wait for
        // one picture per thread.
        thread.join();
    }
}

TextureReaders::Shared& TextureReaders::Workers()
{
    if (m_Shared != nullptr && m_Shared->owner != ::getpid()) {
        static_cast<void>(m_Shared.release());
    }
    if (m_Shared == nullptr) {
        m_Shared = std::make_unique<Shared>();
        m_Shared->owner = ::getpid();
        for (unsigned i = 0; i < kWorkers; ++i) {
            m_Shared->threads.emplace_back(&TextureReaders::Work, std::ref(*m_Shared));
        }
    }
    return *m_Shared;
}

void TextureReaders::Work(Shared& shared)
{
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.work.wait(lock, [&shared] { return shared.stop || !shared.queue.empty(); });
        if (shared.stop) {
            return;
        }
        // This reference keeps the job alive if Take, Drop or Forget removes it from the map
        // during the decode.
        const std::shared_ptr<Job> job = shared.queue.front();
        shared.queue.pop_front();
        job->state = State::Reading;
        // While Reading, only this worker touches the job's bytes and picture.
        lock.unlock();
        DecodedPicture picture = DecodePicture(job->bytes, job->path);
        lock.lock();
        job->bytes = {};
        job->picture = std::move(picture);
        job->state = State::Done;
        shared.done.notify_all();
    }
}

void TextureReaders::Queue(const std::string& path, std::vector<std::uint8_t> bytes, bool first)
{
    Shared& shared = Workers();
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.jobs.find(path) != shared.jobs.end()) {
            return;
        }
        auto job = std::make_shared<Job>();
        job->path = path;
        job->bytes = std::move(bytes);
        // The map gets its copy first, as the moves below leave job null.
        shared.jobs.emplace(path, job);
        if (first) {
            shared.queue.push_front(std::move(job));
        } else {
            shared.queue.push_back(std::move(job));
        }
    }
    shared.work.notify_one();
}

void TextureReaders::Hurry(std::string_view path)
{
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        return;
    }
    const std::lock_guard lock(m_Shared->mutex);
    const auto it = m_Shared->jobs.find(path);
    if (it == m_Shared->jobs.end() || it->second->state != State::Queued) {
        return;
    }
    // A Queued job is still in the queue, so the search finds it: with a, b, c waiting, hurrying c
    // gives c, a, b.
    const auto queued = std::find(m_Shared->queue.begin(), m_Shared->queue.end(), it->second);
    m_Shared->queue.erase(queued);
    m_Shared->queue.push_front(it->second);
}

bool TextureReaders::Holds(std::string_view path) const
{
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        return false;
    }
    const std::lock_guard lock(m_Shared->mutex);
    return m_Shared->jobs.find(path) != m_Shared->jobs.end();
}

std::optional<DecodedPicture> TextureReaders::Take(std::string_view path)
{
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        return std::nullopt;
    }
    Shared& shared = *m_Shared;
    std::unique_lock lock(shared.mutex);
    const auto it = shared.jobs.find(path);
    if (it == shared.jobs.end()) {
        return std::nullopt;
    }
    const std::shared_ptr<Job> job = it->second;
    shared.jobs.erase(it);
    if (job->state == State::Queued) {
        // Not started: reading it here is sooner than waiting behind the others.
        shared.queue.erase(std::find(shared.queue.begin(), shared.queue.end(), job));
        // Off both the map and the queue, the job is out of the workers' reach, so the decode
        // needs no lock.
        lock.unlock();
        return DecodePicture(job->bytes, job->path);
    }
    // Returns at once for a Done job; otherwise the wait gives up the lock, which the worker needs
    // to store its picture.
    shared.done.wait(lock, [&job] { return job->state == State::Done; });
    return std::move(job->picture);
}

void TextureReaders::Drop(std::string_view path)
{
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        return;
    }
    const std::lock_guard lock(m_Shared->mutex);
    const auto it = m_Shared->jobs.find(path);
    if (it == m_Shared->jobs.end()) {
        return;
    }
    const auto queued = std::find(m_Shared->queue.begin(), m_Shared->queue.end(), it->second);
    // A job being read or already done has left the queue, so only its map entry goes.
    if (queued != m_Shared->queue.end()) {
        m_Shared->queue.erase(queued);
    }
    m_Shared->jobs.erase(it);
}

void TextureReaders::Forget()
{
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        return;
    }
    const std::lock_guard lock(m_Shared->mutex);
    m_Shared->queue.clear();
    m_Shared->jobs.clear();
}

std::size_t TextureReaders::HeldBytes() const
{
    if (m_Shared == nullptr || m_Shared->owner != ::getpid()) {
        return 0;
    }
    const std::lock_guard lock(m_Shared->mutex);
    std::size_t bytes = 0;
    for (const auto& [path, job] : m_Shared->jobs) {
        // Four bytes a texel: a finished 256 x 256 picture counts 262144. Jobs not Done count 0,
        // as does a failed one, which has no pixels.
        bytes += job->state == State::Done ? job->picture.pixels.size() * sizeof(std::uint32_t) : 0;
    }
    return bytes;
}

} // namespace engine

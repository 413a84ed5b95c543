/*
 * Finds or makes the premultiplied texels that draws read, and hands them out as views that borrow
 * the storage. Textures with their own pixels go through ViewOf, keyed by instance id and
 * refreshed by revision; bare names go through NamedView, which uses texels already drawn, a
 * readable picture, a worker's result or the file, in that order. Both named paths first call
 * FollowRoot, so that nothing from a previous resources folder is served. Texels that recorded
 * draws may point at are freed or rewritten after those draws have settled. EndFrame advances the
 * clock by which unused entries age out.
 */
#include "engine/render/TextureCache.h"

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/raster/DrawList.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Frames an entry may go unused before it is dropped.
constexpr std::uint64_t kKeepFrames = 120;

// The folder of the atlases read ahead.
constexpr std::string_view kAtlases = "SpriteAtlas";

// Adds the time of its life to a sum of milliseconds.
class Stopwatch {
public:
    // The sum is held by reference and must outlive the stopwatch. The functions timed here do not
    // call one another; nested stopwatches on one sum would count the same time twice.
    explicit Stopwatch(double& sum) : m_Sum(sum), m_Start(std::chrono::steady_clock::now()) {}
    ~Stopwatch()
    {
        m_Sum += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_Start).count();
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double& m_Sum;
    std::chrono::steady_clock::time_point m_Start;
};

// Recorded draws may still read texels about to be freed or replaced.
void SettleRecordedDraws()
{
    if (raster::DrawList* list = raster::DrawList::Recording()) {
        list->Settle();
    }
}

} // namespace

TextureCache& TextureCache::Get()
{
    static TextureCache cache;
    return cache;
}

raster::TextureView TextureCache::ViewOf(const Texture2D& texture)
{
    if (texture.Width() <= 0 || texture.Height() <= 0 || texture.GetPixels32().empty()) {
        return {};
    }
    // A new entry starts with the largest possible revision, which no texture reaches in practice,
    // so its first use fills it.
    Entry& entry = m_Entries[texture.InstanceId()];
    entry.lastUse = m_Frame;
    if (entry.revision != texture.Revision() || entry.width != texture.Width() || entry.height != texture.Height()) {
        // An entry without texels has nothing a recorded draw could point at, so only a refill has
        // to wait.
        if (!entry.pixels.empty()) {
            SettleRecordedDraws();
        }
        PremultiplyPixels(texture, entry.pixels);
        entry.revision = texture.Revision();
        entry.width = texture.Width();
        entry.height = texture.Height();
    }
    // The view points into the entry's vector. Map nodes do not move when other entries are added,
    // so it holds until this entry is refilled or erased.
    return {entry.pixels.data(), entry.width, entry.height, true, false};
}

raster::TextureView TextureCache::View(const Texture* texture)
{
    if (texture == nullptr) {
        return {};
    }
    // A render texture is viewed in place, without a copy or a revision check, so the view shows
    // whatever its buffer holds when it is read.
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        const raster::PixelBuffer& buffer = target->Buffer();
        if (buffer.Width() <= 0 || buffer.Height() <= 0) {
            return {};
        }
        return {buffer.Colors().data(), buffer.Width(), buffer.Height(), target->Bilinear(), false, &buffer};
    }
    // A Texture2D without pixels falls through to its name and can still draw with the picture at
    // that path.
    if (const auto* pixels = dynamic_cast<const Texture2D*>(texture);
        pixels != nullptr && !pixels->GetPixels32().empty()) {
        return ViewOf(*pixels);
    }
    if (texture->Name().empty()) {
        return {};
    }
    return NamedView(texture->Name());
}

raster::TextureView TextureCache::View(const Sprite& sprite)
{
    if (sprite.texture != nullptr) {
        return View(sprite.texture.get());
    }
    return sprite.name.empty() ? raster::TextureView{} : NamedView(sprite.name);
}

void TextureCache::FollowRoot()
{
    const std::string root = Resources::Root().string();
    if (root == m_PicturesRoot) {
        return;
    }
    SettleRecordedDraws();
    m_Pictures.clear();
    m_Drawn.clear();
    m_Readers.Forget();
    m_PicturesRoot = root;
    // These entries are not erased, since a caller may still hold and draw an old picture. Without
    // the mark they age out in EndFrame like the others.
    for (auto& [id, entry] : m_Entries) {
        entry.kept = false;
    }
}

std::optional<std::vector<std::uint8_t>> TextureCache::ReadFile(std::string_view path)
{
    // Resource paths come from templates and tables: they never leave the resources folder.
    if (!Resources::IsSafePath(path)) {
        return std::nullopt;
    }
    std::ifstream file(Resources::Root() / (std::string(path) + ".png"), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The map of drawn texels is asked first, so a path keeps the same storage even if its readable
// picture is loaded later. A null readable picture does not end the search.
raster::TextureView TextureCache::NamedView(std::string_view path)
{
    FollowRoot();
    auto drawn = m_Drawn.find(path);
    if (drawn == m_Drawn.end()) {
        if (const auto it = m_Pictures.find(path); it != m_Pictures.end() && it->second != nullptr) {
            return ViewOf(*it->second);
        }
        // The empty view is not remembered, so a later call outside reading ahead still gets the
        // picture through Take below.
        if (m_ReadingAhead > 0) {
            // What a tree loading now draws goes before the atlases read on speculation.
            if (m_Readers.Holds(path)) {
                m_Readers.Hurry(path);
            } else {
                const Stopwatch stopwatch(m_ReadMilliseconds);
                if (std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path)) {
                    m_Readers.Queue(std::string(path), std::move(*bytes), true);
                } else {
                    // A missing file is remembered as an empty record, so later draws of that name
                    // do not go back to the disk.
                    m_Drawn.emplace(std::string(path), Drawn{});
                }
            }
            return {};
        }
        const Stopwatch stopwatch(m_ReadMilliseconds);
        // Without a result from the workers, the file is read and decoded here, on the calling
        // thread.
        std::optional<DecodedPicture> picture = m_Readers.Take(path);
        if (!picture) {
            const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
            picture = bytes ? DecodePicture(*bytes, std::string(path)) : DecodedPicture{};
        }
        if (!picture->ok && !picture->failure.empty()) {
            Log::Warning(picture->failure);
        }
        // Failures are stored too, so a broken file is not decoded and warned about again at each
        // draw.
        drawn = m_Drawn.emplace(std::string(path), Drawn{std::move(picture->pixels), picture->width, picture->height})
                    .first;
    }
    const Drawn& texels = drawn->second;
    return texels.pixels.empty() ? raster::TextureView{}
                                 : raster::TextureView{texels.pixels.data(), texels.width, texels.height, true, false};
}

std::shared_ptr<Texture2D> TextureCache::Picture(std::string_view path)
{
    FollowRoot();
    if (const auto it = m_Pictures.find(path); it != m_Pictures.end()) {
        return it->second;
    }
    const Stopwatch stopwatch(m_ReadMilliseconds);
    std::shared_ptr<Texture2D> picture;
    if (const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path)) {
        auto loaded = std::make_shared<Texture2D>(0, 0, std::string(path));
        if (loaded->LoadImage(*bytes)) {
            picture = std::move(loaded);
            // Premultiplied at once, where the picture is read, and kept as long as it is; a picture
            // already drawn by name keeps being drawn with those texels (views of them may be held).
            if (m_Drawn.find(path) == m_Drawn.end()) {
                ViewOf(*picture);
                // Exempts the entry from ageing, as m_Pictures holds the picture itself just as
                // long.
                m_Entries[picture->InstanceId()].kept = true;
            }
            // The texels now exist here, so what the workers hold for this path is no longer
            // needed.
            m_Readers.Drop(path);
        }
    }
    // A null result is stored as well: a missing or unreadable picture is not tried again until
    // the resources folder changes or Clear is called.
    m_Pictures.emplace(std::string(path), picture);
    return picture;
}

void TextureCache::QueueSharedAtlases()
{
    FollowRoot();
    if (m_PicturesRoot.empty() || m_AtlasesQueued == m_PicturesRoot) {
        return;
    }
    // Set before the folder is looked at, so a root without atlases is checked once and not at
    // each ReadingAhead.
    m_AtlasesQueued = m_PicturesRoot;
    const Stopwatch stopwatch(m_ReadMilliseconds);
    const std::filesystem::path folder = Resources::Root() / std::string(kAtlases);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return;
    }
    std::vector<std::string> paths;
    // The error code overloads end the walk on a failure instead of throwing, and the paths found
    // so far are still queued.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".png" && it->is_regular_file(error)) {
            // Builds the same key that draws use: "SpriteAtlas/UI/Icons.png" under the root
            // becomes "SpriteAtlas/UI/Icons", with forward slashes on every platform. A different
            // spelling would miss in the maps and be read twice.
            std::filesystem::path relative = it->path().lexically_relative(Resources::Root());
            relative.replace_extension();
            paths.push_back(relative.generic_string());
        }
    }
    // Directory order is unspecified; the stable sort below keeps this order for files of equal
    // size.
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const std::string& path : paths) {
        if (m_Drawn.find(path) != m_Drawn.end() || m_Pictures.find(path) != m_Pictures.end() || m_Readers.Holds(path)) {
            continue;
        }
        // The bytes are read here on the calling thread; the workers are left with the decoding.
        if (std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path)) {
            files.emplace_back(path, std::move(*bytes));
        }
    }
    // The largest first (by the file, as good a guess of the work as any), so that no long read is left
    // to the end, when a screen is likelier to need it; ties in name order.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (auto& [path, bytes] : files) {
        m_Readers.Queue(path, std::move(bytes));
    }
}

TextureCache::ReadingAhead::ReadingAhead()
{
    TextureCache& cache = Get();
    // A count rather than a flag, so that scopes may nest: reading ahead ends when the last one is
    // gone.
    ++cache.m_ReadingAhead;
    cache.QueueSharedAtlases();
}

TextureCache::ReadingAhead::~ReadingAhead() { --Get().m_ReadingAhead; }

// A picture loaded through Picture can count twice, once for its readable pixels and once for its
// premultiplied texels. At 256 by 256 the texels alone are 65536 * 4 = 262144 bytes.
std::size_t TextureCache::ResidentBytes() const
{
    std::size_t bytes = m_Readers.HeldBytes();
    for (const auto& [id, entry] : m_Entries) {
        bytes += entry.pixels.size() * sizeof(std::uint32_t);
    }
    for (const auto& [path, picture] : m_Pictures) {
        bytes += picture != nullptr ? picture->GetPixels32().size() * sizeof(Color32) : 0;
    }
    for (const auto& [path, texels] : m_Drawn) {
        bytes += texels.pixels.size() * sizeof(std::uint32_t);
    }
    return bytes;
}

void TextureCache::EndFrame()
{
    ++m_Frame;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        // An entry last used in frame 10 survives while the frame number is at most 130 and goes
        // when it reaches 131.
        it = !it->second.kept && m_Frame - it->second.lastUse > kKeepFrames ? m_Entries.erase(it) : std::next(it);
    }
}

void TextureCache::Clear()
{
    // Has to come first, as the lines below free texels that recorded draws may still read.
    SettleRecordedDraws();
    m_Entries.clear();
    m_Pictures.clear();
    m_Drawn.clear();
    m_Readers.Forget();
    // Lets the next ReadingAhead queue the atlases again, even for the same folder.
    m_AtlasesQueued.clear();
}

} // namespace engine

#pragma once
// The pixels the renderer draws textures with: a Texture2D's own pixels (premultiplied, taken again
// when they change), a render texture's planes, or for a texture that only carries a name, the
// ".png" at that resource path. A texture without pixels gives an empty view, which draws white so
// that the tint shows. Entries unused for a while are dropped, but for the pictures read from the
// resources, which are kept (premultiplied once) as long as the pictures themselves.
//
// A picture drawn by name is kept premultiplied only; the code's own readable copy (Picture) is read
// apart when asked for, and a picture asked for first is drawn with its readable copy's texels. A program that draws reads its pictures ahead on worker threads (ReadingAhead):
// every atlas under "SpriteAtlas/" as soon as the resources are known, and what a tree draws with as
// it loads; a frame that needs one not yet read waits for that one only. What is drawn is the same.

#include "engine/render/TextureReaders.h"
#include "engine/render/raster/PixelOps.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class Texture2D;
struct Sprite;

/// Renderer-side texture pixels. Its maps are the main thread's alone, unlocked: the workers it reads
/// ahead on touch only their own jobs (TextureReaders, under its lock), and the drawing threads only read
/// texels through views, which stay put until the cache has settled the recorded draws before it frees
/// or rewrites them.
class TextureCache {
public:
    static TextureCache& Get();

    /// The view a texture draws with (empty for none).
    raster::TextureView View(const Texture* texture);
    /// The view a sprite draws with: its texture, else a picture at the sprite's name.
    raster::TextureView View(const Sprite& sprite);
    /// The picture at a resource path (".png" added), read once; null when there is none.
    std::shared_ptr<Texture2D> Picture(std::string_view path);
    /// Ends a frame: entries unused for many frames are dropped.
    void EndFrame();
    void Clear();

    /// While one lives, a picture drawn by name that is not read yet is handed to the workers instead
    /// of read (its view is empty), ahead of the rest of their queue; the first one for a resources
    /// folder also hands them every atlas under "SpriteAtlas/", the largest first. For what prepares
    /// pictures ahead of their first frame.
    class ReadingAhead {
    public:
        ReadingAhead();
        ~ReadingAhead();
        ReadingAhead(const ReadingAhead&) = delete;
        ReadingAhead& operator=(const ReadingAhead&) = delete;
    };

    /// Decoded bytes held: the pictures drawn by name, the readable pictures and their texels, the
    /// texels of the code's own textures, and what the workers have read and nobody took yet.
    std::size_t ResidentBytes() const;
    /// Milliseconds the calling thread has spent reading pictures or waiting for the workers' (a
    /// running sum, for telling how much of a frame went to pictures).
    double ReadMilliseconds() const { return m_ReadMilliseconds; }

private:
    struct Entry {
        std::uint64_t revision = ~std::uint64_t{0};
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        std::uint64_t lastUse = 0;
        /// A picture of the resources: kept while the picture is.
        bool kept = false;
    };
    /// A picture drawn by name: its premultiplied texels only (none when there is no picture).
    struct Drawn {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
    };

    raster::TextureView ViewOf(const Texture2D& texture);
    /// The view of the picture at a resource path, drawn by name.
    raster::TextureView NamedView(std::string_view path);
    /// Forgets what was read from another resources folder.
    void FollowRoot();
    /// The file's bytes when the path is a safe resource path with a picture.
    static std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path);
    void QueueSharedAtlases();

    std::map<std::uint64_t, Entry> m_Entries;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> m_Pictures;
    std::map<std::string, Drawn, std::less<>> m_Drawn;
    TextureReaders m_Readers;
    std::string m_PicturesRoot;
    /// The resources folder whose shared atlases went to the workers.
    std::string m_AtlasesQueued;
    int m_ReadingAhead = 0;
    double m_ReadMilliseconds = 0.0;
    std::uint64_t m_Frame = 0;
};

} // namespace engine

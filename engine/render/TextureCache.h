#pragma once
// The pixels the renderer draws textures with: a Texture2D's own pixels (premultiplied, taken again
// when they change), a render texture's planes, or for a texture that only carries a name, the
// ".png" at that resource path. A texture without pixels gives an empty view, which draws white so
// that the tint shows. Entries unused for a while are dropped, but for the pictures read from the
// resources, which are kept (premultiplied once) as long as the pictures themselves.

#include "engine/render/raster/PixelOps.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class Texture2D;
struct Sprite;

/// Renderer-side texture pixels.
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

    raster::TextureView ViewOf(const Texture2D& texture);

    std::map<std::uint64_t, Entry> m_Entries;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> m_Pictures;
    std::string m_PicturesRoot;
    std::uint64_t m_Frame = 0;
};

} // namespace engine

#include "engine/render/TextureCache.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/raster/DrawList.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Frames an entry may go unused before it is dropped.
constexpr std::uint64_t kKeepFrames = 120;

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
    Entry& entry = m_Entries[texture.InstanceId()];
    entry.lastUse = m_Frame;
    if (entry.revision != texture.Revision() || entry.width != texture.Width() || entry.height != texture.Height()) {
        // Recorded draws may still read the pixels about to be replaced.
        raster::DrawList* list = raster::DrawList::Recording();
        if (list != nullptr && !entry.pixels.empty()) {
            list->Settle();
        }
        const std::vector<Color32>& source = texture.GetPixels32();
        entry.pixels.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            const Color32& c = source[i];
            const std::uint32_t straight = raster::PackRgba(c.r, c.g, c.b, c.a);
            // Most texels of a picture are opaque or clear, which premultiplying keeps or zeroes.
            entry.pixels[i] = c.a == 255 ? straight : c.a == 0 ? 0u : raster::Premultiply(straight);
        }
        entry.revision = texture.Revision();
        entry.width = texture.Width();
        entry.height = texture.Height();
    }
    return {entry.pixels.data(), entry.width, entry.height, true, false};
}

raster::TextureView TextureCache::View(const Texture* texture)
{
    if (texture == nullptr) {
        return {};
    }
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        const raster::PixelBuffer& buffer = target->Buffer();
        if (buffer.Width() <= 0 || buffer.Height() <= 0) {
            return {};
        }
        return {buffer.Colors().data(), buffer.Width(), buffer.Height(), target->Bilinear(), false, &buffer};
    }
    if (const auto* pixels = dynamic_cast<const Texture2D*>(texture);
        pixels != nullptr && !pixels->GetPixels32().empty()) {
        return ViewOf(*pixels);
    }
    if (texture->Name().empty()) {
        return {};
    }
    const std::shared_ptr<Texture2D> picture = Picture(texture->Name());
    return picture != nullptr ? ViewOf(*picture) : raster::TextureView{};
}

raster::TextureView TextureCache::View(const Sprite& sprite)
{
    if (sprite.texture != nullptr) {
        return View(sprite.texture.get());
    }
    const std::shared_ptr<Texture2D> picture = sprite.name.empty() ? nullptr : Picture(sprite.name);
    return picture != nullptr ? ViewOf(*picture) : raster::TextureView{};
}

std::shared_ptr<Texture2D> TextureCache::Picture(std::string_view path)
{
    const std::string root = Resources::Root().string();
    if (root != m_PicturesRoot) {
        m_Pictures.clear();
        m_PicturesRoot = root;
        for (auto& [id, entry] : m_Entries) {
            entry.kept = false;
        }
    }
    if (const auto it = m_Pictures.find(path); it != m_Pictures.end()) {
        return it->second;
    }
    std::shared_ptr<Texture2D> picture;
    // Resource paths come from templates and tables: they never leave the resources folder.
    if (Resources::IsSafePath(path)) {
        std::ifstream file(Resources::Root() / (std::string(path) + ".png"), std::ios::binary);
        if (file) {
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                                  std::istreambuf_iterator<char>());
            auto loaded = std::make_shared<Texture2D>(0, 0, std::string(path));
            if (loaded->LoadImage(bytes)) {
                picture = std::move(loaded);
                // Premultiplied at once, where the picture is read, and kept as long as it is.
                ViewOf(*picture);
                m_Entries[picture->InstanceId()].kept = true;
            }
        }
    }
    m_Pictures.emplace(std::string(path), picture);
    return picture;
}

void TextureCache::EndFrame()
{
    ++m_Frame;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        it = !it->second.kept && m_Frame - it->second.lastUse > kKeepFrames ? m_Entries.erase(it) : std::next(it);
    }
}

void TextureCache::Clear()
{
    if (raster::DrawList* list = raster::DrawList::Recording()) {
        list->Settle();
    }
    m_Entries.clear();
    m_Pictures.clear();
}

} // namespace engine

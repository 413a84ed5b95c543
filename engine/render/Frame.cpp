/*
 * Turns a rendered pixel buffer into a picture held in plain memory and answers questions about
 * it: colours, counts, ink bounds, a texture and a PNG file. Capture draws the screen together
 * with its owner map, and the constructor converts the pixels to straight alpha. The pixel and id
 * vectors circulate through a process-wide store behind a mutex: destruction and move assignment
 * hand them in, later captures take them out, so a run of captures can reuse the same memory. Rows
 * lie bottom up, and the PNG writer reverses them.
 */
#include "engine/render/Frame.h"

#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/StraightPixels.h"
#include "engine/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <type_traits>
#include <vector>

namespace engine {

namespace {

// The tolerance is inclusive and alpha counts like the colours: at tolerance 2, reds of 10 and 12
// match while 10 and 13 do not.
bool Near(const Color32& a, const Color32& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// The storage of frames gone, for the next ones: at the phone's size a picture and an owner map are
// 3.7 MB each, and fresh pages for them cost a capture more than drawing a simple screen.
class SpareStorage {
public:
    static SpareStorage& Get()
    {
        // Never destroyed: frames held by statics may go after it would.
        static auto* spares = new SpareStorage();
        return *spares;
    }

    // The vector handed out has size 0, whether it is recycled or new, so the taker has to size
    // it; a recycled one brings its old capacity.
    template <class T>
    std::vector<T> Take()
    {
        const std::lock_guard lock(m_Lock);
        auto& list = ListOf<T>();
        if (list.empty()) {
            return {};
        }
        std::vector<T> taken = std::move(list.back());
        list.pop_back();
        return taken;
    }

    template <class T>
    void Give(std::vector<T>&& storage)
    {
        // A vector without capacity, such as a moved-from frame leaves behind, would take up a
        // place without saving an allocation.
        if (storage.capacity() == 0) {
            return;
        }
        const std::lock_guard lock(m_Lock);
        auto& list = ListOf<T>();
        // When the list is full the vector is not moved from, and its memory goes when the
        // caller's own vector is destroyed or overwritten.
        if (list.size() < kKept) {
            storage.clear();
            list.push_back(std::move(storage));
        }
    }

private:
    // The limit holds per element type: two pictures and two owner maps of 3.7 MB come to about 15
    // MB kept at most at the phone's size.
    static constexpr std::size_t kKept = 2;

    template <class T>
    std::vector<std::vector<T>>& ListOf()
    {
        if constexpr (std::is_same_v<T, Color32>) {
            return m_Pixels;
        } else {
            return m_Ids;
        }
    }

    std::mutex m_Lock;
    std::vector<std::vector<Color32>> m_Pixels;
    std::vector<std::vector<std::int32_t>> m_Ids;
};

} // namespace

Frame::Frame(const raster::PixelBuffer& buffer, OwnerBuffer owners)
    : m_Width(buffer.Width()),
      m_Height(buffer.Height()),
      m_Pixels(SpareStorage::Get().Take<Color32>()),
      m_Owners(std::move(owners))
{
    StraightPixels(buffer, buffer.Bounds(), m_Pixels);
}

Frame::~Frame()
{
    SpareStorage::Get().Give(std::move(m_Pixels));
    SpareStorage::Get().Give(std::move(m_Owners.ids));
}

Frame& Frame::operator=(Frame&& other) noexcept
{
    // Without this check a self-move would give the frame's own storage away and leave it empty.
    // The old storage is handed in before the assignments below, which would otherwise free it.
    if (this != &other) {
        SpareStorage::Get().Give(std::move(m_Pixels));
        SpareStorage::Get().Give(std::move(m_Owners.ids));
        m_Width = other.m_Width;
        m_Height = other.m_Height;
        m_Pixels = std::move(other.m_Pixels);
        m_Owners = std::move(other.m_Owners);
    }
    return *this;
}

Frame Frame::Capture()
{
    OwnerBuffer owners;
    owners.ids = SpareStorage::Get().Take<std::int32_t>();
    // This is a reference to the shared screen buffer, which the next drawing overwrites; the
    // constructor copies the pixels out, so the frame stays as captured.
    const raster::PixelBuffer& screen = FrameRenderer::RenderScreen(&owners);
    return Frame(screen, std::move(owners));
}

void Frame::ReserveStorage(int width, int height)
{
    // Negative sizes count as 0, which makes empty vectors that Give drops.
    const std::size_t count =
        static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height));
    // Written through, so that the pages are the process's before a frame needs them.
    SpareStorage::Get().Give(std::vector<Color32>(count));
    SpareStorage::Get().Give(std::vector<std::int32_t>(count, 0));
}

Color32 Frame::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return {0, 0, 0, 0};
    }
    // Rows follow each other from the bottom: in a frame 100 wide, (3, 2) is element 203.
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
}

int Frame::Count(const Color32& color, int tolerance, const raster::PixelRect& area) const
{
    const raster::PixelRect whole{0, 0, m_Width, m_Height};
    // An area that is given but lies outside the frame counts 0 pixels; just an empty area stands
    // for the whole frame.
    const raster::PixelRect r = area.Empty() ? whole : area.Intersect(whole);
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            count += Near(At(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

raster::PixelRect Frame::InkBounds(const Color32& background, int tolerance) const
{
    // The bounds start inside out, so the first ink pixel sets all four sides. Upper sides are
    // exclusive: a single ink pixel at (5, 7) gives 5, 7, 6, 8.
    raster::PixelRect bounds{m_Width, m_Height, 0, 0};
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            if (!Near(At(x, y), background, tolerance)) {
                bounds.x0 = std::min(bounds.x0, x);
                bounds.y0 = std::min(bounds.y0, y);
                bounds.x1 = std::max(bounds.x1, x + 1);
                bounds.y1 = std::max(bounds.y1, y + 1);
            }
        }
    }
    return bounds.Empty() ? raster::PixelRect{} : bounds;
}

std::shared_ptr<Texture2D> Frame::ToTexture() const
{
    auto texture = std::make_shared<Texture2D>(m_Width, m_Height, "Frame");
    texture->SetPixels32(m_Pixels);
    return texture;
}

bool Frame::WritePng(const std::filesystem::path& path) const
{
    // Tested before the file is opened, so a refused frame neither creates nor truncates a file.
    if (m_Width <= 0 || m_Height <= 0) {
        Log::Warning("[Render] an empty frame is not written to " + path.string());
        return false;
    }
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        Log::Warning("[Render] cannot write " + path.string());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero and
    // leads to the shared cleanup. Objects with destructors must not be created in the branch
    // below, as the jump would skip them.
    if (ok && setjmp(png_jmpbuf(png)) != 0) {
        ok = false;
    } else if (ok) {
        png_init_io(png, file);
        png_set_compression_level(png, 3);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(m_Width), static_cast<png_uint_32>(m_Height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // PNG wants the top row first. The cast relies on Color32 being four bytes in the order r,
        // g, b, a.
        for (int y = m_Height - 1; y >= 0; --y) {
            auto* row = reinterpret_cast<png_bytep>(const_cast<Color32*>(
                m_Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width)));
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        Log::Warning("[Render] writing " + path.string() + " failed");
        return false;
    }
    return true;
}

} // namespace engine

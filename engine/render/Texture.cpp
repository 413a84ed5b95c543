/*
 * Keeps textures as CPU-side pixels, stored row after row from the bottom in one vector of width
 * times height. Writes that are accepted raise the revision, which tells the renderer to take the
 * pixels again, while the instance id names the object itself. For RGB24 the alpha is forced to
 * 255 at each write here, so reads need no format check. ReadPixels fills the pixels from a render
 * texture or the screen by way of StraightPixels.
 */
#include "engine/render/Texture.h"

#include "engine/math/Rect.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StraightPixels.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

// Ids start at 1 and come from an atomic counter, so textures constructed on different threads
// still get different ones. Relaxed order is enough, since nothing but the number itself is
// shared.
std::uint64_t NextTextureId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

Texture::Texture(std::string name, int width, int height)
    : m_Name(std::move(name)), m_Width(std::max(0, width)), m_Height(std::max(0, height)), m_InstanceId(NextTextureId())
{}

Texture::Texture(const Texture& other)
    : m_Name(other.m_Name), m_Width(other.m_Width), m_Height(other.m_Height), m_InstanceId(NextTextureId())
{}

// The id is left as it was: it belongs to the object, not to the name and size it takes over.
Texture& Texture::operator=(const Texture& other)
{
    m_Name = other.m_Name;
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    return *this;
}

Texture2D::Texture2D(int width, int height, std::string name) : Texture(std::move(name), width, height)
{
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color32(0, 0, 0, 0));
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain*/, std::string name)
    : Texture2D(width, height, std::move(name))
{
    m_Format = format;
    if (format == TextureFormat::RGB24) {
        std::fill(m_Pixels.begin(), m_Pixels.end(), Color32(0, 0, 0, 255));
    }
}

Color Texture2D::GetPixel(int x, int y) const
{
    if (m_Pixels.empty()) {
        return Color::Clear();
    }
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    return Color(
        m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)]);
}

std::optional<Color> Texture2D::GetPixelBilinear(float u, float v) const
{
    if (!m_Readable || m_Pixels.empty()) {
        return std::nullopt;
    }
    // Pixel centres lie at half steps, hence the 0.5. With a width of 4, u = 0.5 gives x = 1.5, an
    // even blend of pixels 1 and 2; u = 0 gives x = -0.5, where both neighbours clamp to pixel 0.
    const float x = u * static_cast<float>(m_Width) - 0.5f;
    const float y = v * static_cast<float>(m_Height) - 0.5f;
    // Floor, not a plain cast, which rounds toward zero: -0.5 would become 0 and leave a blend
    // weight of -0.5 instead of 0.5.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    const Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::Lerp(bottom, top, fy);
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return;
    }
    Color32 c(color);
    if (m_Format == TextureFormat::RGB24) {
        c.a = 255;
    }
    m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] = c;
    ++m_Revision;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels)
{
    // The vector must keep matching width times height, as the index arithmetic elsewhere depends
    // on it.
    if (pixels.size() != m_Pixels.size()) {
        return false;
    }
    m_Pixels = std::move(pixels);
    if (m_Format == TextureFormat::RGB24) {
        for (Color32& c : m_Pixels) {
            c.a = 255;
        }
    }
    ++m_Revision;
    return true;
}

void Texture2D::Fill(const Color& color)
{
    Color32 c(color);
    if (m_Format == TextureFormat::RGB24) {
        c.a = 255;
    }
    std::fill(m_Pixels.begin(), m_Pixels.end(), c);
    ++m_Revision;
}

void Texture2D::Reinitialize(int width, int height)
{
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height),
                    Color32(0, 0, 0, m_Format == TextureFormat::RGB24 ? 255 : 0));
    ++m_Revision;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    // Holding the shared pointer keeps the render texture alive while its buffer is read by
    // reference below.
    const std::shared_ptr<RenderTexture> active = RenderTexture::Active();
    const raster::PixelBuffer& from = active != nullptr ? active->Buffer() : FrameRenderer::ScreenBuffer();
    const int x0 = static_cast<int>(std::lround(source.x));
    const int y0 = static_cast<int>(std::lround(source.y));
    const int w = static_cast<int>(std::lround(source.width));
    const int h = static_cast<int>(std::lround(source.height));
    // The part of the area inside both pictures, as offsets into the area; read a row at a time (a
    // capture of the whole screen is a million pixels).
    const int xBegin = std::max({0, -x0, -destX});
    // With source.x = -2, a width of 10, destX = 0 and 8 columns here, xBegin is 2 and xEnd is 8
    // if the buffer is wide enough: buffer columns 0 to 5 land in columns 2 to 7.
    const int xEnd = std::min({w, from.Width() - x0, m_Width - destX});
    const int yBegin = std::max({0, -y0, -destY});
    const int yEnd = std::min({h, from.Height() - y0, m_Height - destY});
    std::vector<Color32> row;
    for (int y = yBegin; y < yEnd && xBegin < xEnd; ++y) {
        // The row is already clipped to the buffer, so StraightPixels cannot shorten it and it
        // holds exactly xEnd - xBegin colours for the copy below.
        StraightPixels(from, {x0 + xBegin, y0 + y, x0 + xEnd, y0 + y + 1}, row);
        if (m_Format == TextureFormat::RGB24) {
            for (Color32& c : row) {
                c.a = 255;
            }
        }
        const std::size_t at = static_cast<std::size_t>(destY + y) * static_cast<std::size_t>(m_Width) +
                               static_cast<std::size_t>(destX + xBegin);
        std::copy(row.begin(), row.end(), m_Pixels.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ++m_Revision;
}

} // namespace engine

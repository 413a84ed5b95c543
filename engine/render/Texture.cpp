#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Texture::Texture(std::string name, int width, int height)
    : m_Name(std::move(name)), m_Width(std::max(0, width)), m_Height(std::max(0, height))
{}

Texture2D::Texture2D(int width, int height, std::string name) : Texture(std::move(name), width, height)
{
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color32(0, 0, 0, 0));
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
    const float x = u * static_cast<float>(m_Width) - 0.5f;
    const float y = v * static_cast<float>(m_Height) - 0.5f;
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
    m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] =
        Color32(color);
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels)
{
    if (pixels.size() != m_Pixels.size()) {
        return false;
    }
    m_Pixels = std::move(pixels);
    return true;
}

void Texture2D::Fill(const Color& color) { std::fill(m_Pixels.begin(), m_Pixels.end(), Color32(color)); }

void Texture2D::Reinitialize(int width, int height)
{
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color32(0, 0, 0, 0));
}

} // namespace engine

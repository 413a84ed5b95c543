#pragma once
// RenderTexture: a picture the renderer draws into (a camera's target, an image effect's buffer),
// with an optional depth plane. Temporaries come from a small pool; one render texture may be the
// active target that ReadPixels and Blit without a destination use.

#include "engine/render/Texture.h"
#include "engine/render/raster/PixelBuffer.h"

#include <memory>

namespace engine {

/// How a render texture is sampled when drawn.
enum class FilterMode { Point, Bilinear };

/// A texture the renderer draws into.
class RenderTexture : public Texture {
public:
    /// depthBits 0 means no depth plane (16 or 24 give one).
    RenderTexture(int width, int height, int depthBits = 0, std::string name = {});

    int DepthBits() const { return m_DepthBits; }
    /// Sampled bilinearly (true, the default) or by nearest texel when drawn.
    bool Bilinear() const { return m_Bilinear; }
    void SetBilinear(bool value) { m_Bilinear = value; }
    /// Its planes (premultiplied colour, row 0 at the bottom).
    raster::PixelBuffer& Buffer() { return m_Buffer; }
    const raster::PixelBuffer& Buffer() const { return m_Buffer; }
    /// Grows on every draw into it.
    std::uint64_t Revision() const { return m_Revision; }
    void MarkDrawn() { ++m_Revision; }

    /// A render texture of that size from the pool (cleared), or a new one.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    /// A temporary of that size sampled with the given filter.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits, FilterMode filter);
    /// Gives a temporary back to the pool.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    /// The render texture that reads and blits without a destination use; null means the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    raster::PixelBuffer m_Buffer;
    int m_DepthBits = 0;
    bool m_Bilinear = true;
    std::uint64_t m_Revision = 0;
};

} // namespace engine

/*
 * Makes render textures and recycles temporary ones through a static pool. GetTemporary takes a
 * fitting texture out of the pool or makes a new one, and ReleaseTemporary puts it back for the
 * next request. The active target sits in a static slot of its own, which keeps that texture alive
 * while it is set.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Free temporaries; a few are kept for reuse, the rest dropped.
constexpr std::size_t kPoolSize = 8;

std::vector<std::shared_ptr<RenderTexture>>& Pool()
{
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}

std::shared_ptr<RenderTexture>& ActiveSlot()
{
    static std::shared_ptr<RenderTexture> active;
    return active;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(std::move(name), width, height), m_DepthBits(std::max(0, depthBits))
{
    m_Buffer.Resize(m_Width, m_Height, m_DepthBits > 0);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits)
{
    auto& pool = Pool();
    const bool depth = depthBits > 0;
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        // Depth is matched by presence, not by bit count: a request for 16 bits can get a pooled
        // texture with 24.
        if ((*it)->Width() == width && (*it)->Height() == height && ((*it)->DepthBits() > 0) == depth) {
            // Holds a reference before the erase, which destroys the pool's own pointer.
            std::shared_ptr<RenderTexture> found = *it;
            pool.erase(it);
            found->m_Buffer.Resize(width, height, depth);
            // The last user may have switched to nearest texel, so the default is restored.
            found->m_Bilinear = true;
            return found;
        }
    }
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, FilterMode filter)
{
    std::shared_ptr<RenderTexture> texture = GetTemporary(width, height, depthBits);
    texture->m_Bilinear = filter == FilterMode::Bilinear;
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    if (texture == nullptr) {
        return;
    }
    auto& pool = Pool();
    // Without this check a texture released twice would sit in the pool twice and could be handed
    // to two users at once.
    if (std::find(pool.begin(), pool.end(), texture) == pool.end()) {
        pool.push_back(texture);
    }
    if (pool.size() > kPoolSize) {
        // New entries go to the back, so a ninth one pushes out the texture that has waited
        // longest.
        pool.erase(pool.begin());
    }
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveSlot(); }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ActiveSlot() = std::move(texture); }

} // namespace engine

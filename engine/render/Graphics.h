#pragma once
// Graphics::Blit: draws a texture over a whole render texture (or the active one, or the screen)
// through a material's shader, replacing what was there. Image effects use it for their passes.

#include <memory>

namespace engine {

class Material;
class RenderTexture;
class Texture;

namespace Graphics {

/// Draws source over destination (null: the active render texture, else the screen picture) with the
/// material's shader ("_Offset" for the blur); no material copies the pixels, filtered.
void Blit(const Texture& source, RenderTexture* destination, const Material* material = nullptr);
void Blit(const Texture& source, const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr);

} // namespace Graphics

} // namespace engine

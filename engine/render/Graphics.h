#pragma once
// Graphics::Blit: draws a texture over a whole render texture (or the active one, or the screen)
// through a material's shader, replacing what was there. Image effects use it for their passes.

#include "engine/math/Vector4.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class RenderTexture;
class Texture;

namespace Graphics {

/// Draws source over destination (null: the active render texture, else the screen picture) with the
/// material's shader ("_Offset" for the blur); no material copies the pixels, filtered.
void Blit(const Texture& source, RenderTexture* destination, const Material* material = nullptr);
void Blit(const Texture& source, const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr);

/// One blit as it was asked: what was read, where it went, the shader and the vectors it was given.
struct BlitRecord {
    const Texture* source = nullptr;
    /// Null when the pass drew into the screen picture.
    const RenderTexture* destination = nullptr;
    int width = 0;
    int height = 0;
    /// Empty when the pass had no material (a plain copy).
    std::string shader;
    std::map<std::string, Vector4> vectors;
};

/// Records every blit made while it lives (innermost recorder only); tests read the passes of an image
/// effect from it.
class BlitRecorder {
public:
    BlitRecorder();
    ~BlitRecorder();
    BlitRecorder(const BlitRecorder&) = delete;
    BlitRecorder& operator=(const BlitRecorder&) = delete;

    const std::vector<BlitRecord>& Records() const { return m_Records; }
    /// Called by Blit.
    void Add(BlitRecord record) { m_Records.push_back(std::move(record)); }
    /// The recorder in force, or null.
    static BlitRecorder* Current();

private:
    std::vector<BlitRecord> m_Records;
    BlitRecorder* m_Previous = nullptr;
};

} // namespace Graphics

} // namespace engine

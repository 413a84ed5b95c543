#pragma once
// An image that can be mirrored on either axis and that takes taps only on the parts of its sprite
// whose alpha reaches the image's alpha-hit threshold.

#include "engine/ui/Image.h"

namespace engine {
class TemplateReader;
}

/// A mirrorable image with a per-pixel tap test.
class ImageEx final : public engine::Image {
public:
    ImageEx() = default;
    ImageEx(const ImageEx& other) = default;

    bool FlipHorizontal() const { return flipHor; }
    /// Stores the flag and rebuilds the mesh.
    void FlipHorizontal(bool flip);
    bool FlipVertical() const { return flipVer; }
    void FlipVertical(bool flip);

    /// True when the sprite's alpha under the screen point reaches the alpha-hit threshold (the flip
    /// is not applied). A texture that cannot be read logs an error and counts as a hit.
    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

    /// Template fields: flipHor, flipVer, and those of Image.
    static void ReadTemplate(engine::TemplateReader& reader, ImageEx& image);

protected:
    void OnPopulateMesh(engine::VertexHelper& vertices) override;

private:
    bool flipHor = false;
    bool flipVer = false;
};

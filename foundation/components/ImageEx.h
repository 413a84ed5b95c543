#pragma once
// An image that can be mirrored on either axis. Like every image it takes taps only on the parts of its
// sprite whose alpha reaches its alpha-hit threshold (the flip is not applied to that test).

#include "engine/ui/Image.h"

namespace engine {
class TemplateReader;
}

/// A mirrorable image.
class ImageEx final : public engine::Image {
public:
    ImageEx() = default;
    ImageEx(const ImageEx& other) = default;

    bool FlipHorizontal() const { return flipHor; }
    /// Stores the flag and rebuilds the mesh.
    void FlipHorizontal(bool flip);
    bool FlipVertical() const { return flipVer; }
    void FlipVertical(bool flip);

    /// Template fields: flipHor, flipVer, and those of Image.
    static void ReadTemplate(engine::TemplateReader& reader, ImageEx& image);

protected:
    void OnPopulateMesh(engine::VertexHelper& vertices) override;

private:
    bool flipHor = false;
    bool flipVer = false;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class TemplateReader;
} // namespace engine

// Marks the rectangle whose world size sets the picture's cell size; the rectangle is the layout.
class PixelAreaFrameView : public engine::Component {
public:
    PixelAreaFrameView() = default;
    PixelAreaFrameView(const PixelAreaFrameView& other) = default;

    // (rect width x lossy scale x, rect height x lossy scale y, 0).
    static engine::Vector3 RectTransformWorldSize(const engine::RectTransform& rect);

    static void ReadTemplate(engine::TemplateReader& reader, PixelAreaFrameView& view);

private:
    engine::Color _gizmoColor{0.0f, 1.0f, 0.0f, 0.8f};
};

// Marks the rectangle of the corridor along which the ants walk round the picture.
class CorridorFrameView : public engine::Component {
public:
    CorridorFrameView() = default;
    CorridorFrameView(const CorridorFrameView& other) = default;

    static void ReadTemplate(engine::TemplateReader& reader, CorridorFrameView& view);

private:
    engine::Color _gizmoColor{0.0f, 1.0f, 1.0f, 0.8f};
};

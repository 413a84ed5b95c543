#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class TemplateReader;
} // namespace engine

// What a template sets on a PixelAreaFrameView (see ReadTemplate): the editor's outline colour.
struct PixelAreaFrameViewFields {
    engine::Color _gizmoColor{0.0f, 1.0f, 0.0f, 0.8f};

    bool operator==(const PixelAreaFrameViewFields&) const = default;
};

// The same for a CorridorFrameView.
struct CorridorFrameViewFields {
    engine::Color _gizmoColor{0.0f, 1.0f, 1.0f, 0.8f};

    bool operator==(const CorridorFrameViewFields&) const = default;
};

// Marks the rectangle whose world size sets the picture's cell size; the rectangle is the layout.
class PixelAreaFrameView : public engine::Component, private PixelAreaFrameViewFields {
public:
    using Fields = PixelAreaFrameViewFields;
    PixelAreaFrameView() = default;
    PixelAreaFrameView(const PixelAreaFrameView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    // (rect width x lossy scale x, rect height x lossy scale y, 0).
    static engine::Vector3 RectTransformWorldSize(const engine::RectTransform& rect);

    static void ReadTemplate(engine::TemplateReader& reader, PixelAreaFrameView& view);
};

// Marks the rectangle of the corridor along which the ants walk round the picture.
class CorridorFrameView : public engine::Component, private CorridorFrameViewFields {
public:
    using Fields = CorridorFrameViewFields;
    CorridorFrameView() = default;
    CorridorFrameView(const CorridorFrameView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    static void ReadTemplate(engine::TemplateReader& reader, CorridorFrameView& view);
};

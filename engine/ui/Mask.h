#pragma once
// Mask and RectMask2D: clip the subtree to the object's rectangle, for drawing and for taps (a tap
// outside the mask's rectangle never lands on what it clips). Mask clips to its graphic's shape,
// whose own drawing can be hidden; RectMask2D clips to the bare rectangle.

#include "engine/core/Component.h"

namespace engine {

class TemplateReader;

/// Clips children to the object's graphic.
class Mask : public Component {
public:
    Mask() = default;
    Mask(const Mask& other) = default;

    /// Whether the mask's own graphic is drawn.
    bool ShowMaskGraphic() const { return m_Fields.showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { m_Fields.showMaskGraphic = value; }

    /// Template field: showMaskGraphic.
    static void ReadTemplate(TemplateReader& reader, Mask& mask);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool showMaskGraphic = true;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

/// Clips children to the object's rectangle.
class RectMask2D : public Component {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;
};

} // namespace engine

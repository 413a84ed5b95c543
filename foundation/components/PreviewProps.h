#pragma once
// Shows one item's icon and amount on a reward preview item.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Label;
class TemplateReader;
} // namespace engine

/// What a template sets on a PreviewProps (see ReadTemplate).
struct PreviewPropsFields {
    std::string m_SpritePath;
    std::string m_LabelPath;

    bool operator==(const PreviewPropsFields&) const = default;
};

/// The icon image and amount label of a preview item, bound by the template ("propsSprite" and
/// "amoutLabel" are paths from this object).
class PreviewProps : public engine::Component, private PreviewPropsFields {
public:
    using Fields = PreviewPropsFields;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    // A copy keeps them; it binds them again in Awake when the template names their paths.
    engine::Ref<engine::Image> propsSprite;
    engine::Ref<engine::Label> amoutLabel;

    /// Puts the profile's icon (the large coin icon for coins) on the image at its native size, and the
    /// profile's amount text on the label.
    void SetData(std::int32_t propId, std::int32_t PropNum);

    static void ReadTemplate(engine::TemplateReader& reader, PreviewProps& props);

protected:
    void Awake() override;
};

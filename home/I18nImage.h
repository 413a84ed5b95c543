#pragma once
// A picture bound to a language-table key whose text is the sprite's resource path.

#include "engine/core/Ref.h"
#include "home/I18n.h"

namespace engine {
class Image;
}

/// Shows the sprite named by its key's text on the image of its object.
class I18nImage : public I18n {
public:
    /// Resize the image to the sprite's native size (template field "isNativeSize", default true).
    bool IsNativeSize = true;

    /// The image on the same object (found on first use), or null.
    engine::Image* Img();
    /// Sets the sprite the key's text names; an empty text or a missing sprite changes nothing.
    void ApplyValue() override;

    static void ReadTemplate(engine::TemplateReader& reader, I18nImage& label);

private:
    engine::Ref<engine::Image> mImg;
};

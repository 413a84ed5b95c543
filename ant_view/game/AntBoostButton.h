#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
class Label;
class TemplateReader;
} // namespace engine

// What a template sets on an AntBoostButton (see ReadTemplate): the sprites of its two looks.
struct AntBoostButtonFields {
    std::string onSprite;
    std::string offSprite;

    bool operator==(const AntBoostButtonFields&) const = default;
};

// What the button binds and shows; a copy starts without it.
struct AntBoostButtonRuntime {
    engine::Ref<engine::Label> _timeText;
    engine::Ref<engine::Image> _image;
    bool _isOn = false;
};

// The HUD's double-speed button ("btn_speed2x"): its on or off look and the boost time left, or the
// stock, as minutes and seconds.
class AntBoostButton : public engine::Component,
                       private AntBoostButtonFields,
                       private engine::RuntimeOnly<AntBoostButtonRuntime> {
public:
    using Fields = AntBoostButtonFields;
    AntBoostButton() = default;
    AntBoostButton(const AntBoostButton& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }
    using AntBoostButtonFields::offSprite;
    using AntBoostButtonFields::onSprite;

    void SetVisual(bool on);
    void SetTimeDisplay(float seconds);
    bool IsOn() const { return _isOn; }
    // "{0}:{1:D2}" of the whole seconds, rounded up.
    static std::string FormatTime(float seconds);

    static void ReadTemplate(engine::TemplateReader& reader, AntBoostButton& button);
};

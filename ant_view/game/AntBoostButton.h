#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
class Label;
class TemplateReader;
} // namespace engine

// The HUD's double-speed button ("btn_speed2x"): its on or off look and the boost time left, or the
// stock, as minutes and seconds.
class AntBoostButton : public engine::Component {
public:
    AntBoostButton() = default;
    AntBoostButton(const AntBoostButton& other)
        : engine::Component(other), onSprite(other.onSprite), offSprite(other.offSprite)
    {}

    void SetVisual(bool on);
    void SetTimeDisplay(float seconds);
    bool IsOn() const { return _isOn; }
    // "{0}:{1:D2}" of the whole seconds, rounded up.
    static std::string FormatTime(float seconds);

    std::string onSprite;
    std::string offSprite;

    static void ReadTemplate(engine::TemplateReader& reader, AntBoostButton& button);

private:
    engine::Ref<engine::Label> _timeText;
    engine::Ref<engine::Image> _image;
    bool _isOn = false;
};

#pragma once
// ToggleButton: an on/off switch button: a click flips it, showing ImgOn or ImgOff and raising Toggle.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class Image;
class Label;
class TemplateReader;
} // namespace engine

/// A switch button. Starts on, without touching its images until the first SetState.
class ToggleButton : public engine::Component {
public:
    /// Raised with the new state.
    using ToggleEvent = engine::Event<bool>;

    ToggleButton() = default;
    ToggleButton(const ToggleButton& other) = default;

    // Listeners, and what it binds from its paths when it wakes: a copy starts without them.
    engine::RuntimeOnly<ToggleEvent> Toggle;
    engine::RuntimeOnly<engine::Ref<engine::Image>> ImgHandle;
    engine::RuntimeOnly<engine::Ref<engine::Image>> ImgOn;
    engine::RuntimeOnly<engine::Ref<engine::Image>> ImgOff;
    engine::RuntimeOnly<engine::Ref<engine::Label>> TxtOn;
    engine::RuntimeOnly<engine::Ref<engine::Label>> TxtOff;
    engine::RuntimeOnly<engine::Ref<engine::Label>> TxtTitle;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool isOn) { SetState(isOn); }
    /// Stores the state, shows ImgOn exactly when on and ImgOff exactly when off, raises Toggle.
    void SetState(bool isOn);
    /// Flips the state (the button's click).
    void OnClick();

    /// Template fields: paths below this object of "ImgHandle", "ImgOn", "ImgOff", "TxtOn", "TxtOff",
    /// "TxtTitle".
    static void ReadTemplate(engine::TemplateReader& reader, ToggleButton& toggle);

protected:
    /// Finds the images and labels and takes the click of the button on the same object.
    void Awake() override;

private:
    bool m_isOn = true;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::array<std::string, 6> paths;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        engine::ScopedSubscription click;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};

#pragma once
// ToggleButton: an on/off switch button: a click flips it, showing ImgOn or ImgOff and raising Toggle.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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
    ToggleButton(const ToggleButton& other);

    ToggleEvent Toggle;
    engine::Ref<engine::Image> ImgHandle;
    engine::Ref<engine::Image> ImgOn;
    engine::Ref<engine::Image> ImgOff;
    engine::Ref<engine::Label> TxtOn;
    engine::Ref<engine::Label> TxtOff;
    engine::Ref<engine::Label> TxtTitle;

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
    std::string m_Paths[6];
    engine::ScopedSubscription m_Click;
};

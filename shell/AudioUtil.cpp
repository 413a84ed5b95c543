/*
 * Turns sound, music and vibration requests into events on the application's channel, so callers
 * hold no reference to the audio system. Button clicks take the same path: a small component on
 * each button owns the subscription that sends the click sound.
 */
#include "shell/AudioUtil.h"

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"

namespace {

/// Holds a button's click-sound listener, so that binding again replaces it instead of adding one.
class ButtonClickSound : public engine::Component {
public:
    ButtonClickSound() = default;
    // A copied button gets its listener when it is bound again.
    ButtonClickSound(const ButtonClickSound& other) : engine::Component(other) {}

    void Bind(engine::Button& button)
    {
        m_Click = button.OnClick().Subscribe([] { AudioUtil::SoundButtonClick(); });
    }

private:
    engine::ScopedSubscription m_Click;
};

} // namespace

void AudioUtil::BindButtonSound(engine::GameObject& root)
{
    // Buttons added under root after this call stay silent until it is called again.
    for (engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
        // The holder sits on the button's own object, so a second pass finds the same holder, and
        // the subscription goes away with that object.
        button->GetGameObject().GetOrAddComponent<ButtonClickSound>().Bind(*button);
    }
}

void AudioUtil::PlaySound(const std::string& clipName, bool isUnique)
{
    AppArchitecture::Interface().SendEvent(EvtAudioPlaySound{clipName, isUnique});
}

// Not unique, so a quick second click does not cut off the first.
void AudioUtil::SoundButtonClick() { PlaySound("ButtonClick", false); }

void AudioUtil::PlayMusic(const std::string& clipName)
{
    AppArchitecture::Interface().SendEvent(EvtAudioPlayMusic{clipName});
}

void AudioUtil::StopSound(const std::string& clipName)
{
    AppArchitecture::Interface().SendEvent(EvtAudioStopSound{clipName});
}

void AudioUtil::Vibrate(engine::HapticImpact feedback)
{
    AppArchitecture::Interface().SendEvent(EvtAudioVibrate{feedback});
}

void AudioUtil::PlayBGMHome() { PlayMusic("BGMHome"); }

void AudioUtil::PlayBGMGame() { PlayMusic("BGMGame"); }

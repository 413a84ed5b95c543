/*
 * Drives the settings dialog shown over a level: three switches, a way back into play and a way on
 * to the quit prompt. Awake finds the buttons; start wires them and then loads the switch states
 * from the audio system, so awake has to run first. A click flips the stored flag, swaps the
 * button's sprite and sends an event; the panel itself never writes to the audio system.
 */
#include "shell/ui/GamePausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/tools/SpritesTool.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"
#include "shell/AudioUtil.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/systems/AudioSystem.h"

engine::Architecture& GamePausePanel::GetArchitecture() { return AppArchitecture::Interface(); }

// Looks up each button by path and stores it through the pointer to its member. The path of an
// absent child goes into m_Missing and its Ref stays empty, which the later methods check for.
void GamePausePanel::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    const std::pair<engine::Ref<engine::Button>*, const char*> buttons[] = {
        {&btn_quit, "Frame/btn_quit"},   {&btn_close, "Frame/btn_close"}, {&btn_replay, "Frame/btn_replay"},
        {&btn_music, "Frame/btn_music"}, {&btn_sound, "Frame/btn_sound"}, {&btn_shake, "Frame/btn_shake"}};
    for (const auto& [member, path] : buttons) {
        engine::GameObject* object = root.Find(path);
        if (object == nullptr) {
            m_Missing.emplace_back(path);
            continue;
        }
        *member = &object->GetOrAddComponent<engine::Button>();
    }
}

void GamePausePanel::OnItemStart()
{
    // An empty Ref is skipped, so a template that lacks one button still gets the others wired.
    auto bind = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
        if (engine::Button* b = button.Get()) {
            b->OnClick().Subscribe(std::move(action));
        }
    };
    // Each toggle reads its flag at the moment of the click, so repeated clicks alternate between
    // on and off.
    bind(btn_music, [this] { SetMusic(!mIsMusicOn, true); });
    bind(btn_sound, [this] { SetSound(!mIsSoundOn, true); });
    bind(btn_shake, [this] { SetVibrate(!mIsVibrateOn, true); });
    // Close, replay and quit act only while the dialog is interactable (neither opening nor closing).
    auto resume = [this] {
        if (!Interactable()) {
            return;
        }
        Close();
        GameRuntimeManager::Instance().SetIsGameRun(true);
    };
    bind(btn_close, resume);
    bind(btn_replay, resume);
    bind(btn_quit, [this] {
        if (!Interactable()) {
            return;
        }
        Close();
        GameRuntimeManager::Instance().ShowQuitTip();
    });
    // send is false because these values were just read from the audio system; only a click
    // announces a change.
    if (const auto* audio = GetArchitecture().GetSystem<IAudioSystem>()) {
        SetMusic(audio->IsMusicOn(), false);
        SetSound(audio->IsSoundOn(), false);
        SetVibrate(audio->IsVibrateOn(), false);
    }
}

// Slot 0 holds the sprite for on, slot 1 the one for off. An empty name leaves the picture as it
// is.
void GamePausePanel::ApplySprite(engine::Button* button, const Sprites& sprites, bool isOn)
{
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
        const std::string& name = sprites[isOn ? 0 : 1];
        if (!name.empty()) {
            image->SetSprite(engine::Sprites::Named(name));
        }
    }
}

void GamePausePanel::SetMusic(bool isOn, bool send)
{
    mIsMusicOn = isOn;
    ApplySprite(btn_music.Get(), m_MusicSprites, isOn);
    if (send) {
        GetArchitecture().SendEvent(EvtAudioMusicSwitch{isOn});
    }
    // Asks the audio system rather than isOn, and does so after the event has gone out. It also
    // runs on the silent load from OnItemStart, so opening the dialog with music on but nothing
    // playing starts the game track.
    if (const auto* audio = GetArchitecture().GetSystem<IAudioSystem>();
        audio != nullptr && audio->IsMusicOn() && !audio->IsMusicPlaying()) {
        AudioUtil::PlayBGMGame();
    }
}

void GamePausePanel::SetSound(bool isOn, bool send)
{
    mIsSoundOn = isOn;
    ApplySprite(btn_sound.Get(), m_SoundSprites, isOn);
    if (send) {
        GetArchitecture().SendEvent(EvtAudioSoundSwitch{isOn});
    }
}

void GamePausePanel::SetVibrate(bool isOn, bool send)
{
    mIsVibrateOn = isOn;
    ApplySprite(btn_shake.Get(), m_VibrateSprites, isOn);
    if (send) {
        GetArchitecture().SendEvent(EvtAudioVibrateSwitch{isOn});
    }
}

void GamePausePanel::ReadTemplate(engine::TemplateReader& reader, GamePausePanel& panel)
{
    std::vector<std::string> music;
    std::vector<std::string> sound;
    std::vector<std::string> vibrate;
    reader("m_MusicSprites", music)("m_SoundSprites", sound)("m_VibrateSprites", vibrate);
    // An empty list keeps the names the panel already has. A list of one or three names is
    // reported through reader.Fail and not copied, since ApplySprite picks between exactly two
    // slots.
    auto copy = [&reader](const std::vector<std::string>& from, Sprites& to, const char* key) {
        if (from.empty()) {
            return;
        }
        if (from.size() != 2) {
            reader.Fail(std::string(key) + " needs two sprite names");
            return;
        }
        to = {from[0], from[1]};
    };
    copy(music, panel.m_MusicSprites, "m_MusicSprites");
    copy(sound, panel.m_SoundSprites, "m_SoundSprites");
    copy(vibrate, panel.m_VibrateSprites, "m_VibrateSprites");
}

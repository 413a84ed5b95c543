#pragma once
// GamePausePanel ("GameUI/GamePausePanel"): the settings dialog of a running level: music, sound and
// vibration switches, resume, and quit.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Architecture;
class Button;
struct Sprite;
class TemplateReader;
} // namespace engine

/// What a template sets on a GamePausePanel (see ReadTemplate).
struct GamePausePanelFields {
    std::array<std::string, 2> m_MusicSprites;
    std::array<std::string, 2> m_SoundSprites;
    std::array<std::string, 2> m_VibrateSprites;

    bool operator==(const GamePausePanelFields&) const = default;
};

/// What a GamePausePanel keeps for itself while it runs; a copy starts without it.
struct GamePausePanelOwnRuntime {
    engine::Ref<engine::Button> btn_quit;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_replay;
    engine::Ref<engine::Button> btn_music;
    engine::Ref<engine::Button> btn_sound;
    engine::Ref<engine::Button> btn_shake;
    bool mIsMusicOn = true;
    bool mIsSoundOn = true;
    bool mIsVibrateOn = true;
    std::vector<std::string> m_Missing;
};

class GamePausePanel : public DialogBase,
                       private GamePausePanelFields,
                       private engine::RuntimeOnly<GamePausePanelOwnRuntime> {
public:
    GamePausePanel() = default;
    using Fields = GamePausePanelFields;
    GamePausePanel(const GamePausePanel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    engine::Architecture& GetArchitecture();
    void SetMusic(bool isOn, bool send);
    void SetSound(bool isOn, bool send);
    void SetVibrate(bool isOn, bool send);

    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// Template fields: "m_MusicSprites", "m_SoundSprites", "m_VibrateSprites" (two sprite names each:
    /// on, then off).
    static void ReadTemplate(engine::TemplateReader& reader, GamePausePanel& panel);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;

private:
    using Sprites = std::array<std::string, 2>;
    static void ApplySprite(engine::Button* button, const Sprites& sprites, bool isOn);
};

#pragma once
// NewSettingDialog ("UIManager/SettingUIPanel/NewSettingDialog"): the settings dialog. Three switches
// drive the audio system (set from it before their handlers are attached, so opening sends nothing);
// the head and name open the profile dialog; the bottom shows the version and the server id, writes
// the support e-mail and, on two taps on the version within 0.5 s, asks the game server to recover the
// player's data. MainUI_Setting is the page-style subset no home screen creates.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

class ToggleButton;

/// The settings dialog.
class NewSettingDialog : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/SettingUIPanel/NewSettingDialog";

    NewSettingDialog() = default;
    NewSettingDialog(const NewSettingDialog& other) : DialogBase(other) {}

    /// Opens the dialog (one at a time).
    static void ShowView();
    static NewSettingDialog* Instance() { return mInstance.Get(); }

    /// The support e-mail body: version, device id and server user id.
    static std::string EmailBody();

    void OnLanguageClick();
    void OpenEmail();
    void OnTxtVersionClick();
    void HeadImgChange();
    void UserNameChanged();

    engine::Ref<ToggleButton> ToggleSound;
    engine::Ref<ToggleButton> ToggleMusic;
    engine::Ref<ToggleButton> ToggleVibrate;
    engine::Ref<engine::Image> m_ImgHeadPic;
    engine::Ref<engine::TextGraphic> m_TxtName;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;
    void OneFrameExecute() override;

private:
    void Listen(bool on);

    int _clickCount = 0;
    float _doubleClickInterval = 0.5f;
    bool m_Listening = false;
    engine::ScopedSubscription m_SoundHandler;
    engine::ScopedSubscription m_MusicHandler;
    engine::ScopedSubscription m_VibrateHandler;
    static inline engine::Ref<NewSettingDialog> mInstance;
};

/// The page-style settings subset: sound and vibration switches, contact and version.
class MainUI_Setting {
public:
    explicit MainUI_Setting(engine::Transform& trans);

    /// Attaches the switch handlers (which do nothing).
    void InitPage();
    /// Detaches them and destroys the page's object.
    void CloseUI();

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<ToggleButton> ToggleSound;
    engine::Ref<ToggleButton> ToggleVibrate;

private:
    engine::ScopedSubscription m_SoundHandler;
    engine::ScopedSubscription m_VibrateHandler;
};

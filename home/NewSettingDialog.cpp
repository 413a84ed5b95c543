/*
 * Fills the settings dialog from its template and connects its controls to the audio system, the
 * profile and language dialogs, and the support and recovery calls. OnItemAwake binds the parts,
 * attaches the handlers and adds the message listeners last, once the head image and name are
 * ready to be refreshed. After that, broadcasts update the head and name, and OneFrameExecute
 * times the double tap on the version. OnItemDestroy takes back the listeners and the switch
 * handlers. MainUI_Setting works separately, on an object handed to its constructor.
 */
#include "home/NewSettingDialog.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/ToggleButton.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "home/SetLanguage.h"
#include "home/SettingPlayerUIPanel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "services/AppInfo.h"
#include "services/CommonDataManager.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"
#include "shell/AudioUtil.h"
#include "shell/systems/AudioSystem.h"

namespace {

// Adds a button where the object has none, so a plain image or text can take taps; null in gives
// null out.
engine::Button* ButtonOn(engine::GameObject* object)
{
    return object != nullptr ? &object->GetOrAddComponent<engine::Button>() : nullptr;
}

const IAudioSystem* Audio() { return AppArchitecture::Interface().GetSystem<IAudioSystem>(); }

} // namespace

void NewSettingDialog::ShowView()
{
    // A dialog that still exists is shown again without loading. If the loaded object lacks the
    // component, mInstance stays empty and the next call tries to load again.
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        NewSettingDialog* dialog = screen != nullptr ? screen->GetComponent<NewSettingDialog>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[NewSettingDialog] ") + kPath + " has no NewSettingDialog");
            return;
        }
        mInstance = dialog;
    }
    mInstance->GetGameObject().SetActive(true);
    mInstance->ShowEx();
}

std::string NewSettingDialog::EmailBody()
{
    return "My Version is " + AppInfo::versionName() + "\n\rEquipmentId:" + DeviceFunction::DeviceId() +
           "\n\rUserId:" + CommonDataManager::Instance().UserID() + "\n\r \u3000\n\r  ";
}

void NewSettingDialog::OnItemAwake()
{
    mInstance = this;
    isMaskClose = true;
    engine::GameObject& self = GetGameObject();
    engine::GameObject* frame = self.Find("Frame");
    Bind<ToggleButton>(ToggleSound, frame, "ImgMid/BtnSound", kAtPath);
    Bind<ToggleButton>(ToggleMusic, frame, "ImgMid/BtnMusic", kAtPath);
    Bind<ToggleButton>(ToggleVibrate, frame, "ImgMid/BtnVibrate", kAtPath);
    // A missing switch is logged but does not stop the setup: each later step tests its own
    // reference, so the other switches still work.
    if (!ToggleSound || !ToggleMusic || !ToggleVibrate) {
        engine::Log::Error("[NewSettingDialog] the template lacks a switch in Frame/ImgMid");
    }
    // Set before the handlers exist: opening the dialog sends no audio event.
    if (const IAudioSystem* audio = Audio()) {
        if (ToggleSound) {
            ToggleSound->SetIsOn(audio->IsSoundOn());
        }
        if (ToggleMusic) {
            ToggleMusic->SetIsOn(audio->IsMusicOn());
        }
        if (ToggleVibrate) {
            ToggleVibrate->SetIsOn(audio->IsVibrateOn());
        }
    }
    if (ToggleSound) {
        m_SoundHandler = ToggleSound->Toggle.Subscribe(
            [](bool on) { AppArchitecture::Interface().SendEvent(EvtAudioSoundSwitch{on}); });
    }
    if (ToggleMusic) {
        m_MusicHandler = ToggleMusic->Toggle.Subscribe([](bool on) {
            AppArchitecture::Interface().SendEvent(EvtAudioMusicSwitch{on});
            // The event goes out first, then the audio system's own state is read instead of "on".
            // If it reports music off, or a track already plays, nothing is started.
            if (const IAudioSystem* audio = Audio();
                audio != nullptr && audio->IsMusicOn() && !audio->IsMusicPlaying()) {
                AudioUtil::PlayBGMHome();
            }
        });
    }
    if (ToggleVibrate) {
        m_VibrateHandler = ToggleVibrate->Toggle.Subscribe(
            [](bool on) { AppArchitecture::Interface().SendEvent(EvtAudioVibrateSwitch{on}); });
    }
    if (engine::Button* close = Lookup<engine::Button>(frame, "BtnClose", kAtPath)) {
        close->OnClick().Subscribe([this] { Close(); });
    }
    engine::GameObject* icon = frame != nullptr ? frame->Find("ImgPic/ImgFrame/ImgIcon") : nullptr;
    m_ImgHeadPic = icon != nullptr ? icon->GetComponent<engine::Image>() : nullptr;
    if (engine::Button* head = ButtonOn(icon)) {
        head->OnClick().Subscribe([] { SettingPlayerUIPanel::ShowView(); });
    }
    if (engine::Button* edit = Lookup<engine::Button>(frame, "ImgPic/ButSetting", kAtPath)) {
        edit->OnClick().Subscribe([] { SettingPlayerUIPanel::ShowView(); });
    }
    Bind<engine::TextGraphic>(m_TxtName, frame, "ImgPic/TxtName", kAtPath);
    if (m_TxtName) {
        // Names show as typed: markup in a name is not parsed.
        m_TxtName->SetRichText(false);
    }
    // The two message handlers also do the first fill, so opening and later updates take the same
    // path.
    HeadImgChange();
    UserNameChanged();
    if (engine::GameObject* bottom = frame != nullptr ? frame->Find("Bottom") : nullptr) {
        bottom->SetActive(true);
        if (engine::GameObject* version = bottom->Find("TxtVersion")) {
            if (engine::TextGraphic* text = version->GetComponent<engine::TextGraphic>()) {
                text->SetText(engine::Format(I18n::GetValueOr("Settings_Version", "Ver  {0}"), AppInfo::versionName()));
            }
            // The version object is known to exist inside this block, so the result of ButtonOn
            // needs no null test.
            ButtonOn(version)->OnClick().Subscribe([this] { OnTxtVersionClick(); });
        }
        if (engine::TextGraphic* id = Lookup<engine::TextGraphic>(bottom, "TxtID", kAtPath)) {
            id->SetText(
                engine::Format(I18n::GetValueOr("Settings_ID", "ID:{0}"), CommonDataManager::Instance().UserID()));
        }
        if (engine::Button* contact = Lookup<engine::Button>(bottom, "ButContact", kAtPath)) {
            contact->OnClick().Subscribe([this] { OpenEmail(); });
        }
    }
    if (engine::Button* language = Lookup<engine::Button>(frame, "BtnLanguage", kAtPath)) {
        language->OnClick().Subscribe([this] { OnLanguageClick(); });
    }
    if (m_ImgHeadPic) {
        m_ImgHeadPic->SetSprite(UserData::GetPlayerHeadSprite(-1));
    }
    Listen(true);
}

void NewSettingDialog::OnItemDestroy()
{
    Listen(false);
    m_SoundHandler = {};
    m_MusicHandler = {};
    m_VibrateHandler = {};
    // Cleared only while it still points here: if another dialog has registered itself since, its
    // reference must survive the end of this one.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

// Adds or removes both message listeners together. m_Listening holds the current state, so a
// repeated call with the same value does nothing: no listener is added twice, and a dialog that
// never listened removes nothing.
void NewSettingDialog::Listen(bool on)
{
    if (on == m_Listening) {
        return;
    }
    m_Listening = on;
    engine::Messenger& messenger = AppMessenger::Instance();
    // Built from the same object and method for adding and removing, so a removal names the
    // listeners that were added.
    const engine::Delegate<void()> head = engine::Delegate<void()>::Of(this, &NewSettingDialog::HeadImgChange);
    const engine::Delegate<void()> name = engine::Delegate<void()>::Of(this, &NewSettingDialog::UserNameChanged);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::HeadImgChange), head, on);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::UserNameChange), name, on);
}

void NewSettingDialog::HeadImgChange()
{
    if (!m_ImgHeadPic) {
        return;
    }
    m_ImgHeadPic->SetSprite(UserData::GetPlayerHeadSprite(-1));
    UserData::SetupHonorPassVipFrame(&m_ImgHeadPic->GetTransform(), HonorPassManager::Instance().IsVip(), 1.0f, false);
}

void NewSettingDialog::UserNameChanged()
{
    if (!m_TxtName) {
        return;
    }
    m_TxtName->SetText(UserData::UserName());
    UserData::SetupHonorPassVipFrameName(&m_TxtName->GetGameObject(), HonorPassManager::Instance().IsVip());
}

void NewSettingDialog::OnLanguageClick()
{
    if (!Interactable()) {
        return;
    }
    // The language dialog is opened from the callback handed to Close, not directly beside it.
    Close([] { SetLanguage::ShowView(); });
}

void NewSettingDialog::OpenEmail()
{
    DeviceFunction::SendEmail(AppInfo::productName(), EmailBody(), AppInfo::supportEmail());
}

// The first tap sets _clickCount to 1 and allows 0.5 s; a second tap before OneFrameExecute clears
// the count sends the request. With taps at 0 s, 0.3 s and 0.6 s, the second sends it and the
// third starts a new pair, since the count went back to 0.
void NewSettingDialog::OnTxtVersionClick()
{
    if (_clickCount == 1) {
        _clickCount = 0;
        _doubleClickInterval = 0.5f;
        HttpUtils::DataRecoveryRequest();
        return;
    }
    ++_clickCount;
    _doubleClickInterval = 0.5f;
}

// Runs down the time left for a second tap and does nothing while no tap is pending. At 0.1 s a
// frame, a lone tap is forgotten after about five frames, and the next one counts as a first tap.
void NewSettingDialog::OneFrameExecute()
{
    if (_clickCount <= 0) {
        return;
    }
    _doubleClickInterval -= engine::Time::DeltaTime();
    if (_doubleClickInterval <= 0.0f) {
        _clickCount = 0;
        _doubleClickInterval = 0.5f;
    }
}

// ----- the page-style subset -----

MainUI_Setting::MainUI_Setting(engine::Transform& trans) : m_Trans(&trans)
{
    // Paths start at the given object here, not at a "Frame" child as in the dialog, and
    // ButContact is looked up beside "Bottom" instead of inside it.
    engine::GameObject& root = trans.GetGameObject();
    Bind<ToggleButton>(ToggleSound, &root, "ImgMid/BtnSound", kAtPath);
    Bind<ToggleButton>(ToggleVibrate, &root, "ImgMid/BtnVibrate", kAtPath);
    if (engine::Button* contact = Lookup<engine::Button>(&root, "ButContact", kAtPath)) {
        contact->OnClick().Subscribe([] {
            AudioUtil::SoundButtonClick();
            engine::Log::Info("Contact US");
        });
    }
    if (engine::GameObject* bottom = root.Find("Bottom")) {
        bottom->SetActive(true);
        if (engine::RectTransform* rect = engine::RectTransform::Of(*bottom)) {
            // The shift is relative to the current position: a y of -40 becomes 60, and a second
            // construction on the same object would add another 100.
            rect->SetAnchoredPosition(rect->AnchoredPosition() + engine::Vector2(0.0f, 100.0f));
        }
        if (engine::TextGraphic* version = Lookup<engine::TextGraphic>(bottom, "TxtVersion", kAtPath)) {
            version->SetText(
                engine::Format(I18n::GetValueOr("Settings_VersionPage", "Ver:{0}"), AppInfo::versionName()));
        }
        if (engine::GameObject* id = bottom->Find("TxtID")) {
            id->SetActive(false);
        }
    }
}

void MainUI_Setting::InitPage()
{
    if (ToggleSound) {
        m_SoundHandler = ToggleSound->Toggle.Subscribe([](bool) {});
    }
    if (ToggleVibrate) {
        m_VibrateHandler = ToggleVibrate->Toggle.Subscribe([](bool) {});
    }
}

void MainUI_Setting::CloseUI()
{
    // The handlers are released before the page's object is destroyed. m_Trans is tested because
    // it may be empty, and then the release is all that happens.
    m_SoundHandler = {};
    m_VibrateHandler = {};
    if (m_Trans) {
        engine::Destroy(m_Trans->GetGameObject());
    }
}

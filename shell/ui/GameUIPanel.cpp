/*
 * Runs the in-level HUD: labels, the prop bar, the shop and advert buttons, target selection for
 * props, the ice countdown and short animations. Awake binds the children and subscribes to prop
 * and coin changes, and destroy undoes the subscriptions. SetLevelNum prepares a level with the
 * props and reset disabled, and GameStart enables them. The stored _curLevel feeds the level
 * label, the lock state of props, the unlock popups and the hard-level banner, so it has to be set
 * before those are refreshed. OneFrameExecute has to be called each frame for the ice countdown to
 * advance.
 */
#include "shell/ui/GameUIPanel.h"

#include "car_editor/BlockEditorManager.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/arch/Messenger.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Format.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "home/LoadingAdUIPanel.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/ItemConfig.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/AudioUtil.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/GameSkillItem.h"
#include "shell/ui/PropUnlockPanel.h"
#include "shell/ui/ScreenBinder.h"
#include "shop/PurchaseShop.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr float kIceSeconds = 10.0f;

bool IsPlayTest() { return LevelDataManager::Instance().IsDebugRun(); }

// Accepts a Ref to an object or to a component: an object is switched directly, a component
// through the object it sits on. An empty Ref is ignored.
template <class T>
void SetActive(const engine::Ref<T>& ref, bool active)
{
    if (T* item = ref.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            item->SetActive(active);
        } else {
            item->GetGameObject().SetActive(active);
        }
    }
}

void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> action)
{
    if (engine::Button* b = button.Get()) {
        b->OnClick().Subscribe(std::move(action));
    }
}

/// The coin listener of the HUD: one comparable delegate per HUD.
engine::Delegate<void(int)> CoinListener(std::function<void()> refresh)
{
    // The message carries an item id, so changes of items other than coins are dropped here.
    return engine::Delegate<void(int)>([refresh = std::move(refresh)](int id) {
        if (id == ItemConfig::Item_CoinID) {
            refresh();
        }
    });
}

} // namespace

void GameUIPanel::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    ScreenBinder bind(root, "GameUIPanel");
    bind(btn_addProp, "Trans_top/btn_addProp");
    bind(btn_shot, "btn_shot");
    bind(btn_setting, "Trans_top/btn_setting");
    bind(btn_reset, "Trans_top/btn_reset");
    bind(btn_shop, "Trans_top/btn_shop");
    bind(txt_LevelNum, "Trans_top/text_level");
    bind(txt_Time, "Trans_top/timeframe/text_time");
    bind(text_Coin, "Trans_top/btn_shop/text_coin");
    bind(txt_Step, "Trans_top/step_frame/text_step");
    bind(trans_Skills, "Trans_Skill");
    bind(img_skill, "Img_skill");
    bind(txt_skillTips, "Text_skillTip");
    bind(trans_mask, "carMask");
    bind(rt_Car, "renderTexture");
    bind(trans_hardLevel, "HardLevel");
    bind(trans_hardBg, "HardLevel/Img_bg");
    bind(Trans_tips, "Img_boxTips");
    bind(Text_tips, "Img_boxTips/Text");
    bind(skeleton_spine, "spine_guide");
    bind(spine_finger, "spine_finger");
    bind(spine_bomb, "spine_bomb");
    bind(spine_hammer, "spine_hammer");
    bind(spine_bg, "spine_bg");
    bind(bone_Q, "spine_bg/SkeletonRoot/root/Q");
    bind(bombEffect, "bombEffect");
    bind(iceTimePanel, "IceTimePanel");
    bind(img_timeProgressBar, "IceTimePanel/Progress/ProgressBar");
    bind(text_leftTime, "IceTimePanel/Progress/LeftTime");
    bind(snow, "Trans_top/timeframe/snow");
    // A child that was not found leaves its Ref empty, which is why the methods below test a Ref
    // before using it.
    m_Missing = bind.MissingPaths();
    // Only direct children that carry a GameSkillItem are collected, in child order. That order
    // matters to the ice timer, which locks the first entry.
    if (engine::Transform* skills = trans_Skills.Get()) {
        for (engine::GameObject* child : skills->GetGameObject().Children()) {
            if (GameSkillItem* item = child->GetComponent<GameSkillItem>()) {
                skillItems.emplace_back(item);
            }
        }
    }
    // Stretches the ice effect to the root canvas by using the canvas width and height as its
    // scale. If no canvas is found the size stays 0 and the effect is scaled to nothing.
    if (engine::GameObject* ice = root.Find("IceTimePanel/Ef_IceTime/Effect/Ice")) {
        engine::Vector2 size{0, 0};
        if (engine::Canvas* canvas = UIManager::Instance().RootCanvas()) {
            if (engine::RectTransform* rect = engine::RectTransform::Of(canvas->GetGameObject())) {
                const engine::Rect area = rect->GetRect();
                size = {area.width, area.height};
            }
        }
        ice->GetTransform().SetLocalScale({size.x, size.y, 0.0f});
    }

    OnClick(btn_setting, [] {
        AudioManager::Instance().Play("ButtonClick", false);
        GameRuntimeManager::Instance().ShowLevelPause();
    });
    OnClick(btn_reset, [] {
        AudioManager::Instance().Play("ButtonClick", false);
        GameRuntimeManager::Instance().ShowRetryTip();
    });
    OnClick(btn_shop, [this] { OnShop(); });
    OnClick(btn_addProp, [this] { OnAddProp(); });
    OnClick(btn_shot, [this] { StartRoutine(ScreenshotRoutine()); });

    // These handlers capture this, so their subscriptions are kept in members for OnItemDestroy to
    // end.
    m_PropChange = AppArchitecture::Interface().RegisterEvent<EvtPropChange>(
        [this](const EvtPropChange& e) { SetSkill(e.PropId); });
    m_AddPropAni = AppArchitecture::Interface().RegisterEvent<EvtPlayAddPropAni>(
        [this](const EvtPlayAddPropAni& e) { PlayAddPropAni(e.PropId); });
    // The delegate is kept as a member because RemoveListener needs the same one that was added
    // here.
    m_CoinListener = CoinListener([this] { RefreshCoin(); });
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange), m_CoinListener);
}

void GameUIPanel::OnItemStart()
{
    // A play-test shows the capture button and takes one capture straight away. The folder is
    // created first because the routine writes into it; the error_code overload keeps a failed
    // creation from throwing.
    if (IsPlayTest()) {
        SetActive(btn_shot, true);
        std::error_code ignored;
        std::filesystem::create_directories(ScreenshotFolder() / "ScreenCapture", ignored);
        StartRoutine(ScreenshotRoutine());
    }
    RefreshCoin();
}

// Ends the three subscriptions made in OnItemAwake. Without this a later event would call into a
// HUD that no longer exists.
void GameUIPanel::OnItemDestroy()
{
    m_PropChange.Unsubscribe();
    m_AddPropAni.Unsubscribe();
    AppMessenger::Instance().RemoveListener<int>(static_cast<int>(MessageDefines::ItemChange), m_CoinListener);
}

std::filesystem::path GameUIPanel::ScreenshotFolder()
{
    // The editor's own folder: one place for its levels and its play-tests' captures.
    return std::filesystem::path(BlockEditorManager::SavePath());
}

// Joins the HUD's own missing paths with those of its prop items, each prefixed with the item's
// name so that equal child paths can be told apart, as in "ItemA/btn_add". An empty prop bar is
// reported with an entry of its own.
std::vector<std::string> GameUIPanel::MissingChildren() const
{
    std::vector<std::string> missing = m_Missing;
    for (const auto& ref : skillItems) {
        if (const GameSkillItem* item = ref.Get()) {
            for (const std::string& path : item->MissingChildren()) {
                missing.push_back(item->GetGameObject().Name() + "/" + path);
            }
        }
    }
    if (skillItems.empty()) {
        missing.emplace_back("Trans_Skill/<GameSkillItem>");
    }
    return missing;
}

void GameUIPanel::RefreshCoin()
{
    if (engine::Label* label = text_Coin.Get()) {
        label->SetText(std::to_string(UserData::m_nCoin()));
    }
}

// Stores the level as well as showing it, and the storing happens even when the label is absent.
void GameUIPanel::SetLevelText(int level)
{
    _curLevel = level;
    if (engine::Label* label = txt_LevelNum.Get()) {
        label->SetText(engine::Format(I18n::GetValueOr("Hud_Level", "LV {0}"), level));
    }
}

// Refreshes the looks only. SetSkill(0) does the same but also tries the unlock popups.
void GameUIPanel::RefreshSkillAppearance()
{
    for (const auto& ref : skillItems) {
        if (GameSkillItem* item = ref.Get()) {
            item->SetSkill(_curLevel);
        }
    }
}

bool GameUIPanel::TryShowPropUnlockPanels()
{
    bool opened = false;
    for (const auto& ref : skillItems) {
        if (GameSkillItem* item = ref.Get()) {
            // The call stands to the left of || on purpose: the other way round, the first opened
            // popup would stop the remaining items from being tried.
            opened = TryShowPropUnlockPopup(*item) || opened;
        }
    }
    return opened;
}

bool GameUIPanel::TryShowPropUnlockPopup(GameSkillItem& item)
{
    // The popup is due only at the exact unlock level and while the prop's stored key is still 0.
    // A prop with UnlockLv 5 gets it at level 5 and not at level 6. This method reads the key but
    // does not set it.
    if (item.UnlockLv != _curLevel || EncryptSet::GetInt(PropUnlockPanel::UnlockKey(item.SkillId), 0) != 0) {
        return false;
    }
    PropUnlockPanel* panel = UIManager::Instance().ShowUI<PropUnlockPanel>("GameUI/PropUnlockPanel");
    if (panel == nullptr) {
        return false;
    }
    panel->SetSkillId(item.SkillId);
    return true;
}

// Places the guide 30 units above the UI point that matches the world position. It uses
// skeleton_spine, which is separate from the spine_finger that ClearSkillEffect hides.
void GameUIPanel::ShowGuide(const engine::Vector3& worldPos)
{
    engine::GameObject* finger = skeleton_spine.Get();
    if (finger == nullptr) {
        return;
    }
    const engine::Vector2 ui = UIManager::Instance().World2UI(worldPos);
    finger->GetTransform().SetLocalPosition({ui.x, ui.y + 30.0f, 0.0f});
    finger->SetActive(true);
}

void GameUIPanel::HideGuide()
{
    if (engine::GameObject* finger = skeleton_spine.Get(); finger != nullptr && finger->ActiveSelf()) {
        finger->SetActive(false);
    }
}

// Prepares the HUD for a level that has not begun: reset and the props stay disabled until
// GameStart.
void GameUIPanel::SetLevelNum(int level)
{
    _overtimeShowAd = false;
    // Comes before the calls below because SetSkill and ShowHardLevel read _curLevel, which is set
    // in here.
    SetLevelText(level);
    if (engine::Button* reset = btn_reset.Get()) {
        reset->SetInteractable(false);
    }
    SetSkillsClickAble(false);
    SetSkill(0);
    RefreshGameStep();
    ShowHardLevel();
    CheckFailedShowAds();
    ClearSkillEffect();
}

void GameUIPanel::GameStart()
{
    if (engine::Button* reset = btn_reset.Get()) {
        reset->SetInteractable(true);
    }
    SetSkillsClickAble(true);
}

// An id of 0 stands for the whole bar: each item is checked for an unlock popup and redrawn. Any
// other id redraws the first item with that SkillId and opens no popup, which is the path taken by
// EvtPropChange.
void GameUIPanel::SetSkill(int skillId)
{
    if (skillId == 0) {
        for (const auto& ref : skillItems) {
            if (GameSkillItem* item = ref.Get()) {
                TryShowPropUnlockPopup(*item);
                item->SetSkill(_curLevel);
            }
        }
        return;
    }
    for (const auto& ref : skillItems) {
        if (GameSkillItem* item = ref.Get(); item != nullptr && item->SkillId == skillId) {
            item->SetSkill(_curLevel);
            return;
        }
    }
}

void GameUIPanel::SetSkillsClickAble(bool enable)
{
    for (const auto& ref : skillItems) {
        if (GameSkillItem* item = ref.Get()) {
            item->SetSkillClickAble(enable);
        }
    }
}

// Flies the prop's icon from the middle of its parent to its button and then plays the button's
// get effect. It does nothing if no item has the id or the icon is absent.
void GameUIPanel::PlayAddPropAni(int propId)
{
    GameSkillItem* target = nullptr;
    for (const auto& ref : skillItems) {
        if (GameSkillItem* item = ref.Get(); item != nullptr && item->SkillId == propId) {
            target = item;
            break;
        }
    }
    engine::Image* icon = img_skill.Get();
    if (target == nullptr || icon == nullptr) {
        return;
    }
    icon->SetSprite(SpritesTool::GetSpriteByName(engine::Format("Items_{0}", propId), "ImgAtlas"));
    icon->SetNativeSize();
    engine::Transform& flyer = icon->GetTransform();
    flyer.SetLocalPosition({0, 0, 0});
    flyer.SetLocalScale({0, 0, 0});
    icon->GetGameObject().SetActive(true);
    // The target position is read once, before the animation, so a button that moves during the
    // flight is not followed.
    const engine::Vector3 end = target->GetTransform().Position();
    engine::Ref<GameSkillItem> item(target);
    engine::Ref<engine::Image> flying(icon);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Scale(flyer, 1.3f, 0.3f));
    // The icon first grows to 1.3 in 0.3 s, and then these two tweens start. The move lasts 0.7 s;
    // the shrink waits 0.4 s and takes 0.3 s, so both finish together.
    sequence.AppendCallback([flying, end] {
        if (engine::Image* live = flying.Get()) {
            engine::Tweens::Move(live->GetTransform(), end, 0.7f).SetEase(engine::Ease::InBack);
            engine::Tweens::Scale(live->GetTransform(), 1.0f, 0.3f).SetDelay(0.4f);
        }
    });
    // The tweens started in the callback are not steps of the sequence, so this interval holds it
    // for the 0.7 s of the flight. Without it the icon would be hidden as soon as it set off.
    sequence.AppendInterval(0.7f);
    sequence.AppendCallback([flying, item] {
        if (engine::Image* live = flying.Get()) {
            live->GetGameObject().SetActive(false);
        }
        if (GameSkillItem* button = item.Get()) {
            button->PlayGetEff();
        }
    });
    sequence.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
}

// Shows the moves left and pulses the label when few remain. Six moves still give the plain text;
// five turn it red and start the pulse.
void GameUIPanel::RefreshGameStep()
{
    engine::Label* label = txt_Step.Get();
    if (label == nullptr) {
        return;
    }
    const int step = GameRuntimeManager::Instance().GameStep();
    engine::Transform& transform = label->GetTransform();
    if (step >= 6) {
        label->SetText(engine::Format("Moves:{0}", step));
        // Stopping the endless pulse leaves the label at whatever size it had reached, so the
        // scale is put back to 1.
        if (_isDanger) {
            engine::Tweens::Kill(transform);
            transform.SetLocalScale({1, 1, 1});
            _isDanger = false;
        }
        return;
    }
    label->SetText(engine::Format("<color=red>Moves {0}</color>", step));
    // The flag lets only the first low count start the pulse. Going from 5 to 4 changes the text
    // while the running tween carries on between 1 and 1.2.
    if (!_isDanger) {
        _isDanger = true;
        transform.SetLocalScale({1, 1, 1});
        engine::Tweens::Scale(transform, 1.2f, 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Plays the hard-level banner if the remote config gives a nonzero value for the current level.
// With a banner rect and an image it takes 1.7 s: 0.3 s wait, 0.6 s slide in, 0.2 s hold and 0.6 s
// slide out with the fade.
void GameUIPanel::ShowHardLevel()
{
    engine::Transform* overlay = trans_hardLevel.Get();
    engine::Transform* banner = trans_hardBg.Get();
    if (overlay == nullptr || banner == nullptr || RemoteConfig::GetLevelHard(_curLevel) == 0) {
        return;
    }
    engine::Image* image = overlay->GetGameObject().GetComponent<engine::Image>();
    if (image != nullptr) {
        // The last run faded this image to alpha 0, so the dark colour has to be restored before
        // each showing.
        image->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6666667f));
    }
    // Kept off during the opening wait; the first callback turns it on together with the sound.
    overlay->GetGameObject().SetActive(false);
    if (engine::GameObject* top = overlay->GetGameObject().Find("Top")) {
        banner->SetPosition(top->GetTransform().Position());
    }
    engine::RectTransform* bannerRect = engine::RectTransform::Of(banner->GetGameObject());
    engine::Ref<engine::Transform> overlayRef(overlay);
    engine::Ref<engine::Image> imageRef(image);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.AppendInterval(0.3f);
    sequence.AppendCallback([overlayRef] {
        AudioUtil::PlaySound("BossLevel", false);
        if (engine::Transform* live = overlayRef.Get()) {
            live->GetGameObject().SetActive(true);
        }
    });
    if (bannerRect != nullptr) {
        sequence.Append(engine::Tweens::AnchorPosY(*bannerRect, -5.0f, 0.6f).SetEase(engine::Ease::OutBack));
        sequence.AppendInterval(0.2f);
        // Join runs the banner's exit alongside the fade. Without an image there is no fade to
        // join, so the exit is appended as a step of its own.
        if (image != nullptr) {
            sequence.Append(engine::Tweens::Fade(*image, 0.0f, 0.6f));
            sequence.Join(engine::Tweens::AnchorPosY(*bannerRect, -1505.0f, 0.6f));
        } else {
            sequence.Append(engine::Tweens::AnchorPosY(*bannerRect, -1505.0f, 0.6f));
        }
    }
    sequence.AppendCallback([overlayRef] {
        if (engine::Transform* live = overlayRef.Get()) {
            live->GetGameObject().SetActive(false);
        }
    });
    sequence.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
}

// Slides the advert button in once the player has failed often enough and adverts can be shown.
// With FailedTimesShowAd at 3, the third failure makes it due; a setting of 0 or less turns the
// offer off.
void GameUIPanel::CheckFailedShowAds()
{
    engine::Button* button = btn_addProp.Get();
    if (button == nullptr) {
        return;
    }
    const bool due = AdMediationManager::Instance().IsCanShow() && GameConfig::FailedTimesShowAd > 0 &&
                     GameRuntimeManager::Instance().FailedTimes() >= GameConfig::FailedTimesShowAd;
    engine::GameObject& object = button->GetGameObject();
    if (!due) {
        object.SetActive(false);
        return;
    }
    // A button that is already showing stays where it is, so a new level does not replay the
    // slide.
    if (object.ActiveSelf()) {
        return;
    }
    object.SetActive(true);
    engine::Transform& transform = object.GetTransform();
    // Ends any slide still acting on the button before x is set to the starting point 460, so that
    // two tweens do not pull on the same coordinate.
    engine::Tweens::Kill(transform);
    engine::Vector3 local = transform.LocalPosition();
    local.x = 460.0f;
    transform.SetLocalPosition(local);
    engine::Tweens::LocalMoveX(transform, 264.0f, 0.3f);
}

void GameUIPanel::OnAddProp()
{
    if (IsPlayTest()) {
        return;
    }
    // The callback holds a Ref to the button rather than the panel, since either may be gone when
    // the advert ends.
    engine::Ref<engine::Button> button = btn_addProp;
    // The failure advert grants nothing: the button only slides away.
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [button] {
            engine::Button* live = button.Get();
            if (live == nullptr) {
                return;
            }
            engine::Transform& transform = live->GetTransform();
            engine::Tweens::Kill(transform);
            engine::Vector3 local = transform.LocalPosition();
            local.x = 264.0f;
            transform.SetLocalPosition(local);
            // Mirrors the slide of CheckFailedShowAds, from 264 back to 460. The object is
            // switched off only at the end, which also lets a later check bring the button in
            // again.
            engine::Tweens::LocalMoveX(transform, 460.0f, 0.3f).OnComplete([button] {
                if (engine::Button* done = button.Get()) {
                    done->GetGameObject().SetActive(false);
                }
            });
        },
        nullptr, "WatchAdAddProp");
}

void GameUIPanel::OnShop()
{
    if (IsPlayTest()) {
        return;
    }
    // Pauses before the shop opens and resumes from its callback, so the two calls must stay
    // paired. A play-test returns earlier and never pauses.
    GameRuntimeManager::Instance().GamePause();
    PurchaseShop::ShowView([] { GameRuntimeManager::Instance().GameResume(); });
}

void GameUIPanel::ClearSkillEffect()
{
    if (engine::GameObject* hammer = spine_hammer.Get()) {
        // The particle systems are stopped before their parent object is switched off.
        for (engine::ParticleSystem* system : hammer->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            system->Stop();
        }
        hammer->SetActive(false);
    }
    SetActive(spine_bg, false);
    SetActive(spine_bomb, false);
    SetActive(spine_finger, false);
}

// Swaps the prop bar for a prompt and shows the mask and car view while the player picks a target.
// HideSkillTip is the counterpart and has to undo each of these steps.
void GameUIPanel::EnterTargetMode(const std::string& tip)
{
    SetActive(trans_Skills, false);
    if (engine::Label* label = txt_skillTips.Get()) {
        label->SetText(tip);
        label->GetGameObject().SetActive(true);
    }
    SetActive(trans_mask, true);
    SetActive(rt_Car, true);
    // Uses the enabled state, whereas SetLevelNum and GameStart use the interactable state. The
    // two are kept apart, so leaving target mode does not make reset clickable before the level
    // starts.
    if (engine::Button* reset = btn_reset.Get()) {
        reset->SetEnabled(false);
    }
}

void GameUIPanel::ShowQuickFull() { EnterTargetMode("CHOOSE ANY BOBBIN ON THE GRID"); }

void GameUIPanel::ShowQuickPark() { EnterTargetMode("CHOOSE ANY BOBBIN ON THE GRID BELOW"); }

void GameUIPanel::HideSkillTip()
{
    SetActive(trans_Skills, true);
    SetActive(txt_skillTips, false);
    SetActive(trans_mask, false);
    SetActive(rt_Car, false);
    if (engine::Button* reset = btn_reset.Get()) {
        reset->SetEnabled(true);
    }
    // The cast gives null when there is no current node or when it does not choose targets, and
    // then only the HUD is restored.
    if (auto* chooser = dynamic_cast<ISkillTargetChooser*>(GameplayNodeRouter::Current())) {
        chooser->HideSkillChoose();
    }
}

// Starts the ice period. A call while one is running sets the time back to the full 10 s and does
// not add to it. The remaining seconds are written by OneFrameExecute, so the label keeps its old
// text until then.
void GameUIPanel::ShowIceTimeTip()
{
    GameRuntimeManager::Instance().SetIceTime(true);
    iceTime = kIceSeconds;
    SetActive(iceTimePanel, true);
    SetActive(snow, true);
    if (!skillItems.empty()) {
        if (GameSkillItem* first = skillItems.front().Get()) {
            first->SetSkillClickAble(false);
        }
    }
    if (engine::Image* bar = img_timeProgressBar.Get()) {
        bar->SetFillAmount(1.0f);
    }
}

// Advances the ice countdown. The active state of the ice panel serves as the running flag, and
// time stands still while the game is not running, for example during a pause that clears
// IsGameRun.
void GameUIPanel::OneFrameExecute()
{
    engine::GameObject* panel = iceTimePanel.Get();
    if (!GameRuntimeManager::Instance().IsGameRun() || panel == nullptr || !panel->ActiveSelf()) {
        return;
    }
    iceTime -= engine::Time::DeltaTime();
    if (iceTime > 0.0f) {
        if (engine::Image* bar = img_timeProgressBar.Get()) {
            bar->SetFillAmount(iceTime / kIceSeconds);
        }
        if (engine::Label* label = text_leftTime.Get()) {
            // Rounds up, so the label never shows 0 while time remains: 7.2 s left gives a bar of
            // 0.72 and the text 8, and 0.3 s left still reads 1.
            label->SetText(engine::Format("{0}", static_cast<int>(std::ceil(iceTime))));
        }
        return;
    }
    // Time is up: undoes what ShowIceTimeTip switched on and makes the first prop clickable again.
    // Hiding the panel also keeps this branch from running again on the next frame.
    GameRuntimeManager::Instance().SetIceTime(false);
    panel->SetActive(false);
    SetActive(snow, false);
    if (!skillItems.empty()) {
        if (GameSkillItem* first = skillItems.front().Get()) {
            first->SetSkillClickAble(true);
        }
    }
}

// Pops up a bubble for 2 s: 0.5 s growing, 1 s at full size and 0.5 s shrinking.
void GameUIPanel::ShowTips(const std::string& text)
{
    engine::Transform* bubble = Trans_tips.Get();
    // While a bubble is visible a new call is dropped along with its text; tips are not queued.
    if (bubble == nullptr || bubble->GetGameObject().ActiveSelf()) {
        return;
    }
    if (engine::Label* label = Text_tips.Get()) {
        label->SetText(text);
    }
    // Reset to zero before the bubble is switched on, so it does not flash at its old size.
    bubble->SetLocalScale({0, 0, 0});
    bubble->GetGameObject().SetActive(true);
    engine::Ref<engine::Transform> ref(bubble);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Scale(*bubble, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    sequence.AppendInterval(1.0f);
    sequence.Append(engine::Tweens::Scale(*bubble, 0.0f, 0.5f).SetEase(engine::Ease::InBack));
    sequence.AppendCallback([ref] {
        if (engine::Transform* live = ref.Get()) {
            live->GetGameObject().SetActive(false);
        }
    });
    sequence.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
}

// Captures the screen without the capture button in the picture. The button is hidden, a frame
// passes so the change can be drawn, and after the capture another frame passes before it returns.
engine::Routine GameUIPanel::ScreenshotRoutine()
{
    SetActive(btn_shot, false);
    co_await engine::NextFrame();
    // The name joins the level id and the clock ticks, so repeated captures of one level get
    // different files as long as the ticks differ.
    const std::filesystem::path file =
        ScreenshotFolder() / "ScreenCapture" /
        engine::Format("{0}_{1}.jpg", LevelDataManager::Instance().LevelId(), engine::Clock::Now().Ticks());
    engine::ScreenCapture::CaptureScreenshotJpg(file.string(), 2);
    co_await engine::NextFrame();
    SetActive(btn_shot, true);
}

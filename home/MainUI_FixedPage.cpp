/*
 * Runs the fixed bars of the home screen: lives, coins, flowers, the settings button and the Play
 * and decorate buttons. Instance loads the bars once and Init binds the parts, records their
 * original layout, wires the buttons and starts listening; from then on app messages update the
 * numbers, the level caption and the layout. While the pager moves, PageScrowMoving reshapes the
 * bars from those recorded values, picking sprites by the difficulty that OnBattlePassStateChange
 * stored. The bars also create the decoration screen when it is first needed and pass calls on to
 * it. Closing or destroying them ends the listening and clears the shared instance.
 */
#include "home/MainUI_FixedPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/SpriteRef.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/ScreenAdapter.h"
#include "foundation/ui_root/UIManager.h"
#include "home/DecorationUI.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "home/MainUIPanel.h"
#include "home/MoreFlowerTip.h"
#include "home/NewSettingDialog.h"
#include "services/ConfigConstants.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/ui/MoreLife.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// The two item ids that RefreshItemId answers to; a change of any other item leaves the bars as
// they are.
constexpr std::int32_t kCoinId = 99991;
constexpr std::int32_t kFlowerId = 99994;
/// Width of the shrunk Play button and how far it moves right when shrunk.
constexpr float kShrunkPlayWidth = 135.0f;
constexpr float kShrunkPlayX = 275.0f;
/// How far the bars slide away with one page.
constexpr float kBarShift = 720.0f;

void Click() { AudioManager::Instance().Play("ButtonClick", false); }

// Changes the alpha and keeps the label's own colour.
void SetAlpha(engine::TextGraphic* text, float alpha)
{
    if (text != nullptr) {
        engine::Color color = text->GetColor();
        color.a = alpha;
        text->SetColor(color);
    }
}

// A label without an Outline component is left alone.
void SetOutline(engine::TextGraphic* text, bool on)
{
    if (text != nullptr) {
        if (auto* outline = text->GetGameObject().GetComponent<engine::Outline>()) {
            outline->SetEnabled(on);
        }
    }
}

void SetScale(engine::Transform* transform, float scale)
{
    if (transform != nullptr) {
        transform->SetLocalScale(engine::Vector3(scale, scale, scale));
    }
}

/// The whole text read as an integer, 0 when it is not one.
std::int32_t ReadInt(const std::string& text)
{
    std::int32_t value = 0;
    // The parse stops at the first character that does not fit, so the end is compared as well:
    // "12a" gives 0, not 12. Empty text and numbers too large for 32 bits also give 0, while "-3"
    // is read as -3.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

MainUI_FixedPage& MainUI_FixedPage::Instance()
{
    if (!s_Instance) {
        engine::GameObject* bars = UIManager::Instance().LoadUi(kTemplatePath);
        if (bars == nullptr) {
            // A broken template still gives bars, so that callers never get none.
            bars = &engine::GameObject::Create("MainUI_FixedPage");
        }
        MainUI_FixedPage* page = bars->GetComponent<MainUI_FixedPage>();
        if (page == nullptr) {
            page = &bars->AddComponent<MainUI_FixedPage>();
        }
        // Stored before Init runs, so that a call to Instance made during Init finds these bars
        // instead of loading a second set.
        s_Instance = page;
        page->Init(page->GetTransform());
    }
    return *s_Instance.Get();
}

// Never creates the bars, and treats bars that are being destroyed as absent.
MainUI_FixedPage* MainUI_FixedPage::Existing()
{
    MainUI_FixedPage* page = s_Instance.Get();
    return page != nullptr && !page->GetGameObject().IsDestroying() ? page : nullptr;
}

// Binds parents before their children, since each lookup starts from a reference bound earlier:
// "ImgLife" is searched under the top area and its texts under "ImgLife". Moving a child's line
// above its parent's would search from an unset reference.
void MainUI_FixedPage::Init(engine::Transform& trans)
{
    InitTrans(trans);
    m_Trans = &trans;
    Bind<engine::Transform>(m_TopArea, &trans, "TopArea", kAtPath);
    Bind<engine::Transform>(m_LifeTrans, m_TopArea.Get(), "ImgLife", kAtPath);
    Bind<engine::Image>(m_LifeIcon, m_LifeTrans.Get(), "targetIcon", kAtPath);
    Bind<engine::TextGraphic>(m_LifeNumTxt, m_LifeTrans.Get(), "Txt", kAtPath);
    Bind<engine::TextGraphic>(m_LifeTimeTxt, m_LifeTrans.Get(), "TxtTime", kAtPath);
    Bind<engine::Transform>(m_LifeButClick, m_LifeTrans.Get(), "ButClick", kAtPath);
    Bind<engine::Transform>(m_CoinTrans, m_TopArea.Get(), "ImgCoin", kAtPath);
    Bind<engine::Image>(m_CoinIcon, m_CoinTrans.Get(), "targetIcon", kAtPath);
    Bind<engine::TextGraphic>(m_CoinNumTxt, m_CoinTrans.Get(), "Txt", kAtPath);
    Bind<engine::Transform>(m_FlowerTrans, m_TopArea.Get(), "ImgFlower", kAtPath);
    Bind<engine::Image>(m_FlowerIcon, m_FlowerTrans.Get(), "targetIcon", kAtPath);
    Bind<engine::TextGraphic>(m_FlowerNumTxt, m_FlowerTrans.Get(), "Txt", kAtPath);
    Bind<engine::Transform>(m_HomeButArea, &trans, "HomeButArea", kAtPath);
    Bind<engine::Transform>(m_TransSetting, m_TopArea.Get(), "ButSetting", kAtPath);
    Bind<engine::Transform>(m_Level, &trans, "Level", kAtPath);
    Bind<engine::Transform>(m_ButPlay, m_Level.Get(), "ButPlay", kAtPath);
    Bind<engine::Transform>(m_ButDecorate, m_Level.Get(), "ButDecorate", kAtPath);
    Bind<engine::Transform>(mBtnDecorateTip, m_ButDecorate.Get(), "ImageTip", kAtPath);
    m_ButPlayRect = m_ButPlay ? engine::RectTransform::Of(m_ButPlay->GetGameObject()) : nullptr;
    Bind<engine::TextGraphic>(m_StartLabel, m_ButPlay.Get(), "startLabel", kAtPath);
    Bind<engine::TextGraphic>(m_EndLabel, m_ButPlay.Get(), "endLabel", kAtPath);
    Bind<engine::Image>(m_ImgPlay, m_ButPlay.Get(), "ImgPlay", kAtPath);
    // Remembers the caption's key, because "Coming Soon" replaces it once the levels run out.
    if (m_StartLabel) {
        if (auto* label = m_StartLabel->GetGameObject().GetComponent<I18nText>()) {
            m_StartLabelKey = label->Key();
        }
    }
    m_SpriteRef = GetGameObject().GetComponent<SpriteRef>();
    // The canvas's order and override flag are kept so that ChangeTopCanvasOrder can put them
    // back.
    m_TopCanvas = m_TopArea ? m_TopArea->GetGameObject().GetComponent<engine::Canvas>() : nullptr;
    m_nTopCanvasOrder = m_TopCanvas ? m_TopCanvas->SortingOrder() : 0;
    m_TopCanvasOverride = m_TopCanvas && m_TopCanvas->OverrideSorting();
    // Must be read before the first scroll message, because PageScrowMoving overwrites both values
    // and calculates from these originals; a later reading could take a shrunk width as the full
    // one.
    originalWidth = m_ButPlayRect ? m_ButPlayRect->SizeDelta().x : 0.0f;
    originalButDecoratePosX = m_ButDecorate ? m_ButDecorate->LocalPosition().x : 0.0f;

    // Collects the absent main parts into one warning. Init carries on without them, and the code
    // that uses them tests for null.
    std::vector<std::string> missing;
    const auto need = [&missing](bool present, const char* name) {
        if (!present) {
            missing.emplace_back(name);
        }
    };
    need(static_cast<bool>(m_TopArea), "TopArea");
    need(static_cast<bool>(m_LifeTrans), "ImgLife");
    need(static_cast<bool>(m_CoinTrans), "ImgCoin");
    need(static_cast<bool>(m_FlowerTrans), "ImgFlower");
    need(static_cast<bool>(m_Level), "Level");
    need(static_cast<bool>(m_ButPlay), "Level/ButPlay");
    need(static_cast<bool>(m_ButDecorate), "Level/ButDecorate");
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing) {
            list += (list.empty() ? "" : ", ") + name;
        }
        engine::Log::Warning("MainUI_FixedPage: the bars have no " + list);
    }

    // Skips a control that is absent or has no Button. The subscriptions go into m_Buttons, which
    // CloseUI clears.
    const auto wire = [this](engine::Transform* control, std::function<void()> action) {
        if (control == nullptr) {
            return;
        }
        auto* button = control->GetGameObject().GetComponent<engine::Button>();
        if (button != nullptr) {
            m_Buttons.emplace_back(button->OnClick().Subscribe(std::move(action)));
        }
    };
    wire(m_LifeButClick.Get(), [] {
        Click();
        MoreLife::ShowView(nullptr, false);
    });
    wire(Lookup<engine::Transform>(m_CoinTrans.Get(), "ButClick", kAtPath), [] {
        Click();
        // Existing is used so that a click cannot create a home screen as a side effect.
        if (MainUIPanel* home = MainUIPanel::Existing()) {
            home->JumpToTargetPage(MainUIPanel::kShopPage);
        }
    });
    wire(Lookup<engine::Transform>(m_FlowerTrans.Get(), "ButClick", kAtPath), [] {
        Click();
        MoreFlowerTip::ShowView();
    });
    wire(m_TransSetting.Get(), [] {
        Click();
        NewSettingDialog::ShowView();
    });
    // Play plays no click: the level run has its own sounds.
    wire(m_ButPlay.Get(), [] { GameRuntimeManager::Instance().EnterGamePlay(true); });
    wire(m_ButDecorate.Get(), [] {
        Click();
        if (MainUIPanel* home = MainUIPanel::Existing()) {
            home->JumpToTargetPage(MainUIPanel::kAreasPage);
        }
    });
    // Sets the flower count and the decorate tip at once; the coin count and level caption follow
    // in ShowView.
    RefreshItemId(kFlowerId);
    Listen(true);
}

// Registers or removes all five listeners together. The flag makes a repeated call do nothing, so
// CloseUI and OnItemDestroy can both call it with false. A new message added here is covered by
// both directions.
void MainUI_FixedPage::Listen(bool on)
{
    if (on == m_Listening) {
        return;
    }
    m_Listening = on;
    engine::Messenger& messenger = AppMessenger::Instance();
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                       engine::Delegate<void(int)>::Of(this, &MainUI_FixedPage::RefreshItemId), on);
    messenger.AddOrRemoveListener<int, int>(
        static_cast<int>(MessageDefines::EnergyRecovery),
        engine::Delegate<void(int, int)>::Of(this, &MainUI_FixedPage::RefreshEnergy), on);
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::EnergyVip),
                                       engine::Delegate<void(int)>::Of(this, &MainUI_FixedPage::EnergyVIP), on);
    messenger.AddOrRemoveListener<float, float>(
        static_cast<int>(MessageDefines::PageScrowMoving),
        engine::Delegate<void(float, float)>::Of(this, &MainUI_FixedPage::PageScrowMoving), on);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::BattlePassStateChange),
                                    engine::Delegate<void()>::Of(this, &MainUI_FixedPage::OnBattlePassStateChange), on);
}

// Brings the coins, flowers and level caption up to date on each showing. The lives are not read
// here; they change through the two energy messages.
void MainUI_FixedPage::ShowView()
{
    Show();
    RefreshItemId(kCoinId);
    RefreshItemId(kFlowerId);
    OnBattlePassStateChange();
}

// The message carries just the item id, so the amount is read fresh from UserData. With 0 flowers
// the tip on the decorate button is hidden, with 1 or more it shows.
void MainUI_FixedPage::RefreshItemId(std::int32_t itemId)
{
    if (itemId == kFlowerId) {
        const std::int32_t flowers = UserData::m_nFlower();
        if (mBtnDecorateTip) {
            mBtnDecorateTip->GetGameObject().SetActive(flowers > 0);
        }
        if (m_FlowerNumTxt) {
            m_FlowerNumTxt->SetText(std::to_string(flowers));
        }
    } else if (itemId == kCoinId) {
        if (m_CoinNumTxt) {
            m_CoinNumTxt->SetText(std::to_string(UserData::m_nCoin()));
        }
    }
}

void MainUI_FixedPage::RefreshEnergy(std::int32_t lives, std::int32_t seconds)
{
    if (m_LifeNumTxt) {
        m_LifeNumTxt->SetText(std::to_string(lives));
    }
    // Set on every update because EnergyVIP may have put the infinite icon here.
    if (m_LifeIcon) {
        m_LifeIcon->SetSprite(SpritesTool::GetSpriteByName("life", "ImgAtlas", true));
    }
    // With a maximum of 5, 5 or more lives show the "Full" text and hide the button for more
    // lives, while 4 show the remaining time and keep it.
    const bool full = lives >= GameConfig::EnergyMax();
    if (m_LifeTimeTxt) {
        m_LifeTimeTxt->SetText(full ? I18n::GetValue("Full") : StringTools::GetMinSecond(seconds));
    }
    if (m_LifeButClick) {
        m_LifeButClick->GetGameObject().SetActive(!full);
    }
}

// Counterpart of RefreshEnergy for unlimited lives: no number, the infinite icon, the time from
// the message and no button for more lives. The next RefreshEnergy sets all four again.
void MainUI_FixedPage::EnergyVIP(std::int32_t seconds)
{
    if (m_LifeNumTxt) {
        m_LifeNumTxt->SetText("");
    }
    if (m_LifeIcon) {
        m_LifeIcon->SetSprite(SpritesTool::GetSpriteByName("life_infinite", "ImgAtlas", true));
    }
    if (m_LifeTimeTxt) {
        m_LifeTimeTxt->SetText(StringTools::GetMinSecond(seconds));
    }
    if (m_LifeButClick) {
        m_LifeButClick->GetGameObject().SetActive(false);
    }
}

// Keeps the value within 0 to 2, because it is used as an offset into groups of sprites; a
// hardLevel of 5 counts as 2.
std::int32_t MainUI_FixedPage::Difficulty() const { return std::clamp(hardLevel, 0, 2); }

// Callers pass Difficulty() for the shrunk button and Difficulty() + 4 for the full one, so
// indices 0 to 2 and 4 to 6 of the sprite list are used here.
void MainUI_FixedPage::SetPlayBackground(std::int32_t index)
{
    if (m_ButPlay && m_SpriteRef) {
        if (auto* image = m_ButPlay->GetGameObject().GetComponent<engine::Image>()) {
            image->SetSprite(m_SpriteRef->GetSprite(index));
        }
    }
}

// The icon's sprites sit at Difficulty() + 8, which is 8 to 10 in the same list.
void MainUI_FixedPage::SetImgPlay(std::int32_t index)
{
    if (m_ImgPlay && m_SpriteRef) {
        m_ImgPlay->SetSprite(m_SpriteRef->GetSprite(index));
    }
}

// Works out the level to play and its difficulty again, then the caption and sprites that depend
// on them. Runs on its message and on every ShowView.
void MainUI_FixedPage::OnBattlePassStateChange()
{
    const std::int32_t level = UserData::PlayLevel();
    hardLevel = RemoteConfig::GetLevelHard(level);
    // Past the last level there is no number to show, so the end label goes and the caption
    // changes to "Coming Soon".
    if (level > UserData::MaxLevel) {
        if (m_StartLabel) {
            if (auto* label = m_StartLabel->GetGameObject().GetComponent<I18nText>()) {
                label->SetKey("Coming Soon");
            } else {
                m_StartLabel->SetText(I18n::GetValueOr("Coming Soon", "Coming Soon"));
            }
        }
        if (m_EndLabel) {
            m_EndLabel->GetGameObject().SetActive(false);
        }
    } else {
        if (m_StartLabel) {
            if (auto* label = m_StartLabel->GetGameObject().GetComponent<I18nText>()) {
                // Back from "Coming Soon" (new levels arrived) the caption's own key returns.
                label->SetKey(m_StartLabelKey);
                // The key has to be set first, since the level number fills the placeholder of
                // that key's text.
                label->ApplyFormat(std::vector<engine::FormatArg>{level});
            } else {
                m_StartLabel->SetText(engine::Format(I18n::GetValueOr("Level_Num", "LEVEL {0}"), level));
            }
        }
        if (m_EndLabel) {
            m_EndLabel->SetText(std::to_string(level));
            m_EndLabel->GetGameObject().SetActive(true);
        }
    }
    // A hardLevel of 1 picks sprite 5 for the button and 9 for the icon.
    SetPlayBackground(Difficulty() + 4);
    SetImgPlay(Difficulty() + 8);
}

// Lays out the bars for one pager position, where f is the offset from the home page and r the
// width of a page: 0 is home, -r the areas page, below -r the shop side and above 0 the ranks
// side. Almost everything is derived from these two values and the layout saved by Init, not from
// the previous position.
void MainUI_FixedPage::PageScrowMoving(float f, float r)
{
    // A page width of zero would be divided by below.
    if (r <= 0.0f) {
        return;
    }
    // 1. The bars slide away with the pages beyond the home and areas pages.
    float shift = 0.0f;
    // With r = 720, f = 360 moves the bars to x = -360, and f = -1080 moves them to 360. Between
    // -720 and 0 they stay in place, because home and areas share them.
    if (f > 0.0f) {
        shift = -kBarShift * std::min(f / r, 1.0f);
    } else if (f < -r) {
        shift = kBarShift * std::clamp((-r - f) / r, 0.0f, 1.0f);
    }
    for (engine::Transform* area : {m_TopArea.Get(), m_Level.Get()}) {
        if (area != nullptr) {
            // Only x is replaced, so each bar keeps its own height.
            engine::Vector3 local = area->LocalPosition();
            local.x = shift;
            area->SetLocalPosition(local);
        }
    }
    // 2. u = 1 on the home page (full Play button), 0 on the areas page (fully shrunk).
    float h = -f / r;
    // Snaps to the ends when the pager rests slightly off: with r = 720, f = -717 gives about
    // 0.996 and counts as fully on the areas page. A position on the ranks side gives a negative h
    // and counts as home.
    if (h < 0.005f) {
        h = 0.0f;
    } else if (h > 0.995f) {
        h = 1.0f;
    }
    const float t = std::clamp(h, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // 3. The Play button.
    if (m_ButPlay) {
        m_ButPlay->SetLocalPosition(engine::Vector3(kShrunkPlayX * t, 0.0f, 0.0f));
    }
    if (m_ButPlayRect) {
        const engine::Vector2 size = m_ButPlayRect->SizeDelta();
        // For an original width of 400, u = 0.5 gives 135 + 0.5 * 265 = 267.5. The height is left
        // as it is.
        m_ButPlayRect->SetSizeDelta({kShrunkPlayWidth + u * (originalWidth - kShrunkPlayWidth), size.y});
    }
    // 4. Label sizes and the play icon.
    if (u >= 0.3f && u < 0.5f) {
        // Grows the start label from 0.8 at u = 0.3 towards 1 at u = 0.5, with the play icon
        // hidden.
        SetScale(m_StartLabel ? &m_StartLabel->GetTransform() : nullptr, 0.8f + 0.2f * (u - 0.3f) / 0.2f);
        if (m_ImgPlay) {
            m_ImgPlay->GetGameObject().SetActive(false);
        }
    } else if (u >= 0.1f && u < 0.3f) {
        // w falls from 1.5 at u = 0.1 to 0.5 at u = 0.3, so the clamps hold both scales at 1 up to
        // u = 0.2. At u = 0.25, w is 0.75, giving 0.95 for the end label and 0.825 for the icon.
        const float w = (0.3f - (u - 0.1f)) / 0.2f;
        SetScale(m_EndLabel ? &m_EndLabel->GetTransform() : nullptr, std::clamp(0.8f + 0.2f * w, 0.8f, 1.0f));
        if (m_ImgPlay) {
            m_ImgPlay->GetGameObject().SetActive(true);
            SetScale(&m_ImgPlay->GetTransform(), std::clamp(0.3f + 0.7f * w, 0.3f, 1.0f));
        }
    }
    // 5. The start label.
    if (u >= 0.6f) {
        SetAlpha(m_StartLabel.Get(), 1.0f);
        SetOutline(m_StartLabel.Get(), true);
    } else if (u >= 0.2f) {
        // Fades from 1 at u = 0.6 to 0 at u = 0.2, so u = 0.4 gives 0.5. The outline is off during
        // the fade.
        SetAlpha(m_StartLabel.Get(), (u - 0.2f) / 0.4f);
        SetOutline(m_StartLabel.Get(), false);
    } else {
        SetAlpha(m_StartLabel.Get(), 0.0f);
        SetOutline(m_StartLabel.Get(), true);
    }
    // 6. The end label.
    if (u >= 0.4f) {
        SetAlpha(m_EndLabel.Get(), 0.0f);
        SetOutline(m_EndLabel.Get(), false);
    } else if (u >= 0.1f) {
        // Fades in from u = 0.4 down to 0.1; u = 0.25 gives 0.5. Between 0.4 and 0.2 this overlaps
        // the start label's fade, so one caption passes into the other.
        SetAlpha(m_EndLabel.Get(), 1.0f - (u - 0.1f) / 0.3f);
        SetOutline(m_EndLabel.Get(), false);
    } else {
        SetAlpha(m_EndLabel.Get(), 1.0f);
        SetOutline(m_EndLabel.Get(), true);
    }
    // 7. The Play button's background.
    SetPlayBackground(u >= 0.3f ? Difficulty() + 4 : Difficulty());
    // 8-9. The decorate button slides left and shrinks away before u reaches 0.5.
    if (m_ButDecorate) {
        auto* fade = m_ButDecorate->GetGameObject().GetComponent<engine::FadeGroup>();
        if (u >= 0.9f) {
            // A small move to the right first: at u = 0.9 the button is 20 past its original x.
            m_ButDecorate->SetLocalPosition(engine::Vector3(originalButDecoratePosX + 200.0f * (1.0f - u), 0.0f, 0.0f));
            if (fade != nullptr) {
                fade->SetAlpha(1.0f);
            }
            SetScale(m_ButDecorate.Get(), 1.0f);
        } else if (u >= 0.5f) {
            // Starts from those 20 so that the two stretches join without a jump. From an original
            // x of -200, p is -180; at u = 0.7 the button is halfway to -360, at -270.
            const float p = originalButDecoratePosX + 20.0f;
            m_ButDecorate->SetLocalPosition(engine::Vector3(p + (u - 0.9f) / -0.4f * (-360.0f - p), 0.0f, 0.0f));
            // Full size down to u = 0.8, then 0.75 at u = 0.7 and 0.25 at u = 0.5; the fade
            // group's alpha uses the same value.
            const float s = std::clamp((u - 0.4f) / 0.4f, 0.0f, 1.0f);
            SetScale(m_ButDecorate.Get(), s);
            if (fade != nullptr) {
                fade->SetAlpha(s);
            }
        } else {
            // Scale 0 hides the button without deactivating its object.
            SetScale(m_ButDecorate.Get(), 0.0f);
        }
    }
}

// Lowers the number on the label, not the player's flowers: a label of 120 with CacheFlowerNum at
// 20 becomes 100. It works from the text shown, so the label must be current beforehand, and a
// second call without a refresh subtracts again.
void MainUI_FixedPage::BackHomeSequence(bool /*isFirst*/)
{
    if (m_FlowerNumTxt) {
        m_FlowerNumTxt->SetText(std::to_string(ReadInt(m_FlowerNumTxt->Text()) - DecorateConfig::CacheFlowerNum));
    }
}

void MainUI_FixedPage::FixeTopArea()
{
    // Without this setting the stored top offset stays as it is.
    if (!GameConfig::bFixedMainUITop) {
        return;
    }
    GameData::HomeTopOffsetY = 0.0f;
    // Only the phone build has a notch to clear; the desktop and headless builds are not it.
}

// An order of 0 or more is applied with override sorting on; a negative one restores both values
// saved by Init.
void MainUI_FixedPage::ChangeTopCanvasOrder(std::int32_t order)
{
    if (m_TopCanvas) {
        m_TopCanvas->SetSortingOrder(order < 0 ? m_nTopCanvasOrder : order);
        m_TopCanvas->SetOverrideSorting(order < 0 ? m_TopCanvasOverride : true);
    }
}

// Returns the decoration screen, building it on the first call under the pager's viewport. Returns
// null without a home screen or when the template cannot be loaded; nothing is stored then, so a
// later call tries again.
DecorationUI* MainUI_FixedPage::m_DecorateUI()
{
    if (m_Decorate) {
        return m_Decorate.Get();
    }
    MainUIPanel* home = MainUIPanel::Existing();
    engine::Transform* parent = home != nullptr ? home->GetDecorationParent() : nullptr;
    if (parent == nullptr) {
        return nullptr;
    }
    engine::GameObject* screen = engine::Templates::Instantiate(DecorationUI::kTemplatePath, &parent->GetGameObject());
    if (screen == nullptr) {
        engine::Log::Warning(std::string("MainUI_FixedPage: no decoration screen \"") + DecorationUI::kTemplatePath +
                             "\"");
        return nullptr;
    }
    engine::Transform& trans = screen->GetTransform();
    trans.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    trans.SetLocalRotation(engine::Quaternion::Identity());
    // Anchors at opposite corners with no extra size make the screen fill its parent at whatever
    // size that has.
    if (auto* rect = engine::RectTransform::Of(*screen)) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
    }
    // Puts the screen ahead of the viewport's other children in sibling order.
    trans.SetAsFirstSibling();
    m_Decorate = screen->GetComponent<DecorationUI>();
    if (!m_Decorate) {
        m_Decorate = &screen->AddComponent<DecorationUI>();
    }
    return m_Decorate.Get();
}

// May create the decoration screen, and does nothing when it cannot be had; InitScene works the
// same way.
void MainUI_FixedPage::InitPage()
{
    if (DecorationUI* decorate = m_DecorateUI()) {
        decorate->InitPage();
    }
}

void MainUI_FixedPage::InitScene(std::int32_t areaId)
{
    if (DecorationUI* decorate = m_DecorateUI()) {
        decorate->InitScene(areaId);
    }
}

// Passes on a change of state, so calling it twice with the same value enters or leaves the edit
// mode once.
void MainUI_FixedPage::EnteredDecorateScene(bool enter)
{
    if (enter == m_bEnter) {
        return;
    }
    m_bEnter = enter;
    if (DecorationUI* decorate = m_DecorateUI()) {
        decorate->EnterEditModel(enter);
    }
}

// Stops messages and clicks and gives up the shared instance before hiding, so that a later
// Instance call loads new bars instead of returning these.
void MainUI_FixedPage::CloseUI()
{
    Listen(false);
    m_Buttons.clear();
    // Compared first, so that closing old bars does not clear a newer instance.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    Hide(true);
}

// Covers bars that are destroyed without CloseUI; after CloseUI, both steps find nothing left to
// do.
void MainUI_FixedPage::OnItemDestroy()
{
    Listen(false);
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

// Null while there are no bars; asking for the button does not load them.
engine::Transform* MainUI_FixedPage::GetPlayBtn()
{
    MainUI_FixedPage* bars = Existing();
    return bars != nullptr ? bars->m_ButPlay.Get() : nullptr;
}

engine::Vector3 MainUI_FixedPage::GetPlayBtnPos()
{
    engine::Transform* play = GetPlayBtn();
    if (play == nullptr) {
        return engine::Vector3(0.0f, 0.0f, 0.0f);
    }
    // The local position is relative to the parent, so the parent converts it to world space; a
    // button without a parent gives its own position.
    engine::Transform* parent = play->Parent();
    return parent != nullptr ? parent->TransformPoint(play->LocalPosition()) : play->Position();
}

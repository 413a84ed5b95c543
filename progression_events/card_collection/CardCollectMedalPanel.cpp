/*
 * Shows where a badge comes from and lets the player equip it when owned. ShowView either refills
 * the live dialog or loads a new one and stores the callback and badge id, which OnItemStart then
 * uses for the first Fill. The button leads to OnEquip, which runs the callback for an owned badge
 * and plays the tip animation for any other. The static mInstance keeps it to one dialog and is
 * cleared when that dialog is destroyed.
 */
#include "progression_events/card_collection/CardCollectMedalPanel.h"

#include "home/I18n.h"
#include "home/I18nText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"

#include "progression_events/card_collection/CardsCollectData.h"

namespace {

/// The label shows the key's text, and keeps following the language when the template keys it.
void ShowKeyed(engine::TextGraphic& label, const char* key, const char* english)
{
    if (I18nText* keyed = label.GetGameObject().GetComponent<I18nText>()) {
        keyed->SetKey(key);
        keyed->ApplyValue();
    }
    // The plain text is set when no language table is loaded or the label has no I18nText;
    // otherwise the text applied above stands.
    if (!I18n::HasTable() || label.GetGameObject().GetComponent<I18nText>() == nullptr) {
        label.SetText(I18n::GetValueOr(key, english));
    }
}

} // namespace

void CardCollectMedalPanel::ShowView(const std::function<void()>& callback, std::int32_t badgeId)
{
    // A live dialog may already have run OnItemStart, so it has to be filled again here.
    if (mInstance) {
        // The live dialog takes the new badge; it shows itself only on its first frame.
        mInstance->_callback = callback;
        mInstance->_badgeId = badgeId;
        mInstance->Fill();
        mInstance->Show();
        return;
    }
    engine::GameObject* dialog = UIManager::Instance().LoadUi(kPath);
    CardCollectMedalPanel* panel = dialog != nullptr ? dialog->GetComponent<CardCollectMedalPanel>() : nullptr;
    // When the dialog or its component is missing, nothing is stored and the callback does not
    // run.
    if (panel == nullptr) {
        return;
    }
    mInstance = panel;
    panel->_callback = callback;
    panel->_badgeId = badgeId;
}

void CardCollectMedalPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::TextGraphic>(text_title, self, "Frame/text_title", kAtPath);
    Bind<engine::TextGraphic>(text_tips, self, "Frame/text_tips", kAtPath);
    Bind<engine::Button>(btn_equip, self, "Frame/btn_equip", kAtPath);
    Bind<engine::Image>(img_icon, self, "Frame/img_icon", kAtPath);
}

void CardCollectMedalPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    Fill();
    if (btn_equip) {
        btn_equip->OnClick().Subscribe([this] { OnEquip(); });
    }
}

void CardCollectMedalPanel::Fill()
{
    if (text_title && text_tips) {
        // Other badge ids leave both labels alone, while the icon below is set for any id.
        if (_badgeId == CardsCollect::kSpringBadgeId) {
            ShowKeyed(*text_title, "CardCollect_SpringBadge_Title", "Spring Badge!");
            ShowKeyed(*text_tips, "CardCollect_SpringBadge_Tip",
                      "You need to claim Spring Badge from Spring Collection!");
        } else if (_badgeId == CardsCollect::kWinterBadgeId) {
            ShowKeyed(*text_title, "CardCollect_WinterBadge_Title", "Winter Badge!");
            ShowKeyed(*text_tips, "CardCollect_WinterBadge_Tip",
                      "You need to claim Winter Badge from Winter Collection!");
        }
    }
    if (img_icon) {
        img_icon->SetSprite(UserData::GetItemSprite(_badgeId));
    }
}

void CardCollectMedalPanel::OnItemDestroy()
{
    // Compares first, so that destroying one dialog does not forget another that has since become
    // the live one.
    if (mInstance.Get() == this) {
        mInstance = {};
    }
}

void CardCollectMedalPanel::OnEquip()
{
    // Ownership is read at the tap, not when the dialog opened, so a badge gained in between
    // counts.
    if (UserData::GetItemNum(_badgeId) <= 0) {
        PlayTip();
    } else if (_callback) {
        _callback();
    }
}

void CardCollectMedalPanel::PlayTip()
{
    if (!text_tips) {
        return;
    }
    engine::TextGraphic& tip = *text_tips;
    engine::Transform& place = tip.GetGameObject().GetTransform();
    // Colour and position are animated on two separate targets, so both are stopped. Otherwise a
    // second tap would leave the earlier fade and move working against the new ones.
    engine::Tweens::Kill(tip);
    engine::Tweens::Kill(place);
    engine::Color colour = tip.GetColor();
    colour.a = 0.0f;
    tip.SetColor(colour);
    place.SetLocalPosition(engine::Vector3{0.0f, -345.0f, 0.0f});
    // The tip fades in over 0.3 seconds while rising 95 units, from -345 to -250, in one second.
    // The fade-out waits for that second and ends at 1.3.
    engine::Tweens::Fade(tip, 1.0f, 0.3f);
    engine::Tweens::LocalMove(place, engine::Vector3{0.0f, -250.0f, 0.0f}, 1.0f);
    engine::Tweens::Fade(tip, 0.0f, 0.3f).SetDelay(1.0f);
}

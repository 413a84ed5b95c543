/*
 * Gives the prop as soon as SetSkillId is called, which leaves the buttons only to announce it and
 * close. OnItemAwake has to run before SetSkillId, since it binds the label and image that the
 * description and logo go to. OnClaim later sends the id stored there.
 */
#include "shell/ui/PropUnlockPanel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/ui/PropTexts.h"
#include "shell/ui/ScreenBinder.h"
#include "shell/ui/SkillLogo.h"

std::string PropUnlockPanel::UnlockKey(int skillId) { return engine::Format("PropUnlockBegin_{0}", skillId); }

void PropUnlockPanel::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "PropUnlockPanel");
    bind(btn_close, "Frame/Close");
    bind(btn_claim, "Frame/btn_claim");
    bind(text_des, "Frame/text_des");
    bind(img_logo, "Frame/Img_logo");
    m_Missing = bind.MissingPaths();
    // Close and claim run the same handler, so dismissing the dialog still sends the event; a
    // button the template lacks is skipped.
    for (engine::Button* button : {btn_close.Get(), btn_claim.Get()}) {
        if (button != nullptr) {
            button->OnClick().Subscribe([this] {
                if (Interactable()) {
                    OnClaim();
                }
            });
        }
    }
}

void PropUnlockPanel::SetSkillId(int skillId)
{
    mSkillId = skillId;
    // Loads only when the table is absent or lacks this id. If the id is still not found
    // afterwards, the gift is given all the same and only the description stays as it was.
    if (!ModelManager::BuyPropsDict || ModelManager::BuyPropsDict->count(skillId) == 0) {
        ModelManager::LoadBuyPropsModel();
    }
    // The gift does not wait for a tap; it and the unlock mark go together.
    {
        engine::PrefsTransaction gift;
        EncryptSet::SetInt(UnlockKey(skillId), 1);
        UserData::bAddItem(skillId, 1, false);
    }
    if (ModelManager::BuyPropsDict) {
        if (const auto it = ModelManager::BuyPropsDict->find(skillId); it != ModelManager::BuyPropsDict->end()) {
            if (engine::Label* des = text_des.Get()) {
                des->SetText(PropTexts::Desc(it->second));
            }
        }
    }
    SkillLogo::Load(*this, img_logo, skillId, true);
}

void PropUnlockPanel::OnClaim()
{
    AppArchitecture::Interface().SendEvent(EvtPlayAddPropAni{mSkillId});
    Close();
}

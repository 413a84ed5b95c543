/*
 * Fills one day cell of the sign-in dialog and carries out its claim. InitCell binds the child
 * parts, reads the day's state from UserData, chooses texts and sprites from that state and the
 * first prize, and arms the button only when the day can be claimed and has a prize. A tap leads
 * to OnBtnClickCollect, which disarms the button and asks UserData to sign the day; on success the
 * callback shows the rewards, adds the items and broadcasts SignCollect. signState is a snapshot
 * that the claim does not change; InitCell reads it anew.
 */
#include "rewards/SignCell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/ProfileRecords.h"
#include "services/UserData.h"

namespace {

// Item ID whose amount is shown as the text from GetEnergyVIP instead of a plain number.
constexpr std::int32_t kLivesTime = 99993;

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown)
{
    if (part) {
        part->GetGameObject().SetActive(shown);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& part, bool shown)
{
    if (part) {
        part->SetActive(shown);
    }
}

} // namespace

void SignCell::Awake() { Bind(); }

void SignCell::Bind()
{
    // Awake and InitCell both come here, so whichever runs first does the lookup and the other
    // returns at once.
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::Transform& root = GetTransform();
    ::Bind<engine::TextGraphic>(txtDay, root, "txtDay");
    ::Bind<engine::TextGraphic>(txtItemCount, root, "txtItem");
    ::Bind<engine::TextGraphic>(txtCollect, root, "txtCollect");
    ::Bind<engine::TextGraphic>(txtTip, root, "txtTip");
    // The background image sits on the cell's own object, so it is not looked up by a child name.
    imgCell = GetGameObject().GetComponent<engine::Image>();
    ::Bind<engine::Image>(imgBox, root, "imgBox");
    ::Bind<engine::Image>(imgItem, root, "imgItem");
    ::Bind<engine::Image>(imgGou, root, "imgGou");
    ::Bind<engine::Image>(imgCollectMask, root, "imgCollectMask");
    ::Bind<engine::Image>(ImgGetMask, root, "ImgMask");
    ::Bind<engine::GameObject>(rootItem, root, "rootItem");
}

void SignCell::InitCell(std::int32_t day, const SignRewardModel* reward)
{
    Bind();
    m_Day = day;
    // The cast relies on GetSignState using the numbers of SignState; the same number later
    // becomes part of the sprite name.
    signState = static_cast<SignState>(UserData::GetSignState(day));
    const ItemProp* prize = reward != nullptr && !reward->itemGroup.empty() ? &reward->itemGroup.front() : nullptr;
    if (prize == nullptr) {
        engine::Log::Warning("[SignCell] day " + std::to_string(day) +
                             " has no reward in the sign-in configuration; its cell stays empty");
    }

    if (engine::TextGraphic* text = txtDay.Get()) {
        if (auto* localised = text->GetGameObject().GetComponent<I18nText>()) {
            localised->ApplyFormat(std::vector<engine::FormatArg>{day});
        } else {
            text->SetText(engine::Format(I18n::GetValueOr("Sign_Day", "Day {0}"), day));
        }
    }
    if (engine::TextGraphic* count = txtItemCount.Get()) {
        if (prize == nullptr) {
            count->SetText("");
        } else if (prize->itemID == kLivesTime) {
            count->SetText(StringTools::GetEnergyVIP(prize->itemNum));
        } else {
            count->SetText(engine::Format("{0}", prize->itemNum));
        }
    }
    if (engine::Image* cell = imgCell.Get()) {
        // Days from 7 on use the S sprites: day 7 in CanSign gives "SinUI_S_2", while day 3 in
        // CompleteSign gives "SinUI_N_3".
        const std::string sprite =
            std::string(day >= 7 ? "SinUI_S_" : "SinUI_N_") + std::to_string(static_cast<int>(signState));
        cell->SetSprite(SpritesTool::GetSpriteByName(sprite, atlasPath, true));
    }
    if (engine::Image* item = imgItem.Get()) {
        item->SetSprite(prize != nullptr
                            ? SpritesTool::GetSpriteByName("Items_" + std::to_string(prize->itemID), "ImgAtlas", true)
                            : nullptr);
        item->GetGameObject().SetActive(prize != nullptr);
    }

    const bool claimed = signState == SignState::CompleteSign;
    SetShown(imgBox, !claimed);
    SetShown(imgCollectMask, !claimed);
    SetShown(imgGou, claimed);
    SetShown(rootItem, claimed);
    SetShown(ImgGetMask, claimed);

    btnCollect = &GetGameObject().GetOrAddComponent<engine::Button>();
    // InitCell can run again on the same cell; without the Clear, one tap would call a handler for
    // each run.
    btnCollect->OnClick().Clear();
    // A day without a reward is never signed: a tap would grant nothing.
    const bool claimable = signState == SignState::CanSign && prize != nullptr;
    btnCollect->SetInteractable(claimable);
    if (claimable) {
        engine::Ref<SignCell> self(this);
        btnCollect->OnClick().Subscribe([self] {
            if (SignCell* cell = self.Get()) {
                cell->OnBtnClickCollect();
            }
        });
    }
}

void SignCell::OnBtnClickCollect()
{
    if (signState != SignState::CanSign) {
        return;
    }
    if (engine::Button* button = btnCollect.Get()) {
        button->OnClick().Clear();
        button->SetInteractable(false);
    }
    // The day's mark and its reward reach the store in one commit.
    engine::PrefsTransaction grant;
    UserData::SignedDay([](bool success) {
        if (!success) {
            return;
        }
        // The day is read back from the sign data and the lambda captures nothing, so the grant
        // does not depend on this cell's fields.
        const SignRewardModel* reward = UserData::GetSignRewardByDay(UserData::GetSignData().m_nSignedDay);
        ItemCountMap rewards;
        if (reward != nullptr) {
            for (const ItemProp& item : reward->itemGroup) {
                // Entries with the same item ID are summed: 5 and 10 of one item become 15.
                rewards[item.itemID] += item.itemNum;
            }
        }
        CommomRewardPopTip::ShowRewardPopUIPanel(rewards, I18n::GetValueOr("Sign_Gift", "Daily Gift"));
        UserData::AddItemNotBroad(rewards, false);
        // Sent last, so that listeners react after the items have been handed to UserData.
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::SignCollect));
    });
}

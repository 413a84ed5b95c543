/*
 * Turns a shop entry's texts into rewards and into what its shop nodes display. Both display
 * methods prefer a language-table text and fall back on the plain text of the entry, so a missing
 * translation still shows something.
 */
#include "services/ShopModel.h"

#include "services/ConfigModels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextGraphic.h"
#include "home/I18n.h"
#include "home/I18nText.h"

namespace {

// Binds the node's language text to key when the language table has a text for it.
bool BindLanguageKey(engine::GameObject& node, const std::string& key)
{
    if (key.empty() || I18n::GetValue(key).empty()) {
        return false;
    }
    node.GetOrAddComponent<I18nText>().SetKey(key);
    return true;
}

} // namespace

FlatTextMap<std::int32_t, std::int32_t> ShopModel::GetRewardDict() const
{
    return ParseRewardText(RewardType, ':', '#', "shop entry " + std::to_string(ID));
}

void ShopModel::SetDes(engine::GameObject* txtTran) const
{
    if (txtTran == nullptr) {
        return;
    }
    if (!DesKey.empty()) {
        txtTran->GetOrAddComponent<I18nText>();
        if (BindLanguageKey(*txtTran, DesKey)) {
            return;
        }
    }
    if (!PackDes.empty()) {
        if (auto* text = txtTran->GetComponent<engine::TextGraphic>()) {
            text->SetText(PackDes);
        }
    }
}

void ShopModel::InitItemDiscount(engine::GameObject* discount) const
{
    if (discount == nullptr) {
        return;
    }
    const bool shown = !Discount.empty();
    discount->SetActive(shown);
    if (shown) {
        if (engine::GameObject* txt1 = discount->FindChild("Txt1")) {
            if (auto* text = txt1->GetComponent<engine::TextGraphic>()) {
                text->SetLineSpacing(0.7f);
                txt1->SetActive(true);
                // The plain text goes in first. BindLanguageKey changes nothing when the table
                // lacks DiscountDesc, which leaves Discount on the badge.
                text->SetText(Discount);
                if (!DiscountDesc.empty()) {
                    BindLanguageKey(*txt1, DiscountDesc);
                }
            }
        }
    }
    // Runs for a hidden badge too, so "Txt2" is already off if the badge is shown later. A child
    // without a text component is left as it is.
    if (engine::GameObject* txt2 = discount->FindChild("Txt2")) {
        if (txt2->GetComponent<engine::TextGraphic>() != nullptr) {
            txt2->SetActive(false);
        }
    }
}

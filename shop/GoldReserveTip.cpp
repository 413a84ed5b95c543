/*
 * Shows the coins gathered in the gold reserve against the current level's marks and sells them to
 * the player. ShowView loads the dialog once and reuses it through mInstance; OnItemAwake binds
 * the controls and calls Fill, which takes a copy of the level that OnBuyClick later sells from.
 * When the store completes, the coins are paid first, and then OnPaid closes the dialog and opens
 * the claim view.
 */
#include "shop/GoldReserveTip.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/GoldReserveGetTip.h"
#include "home/I18nText.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"
#include "shop/PurchaseManager.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kTag = "[GoldReserveTip] ";

// A label that was not bound is passed over, so callers need no test of their own.
void SetText(const engine::Ref<engine::TextGraphic>& label, const std::string& text)
{
    if (engine::TextGraphic* l = label.Get()) {
        l->SetText(text);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

/// The level of the reserve being filled: the current one, or an empty record without a table.
GoldReserveData CurrentLevel()
{
    const GoldReserveData* level = UserData::GetCurGoldReserveData();
    GoldReserveData data = level != nullptr ? *level : GoldReserveData{};
    // Pads a short list with zeros and cuts a long one, so that indexes 0 to 2 can be read without
    // a test everywhere below: {1000, 5000} becomes {1000, 5000, 0}. The work is done on a copy,
    // so the shared table keeps its own list.
    data.CoinList.resize(3, 0);
    return data;
}

} // namespace

// ----- the shared controls -----

void GoldReserveControls::Bind(engine::GameObject& root)
{
    ::Bind<engine::Button>(closeBtn, root, "BtnClose");
    ::Bind<engine::TextGraphic>(tipText, root, "tipText");
    ::Bind<engine::TextGraphic>(tipGoldNum, root, "tipGoldNum");
    ::Bind<engine::GameObject>(rewardIcon1, root, "rewardIcon1");
    ::Bind<engine::GameObject>(rewardIcon2, root, "rewardIcon2");
    ::Bind<engine::Image>(proGoldFg, root, "proGoldFg");
    ::Bind<engine::Button>(buyBtn, root, "buyBtn");
    ::Bind<engine::TextGraphic>(buyText, root, "buyNum");
    ::Bind<engine::TextGraphic>(proGoldNum1, root, "proGoldNum1");
    ::Bind<engine::TextGraphic>(proGoldNum2, root, "proGoldNum2");
    ::Bind<engine::TextGraphic>(proGoldNum3, root, "proGoldNum3");
    ::Bind<engine::TextGraphic>(getCoinNum, root, "getCoinNum");
    if (engine::GameObject* marker = Lookup<engine::GameObject>(root, "midCoinTrans")) {
        m_MidCoinTrans = &marker->GetTransform();
    }
    ::Bind<engine::TextGraphic>(levelLabel, root, "levelLabel");
    // Only these four are reported here, and the dialog still opens without them; the code that
    // uses a control tests it first.
    if (!closeBtn || !buyBtn || !tipGoldNum || !proGoldFg) {
        engine::Log::Error(std::string(kTag) + root.Name() + " lacks BtnClose, buyBtn, tipGoldNum or proGoldFg");
    }
}

// Relies on the three list entries that CurrentLevel guarantees. With marks 1000, 5000 and 10000,
// an amount of 4000 shows rewardIcon1 and a bar at 0.4, while 6000 shows rewardIcon2 and a bar at
// 0.6.
void GoldReserveControls::FillAmount(const GoldReserveData& level) const
{
    const std::int32_t amount = UserData::m_nAmassGoldNum;
    const std::int32_t threshold = level.CoinList[1];
    const std::int32_t cap = level.CoinList[2];
    SetText(tipGoldNum, std::to_string(amount));
    SetShown(rewardIcon1, amount < threshold);
    SetShown(rewardIcon2, amount >= threshold);
    if (engine::Image* bar = proGoldFg.Get()) {
        // A level without a cap, such as the empty record, would divide by zero, so its bar stays
        // empty.
        bar->SetFillAmount(cap > 0 ? static_cast<float>(amount) / static_cast<float>(cap) : 0.0f);
    }
    SetText(proGoldNum1, std::to_string(level.CoinList[0]));
    SetText(proGoldNum2, std::to_string(threshold));
    SetText(proGoldNum3, std::to_string(cap));
    SetText(getCoinNum, std::to_string(threshold));
    if (engine::TextGraphic* tip = tipText.Get()) {
        // The tip is a translated text with a place for the threshold, so the number goes in
        // through the format; a label without I18nText keeps its text.
        if (auto* keyed = tip->GetGameObject().GetComponent<I18nText>()) {
            keyed->ApplyFormat(std::vector<engine::FormatArg>{threshold});
        }
    }
}

void GoldReserveControls::RaiseRedPoints(const GoldReserveData& level)
{
    // The red count acts as a stage: 0 allows the point for the threshold and 1 the point for the
    // cap, so at 2 or more nothing is raised however often Fill runs.
    const std::int32_t amount = UserData::m_nAmassGoldNum;
    const auto raise = [] {
        UserData::AddAmassGoldRedCount();
        UserData::bAddRedPoint("Root|GoldReserve", 1, true);
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
    };
    if (amount >= level.CoinList[1] && UserData::m_nAmassGoldRedCount == 0) {
        raise();
    }
    // Reads the count afresh after the first test, so a reserve already at its cap can pass both
    // stages in one call once the first raise has brought the count to 1.
    if (amount >= level.CoinList[2] && UserData::m_nAmassGoldRedCount == 1) {
        raise();
    }
}

// ----- the dialog -----

void GoldReserveTip::ShowView(bool checkNext, std::int32_t check)
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        GoldReserveTip* tip = screen != nullptr ? screen->GetComponent<GoldReserveTip>() : nullptr;
        // On failure mInstance stays empty, which is how ShowSeq learns that nothing opened.
        if (tip == nullptr) {
            engine::Log::Error(std::string(kTag) + kPath + " has no GoldReserveTip");
            return;
        }
        mInstance = tip;
    }
    mInstance->Show();
    // Set on each call and not only after loading, so a reused dialog does not keep the values of
    // an earlier caller.
    mInstance->CheckNext = checkNext;
    mInstance->CheckSerial = check;
}

bool GoldReserveTip::ShowSeq(std::function<void()> closeCallback)
{
    // The home sequence continues through closeCallback, so the dialog's own hand-on flag is
    // passed as false.
    ShowView(false, -1);
    if (!mInstance) {
        // The callback is dropped here, so the caller has to carry on the sequence itself.
        return false;
    }
    mInstance->SetCloseCallback(std::move(closeCallback));
    return true;
}

void GoldReserveTip::OnItemAwake()
{
    mInstance = this;
    isMaskClose = true;
    engine::GameObject& root = GetGameObject();
    controls.Bind(root);
    ::Bind<engine::Image>(levelImg, root, "leveImg");
    ::Bind<engine::GameObject>(fullImg2, root, "fullImg2");
    if (engine::Button* close = controls.closeBtn.Get()) {
        close->OnClick().Subscribe([this] {
            if (Interactable()) {
                Close();
            }
        });
    }
    if (engine::Button* buy = controls.buyBtn.Get()) {
        buy->OnClick().Subscribe([this] { OnBuyClick(); });
    }
    // Comes after the binding because Fill writes straight to the controls.
    Fill();
}

void GoldReserveTip::OnItemDestroy()
{
    // Clears the shared reference only if it is still this dialog; a newer one that registered
    // itself in the meantime stays reachable.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void GoldReserveTip::Fill()
{
    // The copy is kept in the member so that a buy tap orders the same product and price that the
    // dialog shows.
    goldReserveData = CurrentLevel();
    const std::int32_t amount = UserData::m_nAmassGoldNum;
    controls.FillAmount(goldReserveData);
    SetText(controls.buyText, "US$ " + goldReserveData.Price);
    if (engine::Button* buy = controls.buyBtn.Get()) {
        // Reaching the threshold exactly is enough: with a mark of 5000, 4999 leaves the button
        // off and 5000 turns it on.
        const bool ready = amount >= goldReserveData.CoinList[1];
        buy->SetEnabled(ready);
        buy->SetInteractable(ready);
    }
    GoldReserveControls::RaiseRedPoints(goldReserveData);
    const std::int32_t level = UserData::GoldReserveGetLevel();
    // The band counts from zero: band 0 uses the sprite "goldLevel1" and the first outline colour.
    // A new band therefore needs both a sprite and an entry in levelTxtColors, or the index below
    // runs past the end.
    const int band = Band(level);
    if (engine::Image* badge = levelImg.Get()) {
        badge->SetSprite(SpritesTool::GetSpriteByName("goldLevel" + std::to_string(band + 1), "ImgAtlas", false));
    }
    if (engine::TextGraphic* label = controls.levelLabel.Get()) {
        label->SetText("Lv." + std::to_string(level));
        if (auto* outline = label->GetGameObject().GetComponent<engine::Outline>()) {
            outline->SetEffectColor(levelTxtColors[static_cast<std::size_t>(band)]);
        }
    }
    SetShown(fullImg2, amount >= goldReserveData.CoinList[2]);
}

void GoldReserveTip::OnBuyClick()
{
    // The empty record has a threshold of 0, which enables the buy button for an amount of 0, so a
    // missing product has to be caught here.
    if (goldReserveData.GoogleItemId.empty()) {
        engine::Log::Warning(std::string(kTag) + "the reserve level has no product; nothing is bought");
        return;
    }
    PurchaseManager::Order order;
    order.pack.ID = goldReserveData.Id;
    order.pack.GoogleItemId = goldReserveData.GoogleItemId;
    order.pack.Price = goldReserveData.Price;
    order.pack.PackDes = "GoldReserve";
    // Holds the amount read at the completion, not at the tap: with 6000 coins at the tap and 6500
    // at the completion, 6500 are paid, the same 6500 are taken off the reserve, and the claim
    // view is given 6500.
    auto paid = std::make_shared<std::int32_t>(0);
    // Paid at the completion, before anything shows: a game killed during the close keeps the coins.
    order.grantAndMark = [paid] {
        *paid = UserData::m_nAmassGoldNum;
        UserData::bAddItem(ItemConfig::Item_CoinID, *paid, false);
        UserData::AddAmassGoldNum(-*paid, false);
        UserData::AddGetGoldReserveNum(1);
    };
    // Only the presentation and the screen test use the dialog; the grant captures just the amount
    // and so pays even after the dialog is gone.
    engine::Ref<GoldReserveTip> self(this);
    order.present = [self, paid] {
        if (self) {
            self->OnPaid(*paid);
        }
    };
    order.screenExists = [self] { return static_cast<bool>(self); };
    PurchaseManager::Instance().Buy(std::move(order));
}

void GoldReserveTip::OnPaid(std::int32_t paid)
{
    // Copied before the member is cleared below, because the claim view still needs the original
    // value.
    const bool checkNext = CheckNext;
    // The claim view hands on to the queue; this close does not.
    CheckNext = false;
    // The callback carries its two values by copy and does not touch the dialog, which is closing
    // when it runs.
    Close([checkNext, paid] { GoldReserveGetTip::ShowPaid(checkNext, paid); });
}

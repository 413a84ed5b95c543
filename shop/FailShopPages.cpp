/*
 * Fills one offer page and sells what it shows. Awake finds the widgets, and Start then has
 * InitPurchase settle, by Kind(), whether the offer stands, what it contains, its price and its
 * clock. A tap runs Buy, which works from the fields InitPurchase left and hands the purchase
 * manager, or the limited pack's own manager, callbacks that reach the page only through a weak
 * pointer to m_State. After a sale the reward list appears, and a RefreshFailShopItems
 * notification has the carousel choose its pages again.
 */
#include "shop/FailShopPages.h"

#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/timing/TimerManager.h"
#include "foundation/tools/AudioManager.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/DateTools.h"
#include "services/ModelManager.h"
#include "shop/DiscountGiftOffer.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/PurchaseManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kTag = "[FailShop] ";
/// The reward list waits for the purchase's own screens to settle.
constexpr float kListDelay = 0.02f;

// Null means either no catalogue or no such id. The pointer leads into the shared map, so anything
// needed later has to be copied, as InitPurchase does.
const ShopModel* CatalogueEntry(std::int32_t id)
{
    if (!ModelManager::m_mapShopItemDict) {
        return nullptr;
    }
    const auto it = ModelManager::m_mapShopItemDict->find(id);
    return it != ModelManager::m_mapShopItemDict->end() ? &it->second : nullptr;
}

ItemCountMap ToItemMap(const FlatTextMap<std::int32_t, std::int32_t>& map)
{
    ItemCountMap items;
    for (const auto& [id, count] : map) {
        items[id] = count;
    }
    return items;
}

/// The reward list, then the carousel's rebuild.
void ShowListThenRefresh(ItemCountMap rewards, std::string title)
{
    // Rewards and title are moved into the timer's closure, which holds nothing of the page, so it
    // still works if the page is gone when it fires.
    TimerManager::Instance().DelayInvoke(kListDelay, [rewards = std::move(rewards), title = std::move(title)] {
        CommomRewardPopTip::ShowRewardPopUIPanel(rewards, title, {}, {}, nullptr, true);
        // Sent after the list is opened, because the rebuild destroys the page that made the sale.
        NotificationController::Instance().SendNotification(NotifyConst::RefreshFailShopItems);
    });
}

} // namespace

// ProvidePage builds the template path from these strings, so a changed name needs a template to
// match. A value outside the enum falls back to the normal page.
const char* ShopItemTypeName(ShopItemType type)
{
    switch (type) {
    case ShopItemType::ShopItem_Discount: return "ShopItem_Discount";
    case ShopItemType::ShopItem_Limit: return "ShopItem_Limit";
    case ShopItemType::ShopItem_Star: return "ShopItem_Star";
    case ShopItemType::ShopItem_Normal: return "ShopItem_Normal";
    }
    return "ShopItem_Normal";
}

void FailShopPage::Awake()
{
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* rewards = root.FindChild("Rewards")) {
        const engine::Transform& list = rewards->GetTransform();
        for (std::size_t i = 0; i < list.ChildCount(); ++i) {
            engine::Transform* child = list.GetChild(i);
            // The key is the node's own name, which has to be an item id in decimal: ShowContents
            // looks item 12 up as "12". Every node starts hidden and only those in the pack are
            // shown.
            awardTrans[child->GetGameObject().Name()] = child;
            child->GetGameObject().SetActive(false);
        }
    }
    if (engine::GameObject* add = root.FindChild("addImg")) {
        addImg = &add->GetTransform();
    }
    if (engine::GameObject* buy = root.FindChild("BtnBuy")) {
        btn_buy = buy->GetComponent<engine::Button>();
        if (engine::GameObject* label = buy->FindChild("Txt")) {
            btn_buyText = label->GetComponent<engine::TextGraphic>();
        }
    }
    if (engine::GameObject* clock = root.FindChild("CountDown")) {
        countDown = clock->GetComponent<CountDown>();
    }
}

void FailShopPage::Start() { InitPurchase(); }

// Must run once per page, since each call subscribes the buttons again. When the offer does not
// stand it returns early, leaving the page without contents or tap handlers.
void FailShopPage::InitPurchase()
{
    const ShopItemType kind = Kind();
    const ShopModel* entry = nullptr;
    switch (kind) {
    case ShopItemType::ShopItem_Discount:
        m_Offered = UserData::IsDiscountGiftOpen();
        mShopModel = DiscountGiftOffer::Bundle();
        break;
    // mShopModel stays empty for this kind; rewards, price and end time come from the limited
    // pack's configuration, and Buy allows for that.
    case ShopItemType::ShopItem_Limit: m_Offered = LimitedTimePackManager::Instance().Config().IsShowIcon(); break;
    case ShopItemType::ShopItem_Star:
        entry = CatalogueEntry(1);
        // The time left is not tested here; InitShopItems did that before it gave the pack a page.
        m_Offered = entry != nullptr && UserData::bCanBeBought(entry);
        break;
    case ShopItemType::ShopItem_Normal:
        entry = CatalogueEntry(2);
        m_Offered = entry != nullptr;
        break;
    }
    if (entry != nullptr) {
        // Buy sells from this copy, so the pointer into the catalogue is not kept past this
        // method.
        mShopModel = *entry;
    }
    if (!m_Offered) {
        return;
    }

    const auto buy = [this] { Buy(); };
    if (engine::Button* button = btn_buy.Get()) {
        button->OnClick().Subscribe(buy);
    }
    // If the page's root has a button of its own, a tap on the page buys just as the buy button
    // does.
    if (auto* own = GetGameObject().GetComponent<engine::Button>()) {
        own->OnClick().Subscribe(buy);
    }

    ItemCountMap contents;
    std::string price;
    const LimitedTimePackConfig& limited = LimitedTimePackManager::Instance().Config();
    if (kind == ShopItemType::ShopItem_Limit) {
        // Without rewards in the configuration the map is empty and the page shows no items.
        awardDict = LimitedTimePackManager::Rewards(limited).value_or(ItemCountMap{});
        contents = ItemCountMap(awardDict);
        price = LimitedTimePackManager::PriceLabel(limited);
    } else {
        contents = ToItemMap(mShopModel->GetRewardDict());
        // The discount leaves awardDict empty, because Buy reads that reward list from the bundle
        // itself.
        if (kind != ShopItemType::ShopItem_Discount) {
            awardDict = ItemCountMap(contents);
        }
        price = "US$ " + mShopModel->Price;
    }
    ShowContents(contents);
    if (engine::TextGraphic* label = btn_buyText.Get()) {
        label->SetText(price);
    }

    CountDown* clock = countDown.Get();
    switch (kind) {
    case ShopItemType::ShopItem_Discount:
        if (clock != nullptr) {
            clock->UpdateSecond(UserData::DiscountGiftLoc.EndTime);
        }
        break;
    case ShopItemType::ShopItem_Limit:
        if (clock != nullptr) {
            clock->UpdateSecond(limited.endTime);
        }
        break;
    case ShopItemType::ShopItem_Star: {
        // entry cannot be null here: a star page without one was not offered and has already
        // returned.
        const auto [timed, left] = UserData::GetShopItemExpire(entry);
        if (clock != nullptr) {
            clock->GetGameObject().SetActive(timed);
            if (timed) {
                // The clock takes an end time, but the catalogue gives the seconds left. At time
                // 1000 with 600 left, the clock gets 1600.
                clock->UpdateSecond(engine::Clock::UnixSeconds() + left);
            }
        }
        if (engine::GameObject* discount = GetGameObject().FindChild("ImgDiscount")) {
            entry->InitItemDiscount(discount);
        }
        break;
    }
    case ShopItemType::ShopItem_Normal: break;
    }
    if (kind == ShopItemType::ShopItem_Star || kind == ShopItemType::ShopItem_Normal) {
        if (engine::Transform* plus = addImg.Get()) {
            // The plus joins items, so a pack with a single item hides it.
            plus->GetGameObject().SetActive(contents.size() > 1);
        }
    }
}

void FailShopPage::ShowContents(const ItemCountMap& contents)
{
    for (const auto& [id, count] : contents) {
        const auto it = awardTrans.find(std::to_string(id));
        // An item without a node in the template is passed over here but stays in the purchase, as
        // the reward maps are not changed.
        if (it == awardTrans.end() || !it->second) {
            continue;
        }
        engine::GameObject& node = it->second->GetGameObject();
        node.SetActive(true);
        if (engine::GameObject* label = node.FindChild("Txt")) {
            if (auto* text = label->GetComponent<engine::TextGraphic>()) {
                text->SetText(UserData::GetItemNumTxt(id, count).first);
            }
        }
    }
}

// Returns false for each refusal made here, and otherwise whatever the manager's Buy returns.
bool FailShopPage::Buy()
{
    // A page whose pack sold waits for the carousel's rebuild; a second tap starts nothing.
    if (!m_Offered || (!mShopModel.has_value() && Kind() != ShopItemType::ShopItem_Limit) || m_State->sold) {
        return false;
    }
    const ShopItemType kind = Kind();
    if (kind == ShopItemType::ShopItem_Star || kind == ShopItemType::ShopItem_Normal) {
        AudioManager::Instance().Play("ButtonClick", false);
    }
    // The purchase may finish after the page is destroyed. A weak pointer lets the callbacks
    // notice that without touching the page or keeping its state alive.
    std::weak_ptr<PageState> weak = m_State;
    const auto exists = [weak] {
        const std::shared_ptr<PageState> state = weak.lock();
        return state && state->alive;
    };
    const auto markSold = [weak] {
        if (const std::shared_ptr<PageState> state = weak.lock()) {
            state->sold = true;
        }
    };
    if (kind == ShopItemType::ShopItem_Limit) {
        return LimitedTimePackManager::Instance().Buy(
            [markSold](const ItemCountMap& rewards) {
                // Marked before the delayed list, so taps made during the wait are refused.
                markSold();
                ShowListThenRefresh(rewards, LimitedTimePackManager::kTitle);
            },
            exists);
    }
    // Read again at the tap, because the discount may have been bought since the page was filled.
    if (kind == ShopItemType::ShopItem_Discount && UserData::DiscountGiftLoc.Buy != 0) {
        return false;
    }
    if (kind == ShopItemType::ShopItem_Star && !UserData::bCanBeBought(&*mShopModel)) {
        engine::Log::Info(std::string(kTag) + "the pack is sold out; nothing is bought");
        return false;
    }
    PurchaseManager::Order order;
    order.pack = *mShopModel;
    if (kind == ShopItemType::ShopItem_Discount) {
        // Granting uses its own copy of the bundle and nothing of the page, so the goods do not
        // depend on the page still being there; only the showing step marks it sold.
        order.grantAndMark = [bundle = *mShopModel] { DiscountGiftOffer::GrantAndMark(bundle); };
        order.present = [markSold, bundle = *mShopModel] {
            markSold();
            ShowListThenRefresh(ToItemMap(bundle.GetRewardDict()), DiscountGiftOffer::Title());
        };
    } else {
        order.grantAndMark = [pack = *mShopModel] { PurchaseManager::GrantCataloguePack(pack); };
        order.present = [markSold, rewards = awardDict, title = mShopModel->PackDes] {
            markSold();
            if (!rewards.empty()) {
                ShowListThenRefresh(rewards, title);
            }
        };
    }
    order.screenExists = exists;
    return PurchaseManager::Instance().Buy(std::move(order));
}

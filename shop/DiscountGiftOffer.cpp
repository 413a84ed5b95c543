/*
 * Turns the discount gift's configuration into a store bundle and settles its purchase once it
 * goes through. Bundle builds the entry and GrantAndMark is the shared completion step. The
 * restorer combines the two for an order that comes back with nothing but a product id.
 */
#include "shop/DiscountGiftOffer.h"

#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "home/Enum_MainHome_But.h"
#include "home/I18n.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shop/PurchaseManager.h"

#include <optional>

namespace DiscountGiftOffer {

ShopModel Bundle()
{
    const DiscountGiftData config = ModelManager::DiscountGiftConfig.value_or(DiscountGiftData{});
    ShopModel bundle;
    bundle.Type = 1;
    bundle.Price = config.Price;
    bundle.GoogleItemId = config.GoogleItemId;
    bundle.AppleItemId = config.AppleItemId;
    bundle.RewardType = config.RewardType;
    return bundle;
}

void GrantAndMark(const ShopModel& bundle)
{
    // Contents and mark come before the broadcast, so a listener that checks the offer finds it
    // already bought.
    UserData::AddShopItem(&bundle);
    UserData::DiscountGiftBuy();
    AppMessenger::Instance().Broadcast<Enum_MainHome_But>(static_cast<int>(MessageDefines::MainHome_But_Msg),
                                                          Enum_MainHome_But::Em_ButDiscountGift);
}

void ListenForEarlierPurchases()
{
    PurchaseManager::Instance().SetRestorer(
        "DiscountGift", [](const std::string& productId) -> std::optional<PurchaseManager::Order> {
            const ShopModel bundle = Bundle();
            // An empty configured id counts as no match, and a non-zero Buy turns away an order
            // for a gift already marked.
            if (bundle.GoogleItemId.empty() || bundle.GoogleItemId != productId || UserData::DiscountGiftLoc.Buy != 0) {
                return std::nullopt;
            }
            PurchaseManager::Order order;
            order.pack = bundle;
            order.grantAndMark = [bundle] { GrantAndMark(bundle); };
            return order;
        });
}

std::string Title()
{
    const std::string title = I18n::GetValue(kTitleKey);
    return title.empty() ? std::string(kTitleKey) : title;
}

} // namespace DiscountGiftOffer

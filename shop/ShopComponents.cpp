/*
 * Ties each shop component type to a text key in the engine's component registry, in one pass with
 * no state of its own. Two of the entries also carry a reader that passes their template settings
 * on to AwardItem, and one call hands over to a separate registration function for the offer
 * events.
 */
#include "shop/ShopComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "shop/DiscountGiftPanel.h"
#include "shop/FailShop.h"
#include "shop/FailShopPages.h"
#include "shop/GoldReserveTip.h"
#include "shop/GoldReserveUnlockTip.h"
#include "shop/LimitedTimePackView.h"
#include "shop/PickOneView.h"
#include "shop/PurchaseShop.h"
#include "shop/RemoveAdView.h"
#include "shop/Shop3Components.h"
#include "shop/WatchAdRemoveAdView.h"
#include "shop/WinningStreakViews.h"

void RegisterShopComponents()
{
    // The text is the key that templates refer to, and nothing ties it to the C++ class name.
    // Renaming a class must therefore leave its text as it is, or the templates that use the old
    // key no longer match.
    engine::ComponentRegistry::Register<PurchaseShop>("PurchaseShop");
    engine::ComponentRegistry::Register<RemoveAdView>("RemoveAdView");
    engine::ComponentRegistry::Register<GoldReserveTip>("GoldReserveTip");
    engine::ComponentRegistry::Register<GoldReserveUnlockTip>("GoldReserveUnlockTip");
    RegisterOfferEventComponents();
    engine::ComponentRegistry::Register<TabBarItem>("TabBarItem");
    engine::ComponentRegistry::Register<PickOneView>("PickOneView");
    engine::ComponentRegistry::Register<PickOneButton>("PickOneButton");
    // The second argument reads the item's settings from the template. It forwards to AwardItem's
    // reader, so a PickOneItem takes the same template fields as an AwardItem.
    engine::ComponentRegistry::Register<PickOneItem>(
        "PickOneItem", [](engine::TemplateReader& r, PickOneItem& item) { AwardItem::ReadTemplate(r, item); });
    engine::ComponentRegistry::Register<DiscountGiftPanel>("DiscountGiftPanel");
    engine::ComponentRegistry::Register<DiscountGiftItem>("DiscountGiftItem");
    engine::ComponentRegistry::Register<WinningStreakItem>("WinningStreakItem");
    engine::ComponentRegistry::Register<WinningStreakLevel>("WinningStreakLevel");
    engine::ComponentRegistry::Register<WinningStreakView>("WinningStreakView");
    engine::ComponentRegistry::Register<WinningStreakStatus>("WinningStreakStatus");
    engine::ComponentRegistry::Register<WinningStreakButton>("WinningStreakButton");
    engine::ComponentRegistry::Register<LimitedTimePackView>("LimitedTimePackView");
    engine::ComponentRegistry::Register<LimitedTimePackButton>("LimitedTimePackButton");
    // Uses AwardItem's reader as PickOneItem does, so a change to the fields read there affects
    // both item types.
    engine::ComponentRegistry::Register<LimitedTimePackItem>(
        "LimitedTimePackItem",
        [](engine::TemplateReader& r, LimitedTimePackItem& item) { AwardItem::ReadTemplate(r, item); });
    engine::ComponentRegistry::Register<ShopItem_Discount>("ShopItem_Discount");
    engine::ComponentRegistry::Register<ShopItem_Limit>("ShopItem_Limit");
    engine::ComponentRegistry::Register<ShopItem_Star>("ShopItem_Star");
    engine::ComponentRegistry::Register<ShopItem_Normal>("ShopItem_Normal");
    engine::ComponentRegistry::Register<WatchAdRemoveAdView>("WatchAdRemoveAdView");
}

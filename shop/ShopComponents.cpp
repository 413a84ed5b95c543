#include "shop/ShopComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "shop/GoldReserveTip.h"
#include "shop/GoldReserveUnlockTip.h"
#include "shop/PurchaseShop.h"
#include "shop/RemoveAdView.h"
#include "shop/Shop3Components.h"
#include "shop/WatchAdRemoveAdView.h"

void RegisterShopComponents()
{
    engine::ComponentRegistry::Register<PurchaseShop>("PurchaseShop");
    engine::ComponentRegistry::Register<RemoveAdView>("RemoveAdView");
    engine::ComponentRegistry::Register<GoldReserveTip>("GoldReserveTip");
    engine::ComponentRegistry::Register<GoldReserveUnlockTip>("GoldReserveUnlockTip");
    RegisterOfferEventComponents();
    engine::ComponentRegistry::Register<WatchAdRemoveAdView>("WatchAdRemoveAdView");
}

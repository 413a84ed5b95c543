/*
 * Hands the engine's component registry the panels, list items and buttons of the gift pack,
 * three-box, convert-store, continuous-gift and endless offers. One function makes all the
 * registrations, each tying a C++ type to a string key, so it has to run before one of these keys
 * is looked up.
 */
#include "shop/Shop3Components.h"

#include "shop/ContinuousGiftPanel.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/ConvertStoreBar.h"
#include "shop/ConvertStorePanel.h"
#include "shop/EndlessCellItem.h"
#include "shop/GiftPackPanel.h"
#include "shop/OfferEventButtons.h"
#include "shop/ThreeBoxView.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterOfferEventComponents()
{
    // The compiler does not compare the type with its string. When a class is renamed, the key
    // must stay as the templates spell it, or a lookup by the old name no longer finds the type.
    engine::ComponentRegistry::Register<GiftPackPanel>("GiftPackPanel");
    engine::ComponentRegistry::Register<ThreeBoxView>("ThreeBoxView");
    engine::ComponentRegistry::Register<ThreeBoxItem>("ThreeBoxItem");
    engine::ComponentRegistry::Register<ConvertStorePanel>("ConvertStorePanel");
    engine::ComponentRegistry::Register<ConvertStoreCell>("ConvertStoreCell");
    engine::ComponentRegistry::Register<ConvertStoreBar>("ConvertStoreBar");
    engine::ComponentRegistry::Register<ContinuousGiftPanel>("ContinuousGiftPanel");
    engine::ComponentRegistry::Register<ContinuousRewardBox>("ContinuousRewardBox");
    engine::ComponentRegistry::Register<ContinuousGiftVerticalPanel>("ContinuousGiftVerticalPanel");
    engine::ComponentRegistry::Register<ContinuousGiftVerticalItem>("ContinuousGiftVerticalItem");
    engine::ComponentRegistry::Register<GiftPackButton>("GiftPackButton");
    engine::ComponentRegistry::Register<ThreeBoxButton>("ThreeBoxButton");
    engine::ComponentRegistry::Register<ContinuousGiftButton>("ContinuousGiftButton");
    engine::ComponentRegistry::Register<ContinuousGiftVerticalButton>("ContinuousGiftVerticalButton");
    engine::ComponentRegistry::Register<ConvertStoreButton>("ConvertStoreButton");
    engine::ComponentRegistry::Register<EndlessCellItem>("EndlessCellItem");
    // No include above carries this class's name; its declaration arrives through one of the other
    // headers.
    engine::ComponentRegistry::Register<EndlessMarathonDialog>("EndlessMarathonDialog");
}

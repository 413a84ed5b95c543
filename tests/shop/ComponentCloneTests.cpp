// The shop's components, each built from a template entry that sets every field and then cloned: the
// copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every shop component that a
// shipped template uses has a case; one without template fields only has to clone.

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "rewards/RewardsComponents.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/ConvertStoreBar.h"
#include "shop/DiscountGiftPanel.h"
#include "shop/EndlessCellItem.h"
#include "shop/FailShop.h"
#include "shop/FailShopPages.h"
#include "shop/GoldReserveTip.h"
#include "shop/GoldReserveUnlockTip.h"
#include "shop/LimitedTimePackView.h"
#include "shop/OfferEventButtons.h"
#include "shop/PickOneView.h"
#include "shop/PurchaseShop.h"
#include "shop/RemoveAdView.h"
#include "shop/ShopComponents.h"
#include "shop/ThreeBoxView.h"
#include "shop/WatchAdRemoveAdView.h"
#include "shop/WinningStreakViews.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/shop/support/ShopFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Runs the clone checks for the shop's components on top of the shop game fixture. Both tests read
// the table from Cases(): the first holds it against the types the shipped templates use, so a
// component newly placed in a template fails there until it has a row. The second builds and
// clones the listed types and compares their fields, after restarting the game.
class ShopComponentCloneTest : public shop_test::ShopGameTest {};

// A row with an empty field text still proves that the type can be built from a template entry and
// cloned. FailShop has its row in the shell's table, not in this one.
std::vector<engine_test::CloneCase> Cases()
{
    // The rows that set fields use values that differ from one another: progressStart is 0.1 and
    // 0.4, progressEnd 0.3 and 0.9, so a copy that swapped the two lists, or the ends of one,
    // would not compare equal. These rows also name their type twice in FieldsOf, unlike the rows
    // without fields.
    return {
        {"ContinuousGiftButton", "", FieldsOf<ContinuousGiftButton>()},
        {"ContinuousGiftVerticalButton", "", FieldsOf<ContinuousGiftVerticalButton>()},
        {"ContinuousGiftVerticalItem", "", FieldsOf<ContinuousGiftVerticalItem>()},
        {"ContinuousGiftVerticalPanel", "", FieldsOf<ContinuousGiftVerticalPanel>()},
        {"ConvertStoreBar", "", FieldsOf<ConvertStoreBar>()},
        {"ConvertStoreButton", "", FieldsOf<ConvertStoreButton>()},
        {"DiscountGiftItem", "", FieldsOf<DiscountGiftItem>()},
        {"DiscountGiftPanel", "", FieldsOf<DiscountGiftPanel>()},
        {"EndlessCellItem", "", FieldsOf<EndlessCellItem>()},
        {"EndlessMarathonDialog", "", FieldsOf<EndlessMarathonDialog>()},
        {"GiftPackButton", "", FieldsOf<GiftPackButton>()},
        {"GoldReserveTip", "", FieldsOf<GoldReserveTip>()},
        {"GoldReserveUnlockTip", "", FieldsOf<GoldReserveUnlockTip>()},
        {"LimitedTimePackButton", "", FieldsOf<LimitedTimePackButton>()},
        {"LimitedTimePackItem", "", FieldsOf<LimitedTimePackItem>()},
        {"LimitedTimePackView", "", FieldsOf<LimitedTimePackView>()},
        {"PickOneButton", "", FieldsOf<PickOneButton>()},
        {"PickOneItem", "", FieldsOf<PickOneItem>()},
        {"PickOneView", "", FieldsOf<PickOneView>()},
        {"PurchaseShop", "", FieldsOf<PurchaseShop>()},
        {"RemoveAdView", "", FieldsOf<RemoveAdView>()},
        {"ShopItem_Discount", "", FieldsOf<ShopItem_Discount>()},
        {"ShopItem_Limit", "", FieldsOf<ShopItem_Limit>()},
        {"ShopItem_Normal", "", FieldsOf<ShopItem_Normal>()},
        {"ShopItem_Star", "", FieldsOf<ShopItem_Star>()},
        {"TabBarItem", "", FieldsOf<TabBarItem>()},
        {"ThreeBoxButton", "", FieldsOf<ThreeBoxButton>()},
        {"ThreeBoxItem", "", FieldsOf<ThreeBoxItem>()},
        {"ThreeBoxView", R"("progressStart": [0.1, 0.4], "progressEnd": [0.3, 0.9])",
         FieldsOf<ThreeBoxView, ThreeBoxView>()},
        {"WatchAdRemoveAdView", "", FieldsOf<WatchAdRemoveAdView>()},
        {"WinningStreakButton", "", FieldsOf<WinningStreakButton>()},
        {"WinningStreakItem", "", FieldsOf<WinningStreakItem>()},
        {"WinningStreakLevel", R"("value": 0.5)", FieldsOf<WinningStreakLevel, WinningStreakLevel>()},
        {"WinningStreakStatus", "", FieldsOf<WinningStreakStatus>()},
        {"WinningStreakView", "", FieldsOf<WinningStreakView>()},
    };
}

TEST_F(ShopComponentCloneTest, EveryShopComponentOfTheShippedTemplatesHasACase)
{
    // The shop's registration stands alone in the second callback. Moving it into the first would
    // mix its types with those of the modules that are not under test here.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
            RegisterRewardsComponents();
        },
        [] { RegisterShopComponents(); });
}

TEST_F(ShopComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // The restart has to come before CheckClones, so that the components are built and cloned in
    // the restarted game and not in the one the fixture set up.
    Restart(1'700'000'000'000);
    const std::string targets = R"([{"name": "Content", "rect": {}}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace

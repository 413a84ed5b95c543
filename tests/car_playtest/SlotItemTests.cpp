// A parking slot in a scene: locked slots, the fill it shows, and a car sent away.

#include "tests/car_playtest/support/CarSceneFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

namespace {

using CarSceneTesting::CarScene;

// Drives single slots by hand, without a level: `AddSlot` makes them, and the tests call refresh,
// fill and removal themselves, then read the shown objects and texts.
class SlotItems : public CarScene {};

TEST_F(SlotItems, ASlotLockedAtAHigherLevelShowsItsLevelAndIsNeverOffered)
{
    SlotItem& locked = AddSlot(0);
    SlotItem& open = AddSlot(2.2f);
    SlotItem& hidden = AddSlot(4.4f);
    // The player's level is 5: a slot for level 20 is locked, one for level 3 is open, and the
    // third is switched off in its entry.
    locked.RefreshSlot(5, SlotConfig{0, true, 20});
    open.RefreshSlot(5, SlotConfig{1, true, 3});
    hidden.RefreshSlot(5, SlotConfig{2, false, 0});
    driver.Step(1);
    EXPECT_EQ(locked.levelText->Text(), "LV.20");
    EXPECT_TRUE(locked.lockObj->ActiveSelf());
    EXPECT_TRUE(locked.grid2->ActiveSelf());
    EXPECT_FALSE(locked.grid1->ActiveSelf());
    EXPECT_FALSE(locked.IsSlotAvailable());
    EXPECT_FALSE(open.lockObj->ActiveSelf());
    EXPECT_TRUE(open.grid1->ActiveSelf());
    EXPECT_FALSE(hidden.GetGameObject().ActiveSelf());
    // Index 1: the locked slot before it is skipped, not merely drawn differently.
    EXPECT_EQ(CarRules::FirstFreeSlot({&locked, &open, &hidden}), 1);

    open.RefreshSlot(5, std::nullopt);
    EXPECT_TRUE(open.IsSlotAvailable()) << "without a table entry a slot is open and shown";
}

TEST_F(SlotItems, TheFillShowsAsPercentAndBarAndTheSlotClearsAsItsCarLeaves)
{
    grid->GenerateGridMap(1, 1, -8.0f);
    SlotItem& slot = AddSlot(0);
    BlockItem& car = AddCar(0, 0, BlockColor::Orange);
    // A car on its way to a slot no longer belongs to the board, so its cell is released first.
    node->blocksMap.erase("0_0");
    driver.Step(1);
    slot.AddBlockItem(car);
    EXPECT_TRUE(slot.IsDirty);
    EXPECT_TRUE(slot.IsEmpty) << "claimed while the car flies";
    EXPECT_FALSE(slot.IsSlotEnable());
    EXPECT_EQ(slot.progressImage->GetSprite()->name, "slot_color8");
    // Stands in for the landing, which would end the claimed state.
    slot.IsEmpty = false;
    slot.ShowProgress();
    EXPECT_TRUE(slot.board->ActiveSelf());

    // The amounts add up: 1, 1.5 and 3 of the 3 places. The bar is 54 wide when full, so one third
    // gives 18 and one half 27.
    const struct {
        float add;
        const char* text;
        float bar;
    } rows[] = {{1.0f, "33%", 18.0f}, {0.5f, "50%", 27.0f}, {1.5f, "100%", 54.0f}};
    for (const auto& row : rows) {
        slot.AddProgress(row.add);
        EXPECT_EQ(slot.countText->Text(), row.text);
        EXPECT_FLOAT_EQ(slot.rect->SizeDelta().x, row.bar);
        EXPECT_FLOAT_EQ(slot.rect->SizeDelta().y, 21.0f);
    }
    EXPECT_TRUE(slot.countText->GetGameObject().ActiveSelf());

    int completions = 0;
    // The slot lets go of its car immediately, while the callback waits for the departure clip. A
    // new car can therefore claim the slot during that time.
    slot.BlockRemoveOut([&completions](bool done) { completions += done ? 1 : 0; });
    EXPECT_FALSE(slot.Block) << "cleared at once";
    EXPECT_TRUE(slot.IsSlotEnable()) << "free again while the old car still leaves";
    EXPECT_FALSE(slot.countText->GetGameObject().ActiveSelf());
    EXPECT_EQ(slot.countText->Text(), "0");
    EXPECT_EQ(completions, 0);
    driver.StepSeconds(0.45f);
    EXPECT_EQ(completions, 1) << "at the end of \"TolvaRemove\"";
    // Must be made while the car still exists. The plain reference `car` may not be used once the
    // object is destroyed, whereas this one can be asked.
    const engine::Ref<BlockItem> gone(&car);
    driver.StepSeconds(0.3f);
    EXPECT_FALSE(gone) << "destroyed after its last scale tween";

    // Counts every call regardless of its argument, as only the immediate callback matters here.
    slot.BlockRemoveOut([&completions](bool) { ++completions; });
    EXPECT_EQ(completions, 2) << "without a car: at once";
}

} // namespace

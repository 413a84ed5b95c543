/*
 * Sets screen sizes and safe areas through the driver and checks the layout factors computed from
 * them, then the component that moves a panel out of the top band. Sizes are measured against a
 * design of 720 by 1280 units.
 */
#include "foundation/ui_root/ScreenAdapter.h"
#include "foundation/ui_root/UINotchAdapter.h"

#include "engine/render/Screen.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenAdapter, FactorsOfAPhoneWithoutCutOuts)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(1080, 1920);
    // 720 / 1080 and 1280 / 1920 both give 0.6667. The ratios below are the inverse, 1080 / 720 =
    // 1.5.
    EXPECT_NEAR(ScreenAdapter::WidthFactor(), 0.6667f, 1e-4f);
    EXPECT_NEAR(ScreenAdapter::HeightFactor(), 0.6667f, 1e-4f);
    EXPECT_NEAR(ScreenAdapter::WidthRatio(), 1.5f, 1e-6f);
    EXPECT_NEAR(ScreenAdapter::HeightRatio(), 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(ScreenAdapter::DesignRatio(), 0.5625f);
    EXPECT_NEAR(ScreenAdapter::AspectRatio(), 0.5625f, 1e-6f);
    EXPECT_FLOAT_EQ(ScreenAdapter::SafeAreaOffsetY(), 0.0f);
    EXPECT_FLOAT_EQ(ScreenAdapter::SafeAreaBottom(), 0.0f);
    EXPECT_NEAR(ScreenAdapter::RealHeightWidthScaleFactor(), 1.0f, 1e-5f);
}

TEST(ScreenAdapter, BandsOfANotchedPhone)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(1080, 2400);
    driver.SetSafeArea({0, 0, 1080, 2300});
    // The safe area ends at 2300 of 2400 pixels, and the 100 pixels above it times 0.6667 give
    // 66.67 units.
    EXPECT_NEAR(ScreenAdapter::SafeAreaOffsetY(), 66.67f, 0.01f);
    EXPECT_FLOAT_EQ(ScreenAdapter::SafeAreaBottom(), 0.0f);
    // The screen's 2400 / 1080 = 2.222 divided by the design's 1280 / 720 = 1.778 gives 1.25.
    EXPECT_NEAR(ScreenAdapter::RealHeightWidthScaleFactor(), 1.25f, 1e-5f);
    // Starts 60 pixels up and still ends at 60 + 2240 = 2300. The bottom band becomes 60 * 0.6667
    // = 40 units and the top band stays as it was.
    driver.SetSafeArea({0, 60, 1080, 2240});
    EXPECT_NEAR(ScreenAdapter::SafeAreaBottom(), 40.0f, 1e-4f);
    EXPECT_NEAR(ScreenAdapter::SafeAreaOffsetY(), 66.67f, 0.01f);
}

TEST(UINotchAdapter, PullsThePanelOutOfTheTopBandOnce)
{
    engine::testing::Driver driver;
    RegisterGameComponents();
    driver.SetScreenSize(1080, 2400);
    driver.SetSafeArea({0, 0, 1080, 2300});
    engine::GameObject* panel = engine::Templates::InstantiateJson(
        engine::Json::parse(R"({"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                 "offsetMin": [10, 30], "offsetMax": [-10, -5]},
                                 "components": [{"type": "UINotchAdapter"}]})"),
        nullptr, "test");
    ASSERT_NE(panel, nullptr);
    engine::RectTransform& rect = *engine::RectTransform::Of(*panel);
    driver.Step();
    // The vertical offsets change, the top from -5 to -50 and the bottom from 30 to 0, while the
    // horizontal insets of 10 are kept.
    EXPECT_EQ(rect.OffsetMax(), engine::Vector2(-10, -50));
    EXPECT_EQ(rect.OffsetMin(), engine::Vector2(10, 0));

    // The top band grows from 100 to 400 pixels, yet the panel keeps the offset from its first
    // adjustment.
    driver.SetSafeArea({0, 0, 1080, 2000}); // later changes are not followed
    driver.Step();
    EXPECT_EQ(rect.OffsetMax(), engine::Vector2(-10, -50));
}

} // namespace

/*
 * Builds RewardPreviewData from JSON twice, once without fields and once with both, to pin the
 * defaults and show that template values replace them.
 */
#include "foundation/components/RewardPreviewData.h"

#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

namespace {

TEST(RewardPreviewData, DefaultsAndTemplateFields)
{
    engine::testing::Driver driver;
    RegisterGameComponents();
    engine::GameObject* plain = engine::Templates::InstantiateJson(
        engine::Json::parse(R"({"name": "Preview", "components": [{"type": "RewardPreviewData"}]})"), nullptr, "test");
    ASSERT_NE(plain, nullptr);
    const RewardPreviewData* defaults = plain->GetComponent<RewardPreviewData>();
    EXPECT_FLOAT_EQ(defaults->offsetY, 50.0f);
    EXPECT_EQ(defaults->direction, ShowDirection::Down);

    // The template stores direction as a number, so 1 must keep meaning ShowDirection::Up;
    // renumbering the enum would change what such templates say.
    engine::GameObject* set = engine::Templates::InstantiateJson(
        engine::Json::parse(
            R"({"name": "Preview", "components": [{"type": "RewardPreviewData", "offsetY": 80, "direction": 1}]})"),
        nullptr, "test");
    ASSERT_NE(set, nullptr);
    EXPECT_FLOAT_EQ(set->GetComponent<RewardPreviewData>()->offsetY, 80.0f);
    EXPECT_EQ(set->GetComponent<RewardPreviewData>()->direction, ShowDirection::Up);
}

} // namespace

/*
 * Checks how an item id and an amount become display text, first directly through
 * UserData::GetItemNumTxt and then through a PreviewProps component built from inline JSON. The
 * second test calls SetData repeatedly on one instance, so each call must replace the icon and
 * text left by the call before.
 */
#include "foundation/components/PreviewProps.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/UserData.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemAmountTexts, ByItemKind)
{
    struct Case {
        int32_t id;
        int32_t amount;
        const char* text;
        bool flag;
    };
    // Time items turn seconds into hours and minutes: 3660 is 3600 + 60, hence 1H1m, while 600
    // gives 10m with no hour part. The flag does not follow the format, since 99993 also reads 1H
    // but returns false.
    const Case cases[] = {
        {20111, 3660, "1H1m", true},    {20113, 600, "10m", true},    {22222, 7200, "2H", true},
        {99991, 200, "200", false},     {99993, 3600, "1H", false},   {500001, 1, "2 Cards", true},
        {500002, 1, "3 Cards", true},   {500003, 1, "4 Cards", true}, {500004, 1, "6 Cards", true},
        {500005, 1, "Min.1 New", true}, {10001, 3, "x3", false},      {20114, 5, "x5", false},
    };
    for (const auto& c : cases) {
        const auto [text, flag] = UserData::GetItemNumTxt(c.id, c.amount);
        EXPECT_EQ(text, c.text) << c.id;
        EXPECT_EQ(flag, c.flag) << c.id;
    }
}

TEST(PreviewProps, ShowsTheIconAndTheAmount)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    RegisterGameComponents();
    engine::GameObject* item = engine::Templates::InstantiateJson(engine::Json::parse(R"({
        "name": "PreviewItem", "rect": {},
        "components": [{"type": "PreviewProps", "propsSprite": "ImgIcon", "amoutLabel": "TextNum"}],
        "children": [{"name": "ImgIcon", "rect": {}, "components": [{"type": "Image"}]},
                     {"name": "TextNum", "rect": {}, "components": [{"type": "Label"}]}]})"),
                                                                  nullptr, "test");
    ASSERT_NE(item, nullptr);
    PreviewProps& props = *item->GetComponent<PreviewProps>();
    // The JSON names both children as text, so these references must have been resolved before
    // SetData is used.
    ASSERT_TRUE(props.propsSprite);
    ASSERT_TRUE(props.amoutLabel);

    props.SetData(99991, 200);
    ASSERT_NE(props.propsSprite->GetSprite(), nullptr);
    EXPECT_EQ(props.propsSprite->GetSprite()->name, "icon_gold"); // the large coin icon
    EXPECT_EQ(driver.ReadLabel("PreviewItem/TextNum"), "200");

    props.SetData(20111, 3660);
    // The icon carries 20011, not the item id 20111, so the sprite name cannot be built from the
    // id alone.
    EXPECT_EQ(props.propsSprite->GetSprite()->name, "Items_20011");
    EXPECT_EQ(driver.ReadLabel("PreviewItem/TextNum"), "1H1m");

    props.SetData(10001, 3); // no icon in the atlas
    EXPECT_EQ(props.propsSprite->GetSprite(), nullptr);
    EXPECT_EQ(driver.ReadLabel("PreviewItem/TextNum"), "x3");
}

} // namespace

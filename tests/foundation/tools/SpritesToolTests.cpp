/*
 * Checks the ways a sprite is found: by atlas and name, with or without storing the atlas, by item
 * or head id, and by index in a component's list. A look-up that finds nothing gives null, which
 * most tests compare through a readable placeholder. Stored atlases, the debug flag and the chosen
 * head are shared between tests, so the fixture resets them after each one.
 */
#include "foundation/tools/SpriteRef.h"
#include "foundation/tools/SpritesTool.h"

#include "ads_analytics/GameDebugger.h"
#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "services/UserData.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>

namespace {

using engine::GameObject;

class SpritesToolTest : public foundation_test::ScreenFixture {
protected:
    // These settings are static and outlive the fixture. Without the reset, the tests that expect
    // a stored count of 0 or 1 would depend on the order they run in.
    ~SpritesToolTest() override
    {
        SpritesTool::Clear();
        GameDebugger::SetDebug(false);
        UserData::SetHeadID(0);
    }

    // Turns null into a text, so a miss can be compared and printed like any other name.
    static std::string NameOf(const std::shared_ptr<const engine::Sprite>& sprite)
    {
        return sprite ? sprite->name : "(none)";
    }
};

TEST_F(SpritesToolTest, LooksSpritesUpByAtlasAndName)
{
    EXPECT_EQ(NameOf(SpritesTool::GetSpriteByName("icon_gold", "ImgAtlas")), "icon_gold");
    EXPECT_EQ(NameOf(SpritesTool::GetSpriteByName("no_such_sprite", "ImgAtlas")), "(none)");
    engine::ScopedLogCapture capture;
    EXPECT_EQ(NameOf(SpritesTool::GetSpriteByName("icon_gold", "NoSuchAtlas")), "(none)");
    EXPECT_EQ(SpritesTool::StoredAtlasCount(), 0u); // only the caching path keeps atlases
}

TEST_F(SpritesToolTest, TheCachingPathKeepsAtlasesAndReportsMissingOnesEveryTime)
{
    EXPECT_EQ(NameOf(SpritesTool::GetSpriteByName("Head_3", "ImgAtlas", true)), "Head_3");
    EXPECT_EQ(SpritesTool::StoredAtlasCount(), 1u);

    GameDebugger::SetDebug(true);
    engine::ScopedLogCapture capture;
    // Two calls must give two warnings: a failed load is not remembered, and the stored count
    // stays at 1.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(SpritesTool::GetSpriteByName("x", "NoSuchAtlas", true), nullptr);
    }
    std::size_t warnings = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        if (entry.message == "The SpriteAtlas You Want To Load Is NULL：NoSuchAtlas") {
            EXPECT_EQ(entry.level, engine::LogLevel::Warning);
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 2u);
    EXPECT_EQ(SpritesTool::StoredAtlasCount(), 1u);
    SpritesTool::Clear();
    EXPECT_EQ(SpritesTool::StoredAtlasCount(), 0u);
}

TEST_F(SpritesToolTest, ItemAndHeadSpritesOfTheProfile)
{
    // 99991 changes with the flag, 20111 and 20113 share the pictures of 20011 and 20013, and an
    // unknown id finds none.
    const struct {
        std::int32_t id;
        bool bigGold;
        const char* sprite;
    } cases[] = {
        {99991, true, "icon_gold"},   {99991, false, "Items_99991"}, {20111, true, "Items_20011"},
        {20113, true, "Items_20013"}, {22222, true, "Items_22222"},  {424242, true, "(none)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameOf(UserData::GetItemSprite(c.id, c.bigGold)), c.sprite) << c.id;
    }
    EXPECT_EQ(NameOf(UserData::GetPlayerHeadSprite(7)), "Head_7");
    UserData::SetHeadID(12);
    // -1 stands for the head chosen in the profile, here 12.
    EXPECT_EQ(NameOf(UserData::GetPlayerHeadSprite(-1)), "Head_12");
    EXPECT_EQ(NameOf(UserData::GetPlayerHeadSprite(99)), "(none)");
}

TEST_F(SpritesToolTest, SpriteRefPicksByIndexInsideItsList)
{
    engine::Templates::ClearCache();
    GameObject* object = engine::Instantiate("UIManager/Test/SpriteRef");
    ASSERT_NE(object, nullptr);
    const SpriteRef& sprites = *object->GetComponent<SpriteRef>();
    EXPECT_EQ(sprites.SpriteCount(), 3);
    EXPECT_EQ(NameOf(sprites.GetSprite(0)), "phase_0");
    EXPECT_EQ(NameOf(sprites.GetSprite(2)), "phase_2");
    // The first index past the end and a negative one both give null.
    EXPECT_EQ(sprites.GetSprite(3), nullptr);
    EXPECT_EQ(sprites.GetSprite(-1), nullptr);

    const SpriteRef& empty = GameObject::Create("Empty").AddComponent<SpriteRef>();
    EXPECT_EQ(empty.SpriteCount(), 0);
    EXPECT_EQ(empty.GetSprite(0), nullptr);
}

} // namespace

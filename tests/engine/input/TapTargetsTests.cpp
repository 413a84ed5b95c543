// The tap service: paths with NAME#N steps for repeated names, the paths it writes back, where a tap
// on a UI or scene object goes and what it lands on.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TapTargets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

namespace Tap = engine::TapTargets;

class TapTargetsTest : public ::testing::Test {
protected:
    TapTargetsTest()
    {
        engine::GameObject& eye = engine::GameObject::Create("Eye");
        eye.GetTransform().SetPosition(engine::Vector3(0, 0, -10));
        engine::Camera& camera = eye.AddComponent<engine::Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5);
        camera.SetMainCamera(true);
        // Four boxes of one name in a row, the second inactive: what a column of the game looks like.
        row = &engine::GameObject::Create("Row");
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& box = engine::GameObject::Create("Box", row);
            box.GetTransform().SetPosition(engine::Vector3(-1.8f + 1.2f * static_cast<float>(i), 0, 0));
            box.AddComponent<engine::BoxCollider>();
            boxes.push_back(&box);
        }
        boxes[1]->SetActive(false);
        canvas = engine::Instantiate("Prefab/DemoCanvas");
        driver.Step(1);
    }

    engine::testing::Driver driver{ANT_TEST_FIXTURES_DIR "/testing/fixtures"};
    engine::GameObject* row = nullptr;
    std::vector<engine::GameObject*> boxes;
    engine::GameObject* canvas = nullptr;
};

TEST_F(TapTargetsTest, PathsNameTheNthActiveSiblingOfARepeatedName)
{
    struct Case {
        const char* path;
        int box; // index into boxes, -1 for none
    };
    const Case cases[] = {
        {"Row/Box", 0},     {"Row/Box#1", 0},  {"Row/Box#2", 2},    {"Row/Box#3", 3}, {"/Row/Box#3", 3},
        {"Row/Box#4", -1},  {"Row/Box#0", -1}, {"Row/Box#x", -1},   {"Row/Box#", -1}, {"Row/#2", -1},
        {"Row#1/Box#2", 2}, {"Row#2/Box", -1}, {"Nothing/Box", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        engine::GameObject* expected = c.box < 0 ? nullptr : boxes[static_cast<std::size_t>(c.box)];
        EXPECT_EQ(Tap::FindActive(c.path), expected) << c.path;
    }
    // The first of a name is inactive: its plain path finds nothing active, as GameObject::FindActive.
    boxes[0]->SetActive(false);
    EXPECT_EQ(Tap::FindActive("Row/Box"), nullptr);
    EXPECT_EQ(Tap::FindActive("Row/Box#1"), boxes[2]);
}

TEST_F(TapTargetsTest, TheWrittenPathOfEveryActiveObjectFindsItAgain)
{
    EXPECT_EQ(Tap::TapPathOf(*boxes[0]), "Row/Box");
    EXPECT_EQ(Tap::TapPathOf(*boxes[2]), "Row/Box#2");
    EXPECT_EQ(Tap::TapPathOf(*boxes[3]), "Row/Box#3");
    boxes[0]->SetActive(false);
    EXPECT_EQ(Tap::TapPathOf(*boxes[2]), "Row/Box#1") << "the plain name would find the inactive first box";
    // A second root of the same name.
    engine::GameObject& twin = engine::GameObject::Create("Row");
    engine::GameObject::Create("Box", &twin);
    driver.Step(1);
    std::vector<engine::GameObject*> all;
    for (engine::GameObject* root : driver.App().RootObjects()) {
        std::vector<engine::GameObject*> stack{root};
        while (!stack.empty()) {
            engine::GameObject* object = stack.back();
            stack.pop_back();
            if (object->ActiveInHierarchy()) {
                all.push_back(object);
            }
            for (engine::GameObject* child : object->Children()) {
                stack.push_back(child);
            }
        }
    }
    ASSERT_GT(all.size(), 8u);
    for (const engine::GameObject* object : all) {
        EXPECT_EQ(Tap::FindActive(Tap::TapPathOf(*object)), object) << Tap::TapPathOf(*object);
    }
    EXPECT_EQ(Tap::TapPathOf(*twin.GetChild(0)), "Row#2/Box");
}

TEST_F(TapTargetsTest, ATapAimsAtTheCentreAndSaysWhatItReallyLandsOn)
{
    // Scene objects left to right across the middle of the screen, boxes 0, 2 and 3 hit by the camera.
    const auto left = Tap::ScreenPointOf(*boxes[0]);
    const auto right = Tap::ScreenPointOf(*boxes[3]);
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->x, right->x);
    EXPECT_FLOAT_EQ(left->y, right->y);
    EXPECT_EQ(Tap::ObjectAt(*right), boxes[3]);
    const Tap::TapAim onBox = Tap::Aim(*boxes[2]);
    EXPECT_TRUE(onBox.landed);
    EXPECT_EQ(onBox.hit, boxes[2]);
    EXPECT_FALSE(Tap::MissWarning("Row/Box#2", onBox));
    // The screen rectangle holds the tap point.
    const auto rect = Tap::ScreenRectOf(*boxes[2]);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(rect->Contains(*onBox.point));
    EXPECT_FALSE(Tap::ScreenRectOf(*row)) << "an object without collider or renderer covers nothing";

    // A UI cover over the left half: a scene tap lands on it unless the rule lets it through.
    engine::RectTransform& cover = engine::RectTransform::CreateObject("Cover", canvas->Find("Root"));
    cover.SetSizeDelta(engine::Vector2(360, 1280));
    cover.SetAnchoredPosition(engine::Vector2(-180, 0));
    cover.GetGameObject().AddComponent<engine::Image>();
    driver.Step(1);
    const Tap::TapAim blocked = Tap::Aim(*boxes[0]);
    EXPECT_FALSE(blocked.landed);
    EXPECT_EQ(blocked.hit, &cover.GetGameObject());
    EXPECT_EQ(Tap::MissWarning("Row/Box", blocked), "Tap on \"Row/Box\" landed on \"Canvas/Root/Cover\"");
    EXPECT_TRUE(Tap::Aim(*boxes[0], [](const engine::GameObject& ui) { return ui.Name() == "Cover"; }).landed);
    // A UI object is hit as the event system sees it; the cover itself lands.
    EXPECT_TRUE(Tap::Aim(cover.GetGameObject()).landed);
    const auto coverRect = Tap::ScreenRectOf(cover.GetGameObject());
    ASSERT_TRUE(coverRect);
    EXPECT_FLOAT_EQ(coverRect->width, 360.0f);
    EXPECT_FLOAT_EQ(coverRect->height, 1280.0f);
    // An inactive object never lands; a miss next to every object names nothing.
    boxes[3]->SetActive(false);
    EXPECT_FALSE(Tap::Aim(*boxes[3]).landed);
    EXPECT_EQ(Tap::MissWarning("Row/Box#3", Tap::Aim(*boxes[3])), "Tap on \"Row/Box#3\" landed on nothing");
}

} // namespace

TEST_F(TapTargetsTest, ASceneTapLandsOnA2DColliderAndOnTheNearerOfTwoColliders)
{
    // A flat piece above the row, as the prototype scenes and the pinball build them.
    engine::GameObject& piece = engine::GameObject::Create("Piece");
    piece.GetTransform().SetPosition(engine::Vector3(0, 3, 0));
    piece.AddComponent<engine::CircleCollider2D>();
    driver.Step(1);
    const Tap::TapAim onPiece = Tap::Aim(piece);
    EXPECT_TRUE(onPiece.landed);
    EXPECT_EQ(onPiece.hit, &piece);

    // A 2D collider in front of a box takes the tap; one behind it leaves the tap to the box.
    engine::GameObject& front = engine::GameObject::Create("Front");
    front.GetTransform().SetPosition(engine::Vector3(-1.8f, 0, -2));
    front.AddComponent<engine::CircleCollider2D>();
    driver.Step(1);
    EXPECT_EQ(Tap::Aim(*boxes[0]).hit, &front);
    front.GetTransform().SetPosition(engine::Vector3(-1.8f, 0, 2));
    driver.Step(1);
    EXPECT_EQ(Tap::Aim(*boxes[0]).hit, boxes[0]);
}

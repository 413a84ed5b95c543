/*
 * Checks how a text description becomes a skeleton and how that skeleton's slots, skin, bones and
 * scale change and go back to the setup pose. The fixture parses one description and builds a new
 * skeleton on it for each test, so changes made in one test do not reach the next. The last two
 * tests call the parser directly, for the defaults it fills in and for the input it refuses with a
 * warning and a null result.
 */
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Each bone comes after its parent, as the parser demands, and its position is relative to that
// parent. The slot "glow" has no attachment, and the skins do not mention "default", which exists
// all the same.
constexpr const char* kBag = R"({
  "bounds": {"x": -50, "y": -20, "width": 100, "height": 80},
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10},
            {"name": "Select", "parent": "body", "x": 5, "y": 30}],
  "slots": [{"name": "card", "bone": "body", "attachment": "card", "color": "#FFFFFFFF"},
            {"name": "glow", "bone": "Select", "color": "#FF000080"}],
  "skins": ["1", "2", "3"]
})";

class SkeletonTests : public ::testing::Test {
protected:
    SkeletonTests() : skeleton(SkeletonData::Parse(kBag, "Spine/bag")) {}
    Skeleton skeleton;
};

TEST_F(SkeletonTests, StartsInTheSetupPoseWithTheDefaultSkin)
{
    EXPECT_EQ(skeleton.SkinName(), "default");
    const SkeletonSlot* card = skeleton.FindSlot("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->attachment, "card");
    // The colour text is read as red, green, blue, alpha: the last pair, 80 in hex, is 128, giving
    // an alpha of 128 / 255.
    EXPECT_EQ(skeleton.FindSlot("glow")->color, Color(1, 0, 0, 128.f / 255.f));
    EXPECT_EQ(skeleton.FindSlot("missing"), nullptr);
}

TEST_F(SkeletonTests, SlotsChangeAndTheSetupPoseBringsThemBack)
{
    // Hiding a slot is painting it transparent black; showing is opaque white.
    skeleton.FindSlot("card")->color = Color(0, 0, 0, 0);
    EXPECT_TRUE(skeleton.SetAttachment("card", "j"));
    EXPECT_FALSE(skeleton.SetAttachment("missing", "j"));
    EXPECT_EQ(skeleton.FindSlot("card")->attachment, "j");
    // One reset has to undo both changes, the colour painted over and the attachment swapped.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("card")->attachment, "card");
    EXPECT_EQ(skeleton.FindSlot("card")->color, Color::White());
}

TEST_F(SkeletonTests, SkinsSwitchByNameAndAnUnknownOneIsRefused)
{
    EXPECT_TRUE(skeleton.SetSkin("2"));
    EXPECT_EQ(skeleton.SkinName(), "2");
    // The capture has to exist before the call that warns, or the message would not be recorded.
    ScopedLogCapture capture;
    // A refused name leaves the skin as it was, so "2" stays current rather than falling back to
    // the default.
    EXPECT_FALSE(skeleton.SetSkin("bx11"));
    EXPECT_EQ(skeleton.SkinName(), "2");
    EXPECT_TRUE(capture.Contains("no skin \"bx11\"", LogLevel::Warning));
    EXPECT_TRUE(skeleton.SetSkin(""));
    EXPECT_EQ(skeleton.SkinName(), "default");
}

TEST_F(SkeletonTests, BonesSitWhereTheirParentsPutThemUnderTheSkeletonScale)
{
    const SkeletonBone* select = skeleton.FindBone("Select");
    ASSERT_NE(select, nullptr);
    // The offsets add up along the parents: (0, 0) + (0, 10) + (5, 30) = (5, 40).
    EXPECT_EQ(skeleton.BoneSkeletonPosition(*select), Vector2(5, 40));
    skeleton.SetScale(-2.f, 0.5f);
    // The scale applies to the summed position: 5 * -2 = -10 and 40 * 0.5 = 20.
    EXPECT_EQ(skeleton.BoneSkeletonPosition(*select), Vector2(-10, 20));
    // A negative scale must not give a negative width: x from -50 to 50 becomes 100 to -100,
    // reported as x -100 with width 200. In y, -20 and 80 are halved to -10 and 40.
    EXPECT_EQ(skeleton.Bounds(), Rect(-100, -10, 200, 40));
    // Without the reset on the next line, "Select" would end at (5, 30), so the final (5, 40)
    // proves that the body's offset came back.
    skeleton.FindBone("body")->position = {0, 0};
    skeleton.SetBonesToSetupPose();
    skeleton.SetScale(1.f, 1.f);
    EXPECT_EQ(skeleton.BoneSkeletonPosition(*skeleton.FindBone("Select")), Vector2(5, 40));
}

TEST(SkeletonDataShapeTests, ADescriptionWithoutBonesHasARoot)
{
    const auto data = SkeletonData::Parse(R"({"slots": [{"name": "a"}]})", "Spine/plain");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Bones().size(), 1u);
    EXPECT_EQ(data->Bones()[0].name, "root");
    // A slot refers to its bone by index, and one that names no bone goes on the root at index 0.
    EXPECT_EQ(data->Slots()[0].bone, 0);
}

TEST(SkeletonDataShapeTests, BrokenBonesAndSlotsAreRefusedWithTheirFault)
{
    struct Case {
        const char* text;
        const char* fault;
    };
    // In the first case the parent does exist, but later in the list, and that is enough to refuse
    // it. The last gives the bounds as an array where an object with named fields is needed.
    const std::vector<Case> cases = {
        {R"({"bones": [{"name": "arm", "parent": "body"}, {"name": "body"}]})", "is not a bone listed before it"},
        {R"({"bones": [{"x": 1}]})", "bones[0] has no name"},
        {R"({"slots": [{"name": "a", "bone": "nope"}]})", "slots[0].bone \"nope\" is not a bone"},
        {R"({"slots": [{"name": "a", "color": "bright"}]})", "\"bright\" is not a colour"},
        {R"({"bounds": [1, 2, 3, 4]})", "bounds is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps a warning from an earlier one from satisfying the
        // check.
        ScopedLogCapture capture;
        EXPECT_EQ(SkeletonData::Parse(c.text, "Spine/broken"), nullptr);
        EXPECT_TRUE(capture.Contains(c.fault, LogLevel::Warning));
    }
}

} // namespace
} // namespace engine

// A UI skeleton draws its pose: each slot's attachment as the sprite the shared atlases hold for it, at its
// bone, by the sprite's pivot, in the current skin.

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/render/Frame.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Color;

// The picture is encoded in memory first, then written out whole in one call. It has to end up as
// a real PNG file because the driver is given a directory, not textures.
void WritePng(const fs::path& file, const engine::Texture2D& picture)
{
    const auto png = picture.EncodeToPNG();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Binary mode keeps the PNG's bytes as they are where text mode would translate line ends.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

// The skeleton "Spine/Box": a box on the root and a lid on a bone 12 units up. The shared skeleton atlas
// has the box (red, 8 x 8, centred), the gold skin's box (blue) and a tag (green, 4 x 4, pivot at its
// lower left); the lid's picture is in another atlas, so it is left out.
class SkeletonDrawTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Tests of one process reuse the path in turn, as the destructor clears it.
    SkeletonDrawTest() : root(fs::temp_directory_path() / ("skeleton-draw-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "SpriteAtlas");
        fs::create_directories(root / "Spine");
        // The 20 columns are 0 to 7 red, 8 to 15 blue and 16 to 19 green, matching the x ranges of
        // the three rects in the atlas description below.
        engine::Texture2D sheet(20, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 20; ++x) {
                sheet.SetPixel(x, y, x < 8 ? Color(1, 0, 0, 1) : x < 16 ? Color(0, 0, 1, 1) : Color(0, 1, 0, 1));
            }
        }
        WritePng(root / "SpriteAtlas" / "SkeletonAtlas.png", sheet);
        // A sprite's name starts with the skeleton's, and a skin's picture has the skin's name in
        // between: slot "box" shows Box/box by default and Box/gold/box in skin "gold". The tag
        // has no gold picture, which sets up the fallback case.
        std::ofstream(root / "SpriteAtlas" / "SkeletonAtlas.json")
            << R"({"texture": {"name": "SpriteAtlas/SkeletonAtlas", "width": 20, "height": 8},
                  "sprites": [{"name": "Box/box", "rect": [0, 0, 8, 8]}, {"name": "Box/gold/box", "rect": [8, 0, 8, 8]},
                              {"name": "Box/tag", "rect": [16, 0, 4, 4], "pivot": [0, 0]}]})";
        // The lid is yellow, so it would show in both red and green if it were drawn from this
        // second atlas.
        engine::Texture2D other(4, 4);
        other.Fill(Color(1, 1, 0, 1));
        WritePng(root / "SpriteAtlas" / "Other.png", other);
        std::ofstream(root / "SpriteAtlas" / "Other.json")
            << R"({"texture": {"name": "SpriteAtlas/Other", "width": 4, "height": 4},
                  "sprites": [{"name": "Box/lid", "rect": [0, 0, 4, 4]}]})";
        std::ofstream(root / "Spine" / "Box.json")
            << R"({"bones": [{"name": "root"}, {"name": "top", "parent": "root", "x": 0, "y": 12}],
                  "slots": [{"name": "box", "bone": "root", "attachment": "box"},
                            {"name": "lid", "bone": "top", "attachment": "lid"},
                            {"name": "tag", "bone": "top", "attachment": "tag"}],
                  "skins": ["gold"], "animations": {"idle": {"duration": 1}}})";
        // The driver is given the directory only after the files are written, so whatever it reads
        // there, at once or later, is complete.
        driver = std::make_unique<engine::testing::Driver>(root);
        driver->SetScreenSize(40, 40);
        engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
        canvas.GetGameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& rect = engine::RectTransform::CreateObject("Skeleton", &canvas.GetGameObject());
        // With both anchors at the parent's lower left corner, the anchored position counts from
        // that corner. The root bone therefore sits at screen (20, 14), and the bone "top", 12
        // units higher, at (20, 26).
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({30, 30});
        rect.SetAnchoredPosition({20, 14});
        graphic = &rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    }
    ~SkeletonDrawTest() override
    {
        // The driver goes first, so nothing is still running on the directory when it is deleted.
        driver.reset();
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Runs one frame before rendering, so a skin or attachment set just before the call has been
    // through an update when the picture is taken.
    engine::Frame Draw()
    {
        driver->Step(1);
        return driver->Render();
    }

    fs::path root;
    // Held by pointer because it can only be built once the constructor has written the files, and
    // has to be gone before the destructor removes them.
    std::unique_ptr<engine::testing::Driver> driver;
    engine::SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonDrawTest, SlotsDrawTheirAttachmentsAtTheirBonesInTheCurrentSkin)
{
    graphic->SetDataPath("Spine/Box");
    graphic->Initialize(true);
    ASSERT_TRUE(graphic->IsValid());
    struct Case {
        const char* skin;
        int x, y;
        engine::Color32 expected;
        const char* what;
    };
    // The 8 x 8 box centred on (20, 14) covers x 16 to 23 and y 10 to 17, so (17, 11) is inside it
    // only if the default pivot is the centre. The tag, with its pivot at the bone (20, 26),
    // covers x 20 to 23 and y 26 to 29: (22, 28) is inside, (19, 27) one column to its left, where
    // a centred lid would be.
    const Case cases[] = {
        {"", 20, 14, {255, 0, 0, 255}, "the box, centred on the root"},
        {"", 17, 11, {255, 0, 0, 255}, "inside the box's 8 x 8"},
        {"", 22, 28, {0, 255, 0, 255}, "the tag hangs up and right of its bone (pivot at its lower left)"},
        {"", 19, 27, {0, 0, 0, 0}, "nothing left of the tag's bone: the lid of another sheet is not drawn"},
        {"gold", 20, 14, {0, 0, 255, 255}, "the skin's own box"},
        {"gold", 22, 28, {0, 255, 0, 255}, "a slot without a skin picture keeps the default one"},
    };
    for (const Case& c : cases) {
        // The cases share one graphic, so each sets its skin itself; the empty name goes back to
        // the default skin.
        ASSERT_TRUE(graphic->GetSkeleton()->SetSkin(c.skin));
        const engine::Frame frame = Draw();
        const engine::Color32 seen = frame.At(c.x, c.y);
        // Alpha is not compared, so the all-zero case asserts only that the pixel is black.
        EXPECT_EQ(seen.r, c.expected.r) << c.what;
        EXPECT_EQ(seen.g, c.expected.g) << c.what;
        EXPECT_EQ(seen.b, c.expected.b) << c.what;
    }
    // A hidden attachment draws nothing.
    graphic->GetSkeleton()->SetSkin("");
    // An empty attachment name clears the slot. The same pixel was full red in this skin in the
    // first case, so a red of 0 means the box is gone.
    graphic->GetSkeleton()->SetAttachment("box", "");
    EXPECT_EQ(Draw().At(20, 14).r, 0);
}

TEST_F(SkeletonDrawTest, ASkeletonWithoutADescriptionDrawsNothing)
{
    // The atlas and description are on disk, but no data path was set on the graphic, so it has no
    // pose to draw and no sheet to take a sprite from.
    const engine::Frame frame = Draw();
    EXPECT_EQ(frame.At(20, 14).r, 0);
    EXPECT_EQ(graphic->SheetSprite(), nullptr);
}

} // namespace

// Sprites that templates name without an atlas come from the shared atlases under "SpriteAtlas/", sprite
// resources draw the picture beside them, and both draw their own pixels the right way up.

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Frame.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderCounters.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/raster/PixelOps.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Color32;

void WritePng(const fs::path& file, const engine::Texture2D& picture)
{
    const auto png = picture.EncodeToPNG();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

// Two shared atlases (A before B by name, both holding "Both"), one atlas in a sub-folder (not shared)
// and two sprite resources, one with a picture beside it. Atlas A's 4 x 4 picture is red in its lower
// half (texture rows 0 and 1) and blue in its upper half.
class SharedAtlasTest : public ::testing::Test {
protected:
    SharedAtlasTest() : root(fs::temp_directory_path() / ("shared-atlas-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "SpriteAtlas" / "Areas");
        fs::create_directories(root / "Sprites");
        engine::Texture2D sheet(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                sheet.SetPixel(x, y, y < 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
            }
        }
        WritePng(root / "SpriteAtlas" / "A.png", sheet);
        std::ofstream(root / "SpriteAtlas" / "A.json")
            << R"({"texture": {"name": "SpriteAtlas/A", "width": 4, "height": 4}, "pixelsPerUnit": 100,
                  "sprites": [{"name": "Low", "rect": [0, 0, 4, 2]}, {"name": "High", "rect": [0, 2, 4, 2]},
                              {"name": "Both", "rect": [0, 0, 4, 4]}]})";
        std::ofstream(root / "SpriteAtlas" / "B.json")
            << R"({"texture": {"name": "SpriteAtlas/B", "width": 8, "height": 8},
                  "sprites": [{"name": "Both", "rect": [0, 0, 8, 8]}, {"name": "OnlyB", "rect": [0, 0, 2, 2]}]})";
        std::ofstream(root / "SpriteAtlas" / "Broken.json") << "{not json";
        std::ofstream(root / "SpriteAtlas" / "Areas" / "Garden.json")
            << R"({"texture": {"name": "SpriteAtlas/Areas/Garden", "width": 2, "height": 2},
                  "sprites": [{"name": "Lawn", "rect": [0, 0, 2, 2]}]})";
        engine::Texture2D green(2, 3);
        green.Fill(Color(0, 1, 0, 1));
        WritePng(root / "Sprites" / "Pictured.png", green);
        std::ofstream(root / "Sprites" / "Pictured.json") << R"({"name": "pictured", "rect": [0, 0, 2, 3]})";
        std::ofstream(root / "Sprites" / "Bare.json") << R"({"name": "bare", "rect": [0, 0, 8, 8]})";
        driver = std::make_unique<engine::testing::Driver>(root);
        driver->SetScreenSize(40, 20);
    }
    ~SharedAtlasTest() override
    {
        driver.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    std::unique_ptr<engine::testing::Driver> driver;
};

TEST_F(SharedAtlasTest, NamesResolveThroughTheSharedAtlasesInNameOrder)
{
    struct Case {
        const char* name;
        const char* texture; // empty: not found
        float width;
    };
    const Case cases[] = {
        {"Low", "SpriteAtlas/A", 4},
        {"High", "SpriteAtlas/A", 4},
        {"Both", "SpriteAtlas/A", 4},
        {"OnlyB", "SpriteAtlas/B", 2},
        {"Lawn", "", 0},
        {"Unknown", "", 0},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<const engine::Sprite> found = engine::Sprites::Find(c.name);
        if (std::string(c.texture).empty()) {
            EXPECT_EQ(found, nullptr) << c.name << ": only the atlases directly under SpriteAtlas/ are shared";
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        ASSERT_NE(found->texture, nullptr) << c.name;
        EXPECT_EQ(found->texture->Name(), c.texture) << c.name;
        EXPECT_EQ(found->rect.width, c.width) << c.name;
    }
    // A name no atlas holds still gives a sprite that carries it, without a size.
    const auto named = engine::Sprites::Named("Unknown");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "Unknown");
    EXPECT_EQ(named->rect.width, 0.0f);
    // A registered sprite still comes first.
    auto own = std::make_shared<engine::Sprite>();
    own->name = "Low";
    engine::Sprites::Register(own);
    EXPECT_EQ(engine::Sprites::Find("Low"), own);
    engine::Sprites::Clear();
}

TEST_F(SharedAtlasTest, AtlasesOfAnotherResourcesFolderAreNotReused)
{
    ASSERT_NE(engine::Sprites::Find("OnlyB"), nullptr);
    ASSERT_EQ(engine::SpriteAtlas::Load("SpriteAtlas/B")->SpriteCount(), 2u);
    // A second folder with an atlas of the same path and other sprites.
    const fs::path other = root.string() + "-other";
    fs::create_directories(other / "SpriteAtlas");
    std::ofstream(other / "SpriteAtlas" / "B.json")
        << R"({"texture": {"name": "SpriteAtlas/B", "width": 2, "height": 2},
              "sprites": [{"name": "Elsewhere", "rect": [0, 0, 2, 2]}]})";
    driver.reset();
    driver = std::make_unique<engine::testing::Driver>(other);
    EXPECT_EQ(engine::SpriteAtlas::Load("SpriteAtlas/B")->SpriteCount(), 1u);
    EXPECT_NE(engine::Sprites::Find("Elsewhere"), nullptr);
    EXPECT_EQ(engine::Sprites::Find("OnlyB"), nullptr);
    driver.reset();
    std::error_code ignored;
    fs::remove_all(other, ignored);
}

TEST_F(SharedAtlasTest, SpriteResourcesDrawThePictureBesideThem)
{
    const auto pictured = engine::Sprites::Load("Sprites/Pictured");
    ASSERT_NE(pictured, nullptr);
    ASSERT_NE(pictured->texture, nullptr);
    EXPECT_EQ(pictured->texture->Width(), 2);
    EXPECT_EQ(pictured->texture->Height(), 3);
    EXPECT_FALSE(engine::TextureCache::Get().View(*pictured).Empty());
    const auto bare = engine::Sprites::Load("Sprites/Bare");
    ASSERT_NE(bare, nullptr) << "a description without a picture still loads";
    EXPECT_EQ(bare->texture, nullptr);
    EXPECT_EQ(bare->rect.width, 8.0f);
}

TEST_F(SharedAtlasTest, ImagesDrawTheirAtlasAreaTheRightWayUp)
{
    engine::RectTransform& canvasRect = engine::RectTransform::CreateObject("Canvas");
    canvasRect.GetGameObject().AddComponent<engine::Canvas>();
    struct Case {
        const char* sprite;
        float x;
        Color32 expected;
    };
    const Case cases[] = {
        {"Low", 5, {255, 0, 0, 255}}, {"High", 20, {0, 0, 255, 255}}, {"Sprites/Pictured", 35, {0, 255, 0, 255}}};
    for (const Case& c : cases) {
        engine::RectTransform& rect = engine::RectTransform::CreateObject(c.sprite, &canvasRect.GetGameObject());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({8, 8});
        rect.SetAnchoredPosition({c.x, 10});
        auto& image = rect.GetGameObject().AddComponent<engine::Image>();
        image.SetSprite(std::string(c.sprite).rfind("Sprites/", 0) == 0 ? engine::Sprites::Load(c.sprite)
                                                                        : engine::Sprites::Named(c.sprite));
    }
    driver->Step(1);
    const engine::Frame frame = driver->Render();
    for (const Case& c : cases) {
        const Color32 seen = frame.At(static_cast<int>(c.x), 10);
        EXPECT_EQ(seen.r, c.expected.r) << c.sprite;
        EXPECT_EQ(seen.g, c.expected.g) << c.sprite;
        EXPECT_EQ(seen.b, c.expected.b) << c.sprite;
    }
}

// A canvas template with one image of atlas A's lower (red) half over the left of the screen.
void WriteRedPanel(const fs::path& root)
{
    std::ofstream(root / "RedPanel.json") << R"({"name": "RedPanel", "rect": {},
        "components": [{"type": "Canvas"}],
        "children": [{"name": "Low", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [8, 8],
                                              "anchoredPosition": [5, 10]},
                      "components": [{"type": "Image", "sprite": "Low"}]}]})";
}

struct PrepareAhead {
    explicit PrepareAhead(bool on) { engine::FrameRenderer::SetPrepareAhead(on); }
    ~PrepareAhead() { engine::FrameRenderer::SetPrepareAhead(false); }
    PrepareAhead(const PrepareAhead&) = delete;
    PrepareAhead& operator=(const PrepareAhead&) = delete;
};

// Prepared ahead, a template's pictures are read as it loads: its first frame draws them even when the
// file has gone since. Without, the picture is read by the first frame that draws it.
TEST_F(SharedAtlasTest, PreparedAheadATemplateReadsItsPicturesWhenItLoads)
{
    WriteRedPanel(root);
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "prepared ahead" : "read when drawn");
        engine::TextureCache::Get().Clear();
        WritePng(root / "SpriteAtlas" / "A.png", [] {
            engine::Texture2D sheet(4, 4);
            sheet.Fill(Color(1, 0, 0, 1));
            return sheet;
        }());
        const PrepareAhead prepare(ahead);
        engine::GameObject* panel = engine::Templates::Instantiate("RedPanel");
        ASSERT_NE(panel, nullptr);
        fs::remove(root / "SpriteAtlas" / "A.png");
        driver->Step(1);
        engine::RenderCounters::Reset();
        const engine::Frame frame = driver->Render();
        const Color32 seen = frame.At(5, 10);
        EXPECT_EQ(seen.r == 255 && seen.g == 0 && seen.b == 0, ahead) << int(seen.r) << "," << int(seen.g);
        EXPECT_EQ(engine::RenderCounters::MissingPictures().empty(), ahead);
        engine::Destroy(*panel);
        driver->Step(1);
    }
    engine::TextureCache::Get().Clear();
}

// Reading ahead changes no pixel: the same template draws the same bytes either way, also with a
// picture whose texels are clear, opaque and in between (premultiplied as drawing would).
TEST_F(SharedAtlasTest, PreparedAheadDrawsTheSameBytes)
{
    engine::Texture2D sheet(4, 4);
    const float alphas[] = {0.0f, 1.0f, 0.5f, 0.2f};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            sheet.SetPixel(x, y, Color(0.9f, 0.3f * static_cast<float>(x), 0.6f, alphas[(x + y) % 4]));
        }
    }
    WritePng(root / "SpriteAtlas" / "A.png", sheet);
    WriteRedPanel(root);
    std::vector<std::vector<Color32>> frames;
    for (const bool ahead : {false, true}) {
        engine::TextureCache::Get().Clear();
        const PrepareAhead prepare(ahead);
        engine::GameObject* panel = engine::Templates::Instantiate("RedPanel");
        ASSERT_NE(panel, nullptr);
        driver->Step(1);
        frames.push_back(driver->Render().Pixels());
        engine::Destroy(*panel);
        driver->Step(1);
    }
    EXPECT_EQ(frames[0], frames[1]);
    // The texels the renderer reads are the premultiplied picture, texel by texel.
    const engine::raster::TextureView view =
        engine::TextureCache::Get().View(engine::Sprites::Find("Low")->texture.get());
    ASSERT_EQ(view.width * view.height, 16);
    const std::shared_ptr<engine::Texture2D> picture = engine::TextureCache::Get().Picture("SpriteAtlas/A");
    for (int i = 0; i < 16; ++i) {
        const Color32 c = picture->GetPixels32()[static_cast<std::size_t>(i)];
        EXPECT_EQ(view.pixels[i], engine::raster::Premultiply(engine::raster::PackRgba(c.r, c.g, c.b, c.a))) << i;
    }
    engine::TextureCache::Get().Clear();
}

} // namespace

namespace {

std::vector<std::uint32_t> TexelsOf(const engine::raster::TextureView& view)
{
    return view.Empty() ? std::vector<std::uint32_t>{}
                        : std::vector<std::uint32_t>(view.pixels, view.pixels + view.width * view.height);
}

// Reading ahead hands every atlas under SpriteAtlas/ (sub-folders too) to the workers at once, with the
// bytes read then: drawn after their files have gone, they are the pictures they were. Without, nothing
// was read.
TEST_F(SharedAtlasTest, ReadingAheadTakesEveryAtlasAtOnce)
{
    engine::Texture2D garden(2, 2);
    garden.Fill(Color(0, 0.5f, 0, 0.5f));
    WritePng(root / "SpriteAtlas" / "Areas" / "Garden.png", garden);
    const std::shared_ptr<const engine::Sprite> low = engine::Sprites::Find("Low");
    const std::shared_ptr<const engine::Sprite> lawn =
        engine::SpriteAtlas::Load("SpriteAtlas/Areas/Garden")->GetSprite("Lawn");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(lawn, nullptr);
    engine::TextureCache& cache = engine::TextureCache::Get();
    cache.Clear();
    const std::vector<std::uint32_t> lowTexels = TexelsOf(cache.View(*low));
    const std::vector<std::uint32_t> lawnTexels = TexelsOf(cache.View(*lawn));
    ASSERT_EQ(lowTexels.size(), 16u);
    ASSERT_EQ(lawnTexels.size(), 4u);
    const fs::path kept = root.string() + "-kept";
    fs::create_directories(kept);
    fs::copy(root / "SpriteAtlas", kept, fs::copy_options::recursive);
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "read ahead" : "not read ahead");
        cache.Clear();
        fs::copy(kept, root / "SpriteAtlas", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (ahead) {
            const engine::TextureCache::ReadingAhead reading;
        }
        fs::remove(root / "SpriteAtlas" / "A.png");
        fs::remove(root / "SpriteAtlas" / "Areas" / "Garden.png");
        EXPECT_EQ(TexelsOf(cache.View(*low)), ahead ? lowTexels : std::vector<std::uint32_t>{});
        EXPECT_EQ(TexelsOf(cache.View(*lawn)), ahead ? lawnTexels : std::vector<std::uint32_t>{});
    }
    cache.Clear();
    std::error_code ignored;
    fs::remove_all(kept, ignored);
}

// A picture drawn by name is held once, premultiplied; the readable picture asked for after adds its own
// pixels only, drawing keeps its texels (and the views of them). Asked for first, the readable picture
// is held with its texels, which drawing then uses.
TEST_F(SharedAtlasTest, APictureDrawnByNameIsHeldOnce)
{
    engine::TextureCache& cache = engine::TextureCache::Get();
    cache.Clear();
    const std::shared_ptr<const engine::Sprite> low = engine::Sprites::Find("Low");
    ASSERT_NE(low, nullptr);
    const std::vector<std::uint32_t> drawn = TexelsOf(cache.View(*low));
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_EQ(cache.ResidentBytes(), 16u * 4u);
    const std::shared_ptr<engine::Texture2D> picture = cache.Picture("SpriteAtlas/A");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(cache.ResidentBytes(), 2u * 16u * 4u);
    EXPECT_EQ(TexelsOf(cache.View(*low)), drawn);
    EXPECT_EQ(cache.ResidentBytes(), 2u * 16u * 4u);
    cache.Clear();
    EXPECT_EQ(cache.ResidentBytes(), 0u);
    ASSERT_NE(cache.Picture("SpriteAtlas/A"), nullptr);
    EXPECT_EQ(cache.ResidentBytes(), 2u * 16u * 4u);
    EXPECT_EQ(TexelsOf(cache.View(*low)), drawn);
    EXPECT_EQ(cache.ResidentBytes(), 2u * 16u * 4u);
    cache.Clear();
}

// A broken picture read ahead is reported once, by the thread that draws, and draws as missing.
TEST_F(SharedAtlasTest, ABrokenPictureReadAheadWarnsOnceWhereItIsDrawn)
{
    std::ofstream(root / "SpriteAtlas" / "B.png", std::ios::binary) << "not a png";
    const std::shared_ptr<const engine::Sprite> onlyB = engine::Sprites::Find("OnlyB");
    ASSERT_NE(onlyB, nullptr);
    engine::TextureCache& cache = engine::TextureCache::Get();
    cache.Clear();
    int offThread = 0;
    int warnings = 0;
    const std::uint64_t listener = engine::Log::AddListener(
        [&, main = std::this_thread::get_id()](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Warning && message.find("SpriteAtlas/B") != std::string_view::npos) {
                ++(std::this_thread::get_id() == main ? warnings : offThread);
            }
        });
    {
        const engine::ScopedLogCapture quiet;
        {
            const engine::TextureCache::ReadingAhead reading;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(cache.View(*onlyB).Empty());
        EXPECT_TRUE(cache.View(*onlyB).Empty());
    }
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(offThread, 0);
    cache.Clear();
}

} // namespace

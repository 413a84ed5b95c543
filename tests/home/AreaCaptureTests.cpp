// The stored area pictures through the capture rig of the home scene, on the shipped areas: the first
// request renders and stores a 512 x 512 JPEG, later ones read it; painted parts carry their colours, a
// locked area shows its background only; without the rig nothing is rendered; a broken stored picture is
// rendered again, and a write leaves no half file behind.
#include "home/AreaCapture.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "home/AreasDataManager.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Type = AreaCapture::CaptureType;

// Takes six hex digits without a leading sign, two for each channel, and sets alpha to 255:
// "7FBF4D" gives 127, 191, 77. Text that is too short or not hex makes std::stoi or substr throw,
// which fails the test.
engine::Color32 Parse(const std::string& hex)
{
    const auto byte = [&](int at) { return static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)); };
    return engine::Color32(byte(0), byte(2), byte(4), 255);
}

// Compares channel by channel and ignores alpha. The tolerance is needed because JPEG is lossy:
// with 16, an expected 127 accepts 111 to 143.
bool Near(const engine::Color32& a, const engine::Color32& b, int tolerance = 16)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class AreaCaptureTest : public services_test::ServicesFixture {
protected:
    AreaCaptureTest()
    {
        // The area list is loaded before Init, which chooses the current area from it, and the rig
        // is created last, so each test starts with a rig in the scene.
        RegisterGameComponents();
        ModelManager::LoadDecorateModel();
        AreasDataManager::Instance().Init();
        AreaCapture::CreateRig();
    }

    /// The texture of a stored picture read back from its file.
    static engine::Texture2D Stored(Type type, int id)
    {
        // Decodes the file itself instead of asking GetSprite, which could render a new picture. A
        // missing file gives no bytes and shows up in the expectation on LoadImage; ASSERT cannot
        // be used in a function that returns a value.
        std::ifstream in(AreaCapture::GetFilePaht(type, id, false), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture2D texture(1, 1);
        EXPECT_TRUE(texture.LoadImage(bytes));
        return texture;
    }
    /// The pixel of a thumbnail at a point of its area's background (1500 units, centre origin).
    static engine::Color32 At(const engine::Texture2D& thumbnail, float x, float y)
    {
        // The scale is about 0.341, so (-350, 200) lands on pixel (136, 324). Points have to stay
        // below 750 units, since 750 would already map to 512, one past the last pixel.
        const float f = 512.0f / 1500.0f;
        return engine::Color32(thumbnail.GetPixel(static_cast<int>(256 + x * f), static_cast<int>(256 + y * f)));
    }
    void RemoveRig()
    {
        for (engine::GameObject* root : engine::Application::Instance()->RootObjects()) {
            if (root->Name() == AreaCapture::kRootName) {
                engine::Destroy(*root);
            }
        }
        // One frame passes after the destruction, so the callers go on in a scene without the rig.
        driver->Step(1);
    }
};

TEST_F(AreaCaptureTest, AFirstRequestRendersAndStoresTheThumbnailTheSecondReadsIt)
{
    // Groups and their colour indices are joined with a colon and separated by a hash sign. Fence
    // is left out on purpose, so that its place must show the bare background.
    EncryptSet::SetString("BBDerorate_1", "Ground:0#Flowers:2");
    const fs::path file = AreaCapture::GetFilePaht(Type::Thumbnail, 1, false);
    EXPECT_EQ(file, engine::Application::Instance()->DataDir() / "area" / "s_1.jpg");
    EXPECT_FALSE(fs::exists(file));
    std::shared_ptr<const engine::Sprite> first;
    {
        // The log capture has its own scope so that it sees the messages of the first request
        // only.
        engine::ScopedLogCapture log;
        first = AreaCapture::GetSprite(Type::Thumbnail, 1);
        EXPECT_FALSE(log.Contains("[AreaCapture]")) << "the rig binds its camera and mask, its pictures load";
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect.width, 512.0f);
    EXPECT_EQ(first->pivot, engine::Vector2(0.0f, 0.0f));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(fs::path(file).concat(".tmp")));

    const engine::Texture2D thumbnail = Stored(Type::Thumbnail, 1);
    EXPECT_EQ(thumbnail.Width(), 512);
    EXPECT_EQ(thumbnail.Height(), 512);
    const engine::Color32 background(216, 232, 200, 255);
    EXPECT_TRUE(Near(At(thumbnail, 0, -450), Parse("7FBF4D"))) << "the lawn in its colour 0";
    EXPECT_TRUE(Near(At(thumbnail, -350, 200), Parse("9C27B0"))) << "the tulips in colour 2";
    EXPECT_TRUE(Near(At(thumbnail, 350, 200), Parse("9C27B0"))) << "and the roses of the same group";
    EXPECT_TRUE(Near(At(thumbnail, 0, -150), background)) << "the unpainted fence is left out";
    // The smaller tolerance makes this check easier to meet: the window counts as drawn as soon as
    // one channel differs from the background by more than 4.
    EXPECT_FALSE(Near(At(thumbnail, 0, 500), background, 4)) << "the window is always drawn";

    // The second request reads the file: it works without the rig.
    RemoveRig();
    const std::shared_ptr<const engine::Sprite> second = AreaCapture::GetSprite(Type::Thumbnail, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rect.width, 512.0f);
}

TEST_F(AreaCaptureTest, ALockedAreaShowsItsBackgroundOnlyAndThePreviewIsScreenSized)
{
    // Every group is painted although the area is locked, so a picture that took its parts from
    // the store alone would fail below.
    EncryptSet::SetString("BBDerorate_2", "Water:1#Shore:2#Plants:3");
    ASSERT_EQ(AreasDataManager::Instance().GetSceneStatus(2), ENUM_SCENE_STATUS::EM_SCENE_LOCKED);
    ASSERT_TRUE(AreaCapture::GetSprite(Type::Thumbnail, 2));
    const engine::Texture2D locked = Stored(Type::Thumbnail, 2);
    const engine::Color32 water(190, 220, 236, 255);
    // The first point is where the lily appears further down, once the area is current.
    for (const engine::Vector2 at : {engine::Vector2(0, -300), engine::Vector2(-400, 150), engine::Vector2(400, 150)}) {
        EXPECT_TRUE(Near(At(locked, at.x, at.y), water, 8)) << at.x << "," << at.y;
    }

    AreasDataManager::Instance().SaveCurrentSceneID(2);
    int changed = -1;
    engine::Delegate<void(int)> listener([&changed](int id) { changed = id; });
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::DecorateNumChanged), listener);
    // Capture is called directly because GetSprite would return the stored picture from the time
    // when the area was locked.
    AreaCapture::Capture(Type::Thumbnail, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(Near(At(Stored(Type::Thumbnail, 2), 0, -300), engine::Color32(250, 210, 80, 255)))
        << "the lily's picture of index 1 once the area is open";
    AreaCapture::Capture(Type::Preview, 2);
    const engine::Texture2D preview = Stored(Type::Preview, 2);
    EXPECT_EQ(preview.Width(), engine::Screen::Width());
    EXPECT_EQ(preview.Height(), engine::Screen::Height());
    // The listener writes to a local variable by reference, so it has to be removed before the
    // test ends.
    AppMessenger::Instance().RemoveListener<int>(static_cast<int>(MessageDefines::DecorateNumChanged), listener);
}

TEST_F(AreaCaptureTest, WithoutTheRigOrTheAreaNothingIsRendered)
{
    RemoveRig();
    int changed = 0;
    // One counter serves both halves of the test: neither a missing rig nor an unknown area may
    // announce a change.
    engine::Delegate<void(int)> listener([&changed](int) { ++changed; });
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::DecorateNumChanged), listener);
    EXPECT_FALSE(AreaCapture::GetSprite(Type::Thumbnail, 1));
    AreaCapture::Capture(Type::Preview, 1);
    EXPECT_FALSE(fs::exists(AreaCapture::GetFilePaht(Type::Preview, 1, false)));
    EXPECT_EQ(changed, 0);
    // With the rig back, a failure for area 9 can only come from the area list.
    AreaCapture::CreateRig();
    EXPECT_FALSE(AreaCapture::GetSprite(Type::Thumbnail, 9)) << "not in the area list";
    AreaCapture::Capture(Type::Thumbnail, 9);
    EXPECT_EQ(changed, 0);
    AppMessenger::Instance().RemoveListener<int>(static_cast<int>(MessageDefines::DecorateNumChanged), listener);

    engine::ScopedLogCapture log;
    // Area 1 is in the list but has no stored picture, while area 9 is not in the list at all.
    AreaCapture::DeleteFile(1);
    AreaCapture::DeleteFile(9);
    EXPECT_TRUE(log.Entries().empty()) << "deleting missing pictures is silent";
}

TEST_F(AreaCaptureTest, AStoredPictureThatDoesNotDecodeIsRenderedAgain)
{
    const fs::path file = AreaCapture::GetFilePaht(Type::Thumbnail, 1, false);
    // The file exists but cannot be decoded, so its mere presence must not satisfy GetSprite.
    std::ofstream(file, std::ios::binary) << "\xFF\xD8\xFF half a file";
    engine::ScopedLogCapture log;
    ASSERT_TRUE(AreaCapture::GetSprite(Type::Thumbnail, 1));
    EXPECT_TRUE(log.Contains("does not decode; it is rendered again", engine::LogLevel::Warning));
    EXPECT_EQ(Stored(Type::Thumbnail, 1).Width(), 512);
    // The file name's prefix depends on the type and the flag; a type value of 5, forced in by the
    // cast, gets "o_" instead of an error.
    EXPECT_EQ(AreaCapture::GetFilePaht(Type::Preview, 3, true).filename(), "pe_3.jpg");
    EXPECT_EQ(AreaCapture::GetFilePaht(static_cast<Type>(5), 3, false).filename(), "o_3.jpg");

    AreaCapture::DeleteFile(1);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace

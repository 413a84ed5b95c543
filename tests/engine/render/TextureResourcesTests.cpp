// Textures by resource path apart from sprites, and sprites made over a texture the code holds.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResources.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own small resource folder on disk, with the driver opened on it once the
// files are there. The process id in the folder's name keeps test programs running side by side
// from sharing one.
class TextureResourcesTest : public ::testing::Test {
protected:
    TextureResourcesTest() : root(fs::temp_directory_path() / ("texture-resources-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "Pics");
        engine::Texture2D picture(4, 2);
        picture.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
        picture.SetPixel(3, 1, engine::Color(0, 0, 1, 0.5f));
        const auto png = picture.EncodeToPNG();
        std::ofstream(root / "Pics" / "Key.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        std::ofstream(root / "Pics" / "Broken.png", std::ios::binary) << "not a png";
        std::ofstream(root / "Pics" / "Described.json") << R"({"name": "Described", "rect": [0, 0, 4, 2]})";
        driver = std::make_unique<engine::testing::Driver>(root);
    }
    ~TextureResourcesTest() override
    {
        // The driver goes before the folder it was opened on is removed. The error code overload
        // keeps a failed removal from throwing out of the destructor, which would end the program.
        driver.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    std::unique_ptr<engine::testing::Driver> driver;
};

TEST_F(TextureResourcesTest, PlainTextureIsThePngAtItsPathOrNothing)
{
    const std::shared_ptr<engine::Texture2D> key = engine::Textures::Load("Pics/Key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Width(), 4);
    EXPECT_EQ(key->Height(), 2);
    EXPECT_EQ(key->GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    // Alpha 0.5 falls between the byte steps 127/255 and 128/255, so the value read back is only
    // near it.
    EXPECT_NEAR(key->GetPixel(3, 1).a, 0.5f, 0.01f);
    // Comparing the pointers, not the pixels, shows that the second call hands out the same
    // object.
    EXPECT_EQ(engine::Textures::Load("Pics/Key"), key) << "read once";
    // Absent, not a PNG, described only by JSON, or leading out of the folder: each of these gives
    // null rather than a throw.
    for (const char* path : {"Pics/Missing", "Pics/Broken", "Pics/Described", "../Pics/Key", "", "/tmp/Key"}) {
        EXPECT_EQ(engine::Textures::Load(path), nullptr) << path;
    }
}

TEST_F(TextureResourcesTest, SpriteOverATextureTakesTheWholePictureUnlessGivenAnArea)
{
    const auto texture = std::make_shared<engine::Texture2D>(256, 128, "Baked");
    const std::shared_ptr<engine::Sprite> whole = engine::Sprites::Create(texture);
    EXPECT_EQ(whole->texture, texture);
    EXPECT_EQ(whole->name, "Baked");
    EXPECT_EQ(whole->rect.width, 256.0f);
    EXPECT_EQ(whole->rect.height, 128.0f);
    EXPECT_EQ(whole->pivot, engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(whole->pixelsPerUnit, 100.0f);
    EXPECT_EQ(whole->WorldSize(), engine::Vector2(2.56f, 1.28f));
    EXPECT_EQ(engine::Sprites::Find("Baked"), nullptr) << "not registered";

    // Size follows the area, not the texture: 64 / 32 = 2 and 32 / 32 = 1.
    const auto part = engine::Sprites::Create(texture, engine::Rect(16, 0, 64, 32), engine::Vector2(0, 1), 32.0f);
    EXPECT_EQ(part->rect.x, 16.0f);
    EXPECT_EQ(part->rect.width, 64.0f);
    EXPECT_EQ(part->pivot, engine::Vector2(0, 1));
    EXPECT_EQ(part->WorldSize(), engine::Vector2(2, 1));
    // Zero pixels per unit would make the world size a division by zero, so it falls back to 100.
    EXPECT_EQ(engine::Sprites::Create(texture, {}, engine::Vector2(0.5f, 0.5f), 0.0f)->pixelsPerUnit, 100.0f);
}

} // namespace

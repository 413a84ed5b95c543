/*
 * Turns scenes laid out in world units into pixels that tests can count. With the default 120 x 80
 * screen and a MakeCamera camera there are 8 pixels a unit, and the world origin falls at pixel
 * (60, 40). The constructor registers a white sprite that MakeSquare later finds by name and
 * tints, and Render keeps each frame in a member that TearDown reads. The helpers return
 * references to components that belong to the objects they create, so callers do not own them.
 */
#pragma once
// A small screen for drawing tests, helpers that build cameras, squares and canvases, and a fixture
// that writes the last frame it drew into the test output folder when a test fails, so that a person
// can look at it.

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frame.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace rendertest {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// Blurs what its camera drew with the blur shader, horizontally then vertically (two passes), taps
// texels apart.
class BlurEffect : public engine::Component, public engine::ImageEffect {
public:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override
    {
        // Returning without a blit leaves the destination unwritten, and the camera's picture then
        // passes through unchanged.
        if (!apply) {
            return;
        }
        engine::Material material(engine::Shader::Find("Custom/Blur"));
        auto temporary = engine::RenderTexture::GetTemporary(source.Width(), source.Height());
        // The shader takes its offset as a fraction of the picture, not in texels: 2 texels are
        // 2/120 across and 2/80 up on the default screen.
        material.SetVector("_Offset", {texels / static_cast<float>(source.Width()), 0, 0, 0});
        engine::Graphics::Blit(source, temporary, &material);
        material.SetVector("_Offset", {0, texels / static_cast<float>(source.Height()), 0, 0});
        engine::Graphics::Blit(*temporary, &destination, &material);
        // Released only after the second pass, which still reads from it.
        engine::RenderTexture::ReleaseTemporary(temporary);
    }
    bool apply = true;
    float texels = 2.0f;
};

class RenderScene : public ::testing::Test {
public:
    // googletest creates fixtures without arguments, so both sizes need defaults; a test class
    // that wants another screen derives from this one and passes its own.
    explicit RenderScene(int width = 120, int height = 80) : driver(ANT_RESOURCES_DIR)
    {
        driver.SetScreenSize(width, height);
        auto texture = std::make_shared<engine::Texture2D>(4, 4, "TestWhite");
        // White, so that tinting gives exactly the renderer's colour.
        texture->Fill(Color::White());
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "TestWhite";
        sprite->texture = texture;
        sprite->rect = engine::Rect(0, 0, 4, 4);
        sprite->pixelsPerUnit = 4.0f; // one unit across
        engine::Sprites::Register(sprite);
    }

protected:
    void TearDown() override
    {
        // A test that failed before its first Render has an empty frame, so there is nothing to
        // write.
        if (HasFailure() && last.Width() > 0) {
            const char* dir = std::getenv("ANT_TEST_OUTPUT_DIR");
            const std::filesystem::path folder = dir != nullptr ? std::filesystem::path(dir) : "test-output";
            std::filesystem::create_directories(folder);
            // The suite and test name make the file name, as in
            // "SceneDraw.AnOutlinePassRimsTheMeshInItsColour.png", so a later failure of the same
            // test replaces its picture.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::filesystem::path file =
                folder / (std::string(info->test_suite_name()) + "." + info->name() + ".png");
            if (last.WritePng(file)) {
                std::cerr << "frame written to " << std::filesystem::absolute(file) << "\n";
            }
        }
    }

public:
    /// Draws the frame now.
    const engine::Frame& Render()
    {
        // The returned reference is to this member, so the next Render overwrites what an earlier
        // call returned. Copy the frame to compare two of them.
        last = driver.Render();
        return last;
    }

    /// An orthographic camera at z -10 looking along +z, 10 units tall.
    engine::Camera& MakeCamera(const std::string& name, float depth,
                               engine::CameraClearFlags flags = engine::CameraClearFlags::SolidColor,
                               const Color& background = Color::Black())
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition({0, 0, -10});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetOrthographic(true);
        // This is half the height: 5 gives 10 units over 80 pixels, and the 120-pixel width shows
        // 15 units.
        camera.SetOrthographicSize(5.0f);
        camera.SetDepth(depth);
        camera.SetClearFlags(flags);
        camera.SetBackgroundColor(background);
        return camera;
    }

    /// A square sprite of a colour, size units across, centred at a point.
    engine::SpriteRenderer& MakeSquare(const std::string& name, const Vector3& centre, float size, const Color& color)
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(centre);
        // The test sprite is one unit across, so the scale is the size in units.
        object.GetTransform().SetLocalScale({size, size, 1});
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(engine::Sprites::Find("TestWhite"));
        renderer.SetColor(color);
        return renderer;
    }

    /// A root canvas (overlay without a camera).
    engine::Canvas& MakeCanvas(const std::string& name, engine::Camera* camera = nullptr, int order = 0)
    {
        engine::RectTransform& rect = engine::RectTransform::CreateObject(name);
        auto& canvas = rect.GetGameObject().AddComponent<engine::Canvas>();
        rect.GetGameObject().AddComponent<engine::GraphicRaycaster>();
        if (camera != nullptr) {
            canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
            canvas.SetWorldCamera(camera);
            // With a MakeCamera camera at z -10 this puts the canvas at z -5, in front of sprites
            // drawn at z 0.
            canvas.SetPlaneDistance(5.0f);
        }
        canvas.SetSortingOrder(order);
        return canvas;
    }

    /// An image of a colour; size and centre in the parent's units from its lower left (null size: fill).
    engine::Image& MakeImage(const std::string& name, engine::GameObject& parent, const Color& color,
                             Vector2 centre = {}, Vector2 size = {})
    {
        engine::RectTransform& rect = engine::RectTransform::CreateObject(name, &parent);
        // Only the width decides: zero or less stretches the image over its parent, and the centre
        // is then ignored.
        if (size.x <= 0.0f) {
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({1, 1});
            rect.SetSizeDelta({0, 0});
        } else {
            // With both anchors on the lower left corner the size delta is the size itself, and
            // the position counts from that corner.
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({0, 0});
            rect.SetSizeDelta(size);
            rect.SetAnchoredPosition(centre);
        }
        auto& image = rect.GetGameObject().AddComponent<engine::Image>();
        image.SetColor(color);
        return image;
    }

    static bool Same(const Color32& a, const Color32& b, int tolerance = 0)
    {
        // The channels are widened to int before subtracting, so a difference below zero does not
        // wrap. Alpha counts too, and the tolerance is inclusive.
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }

    engine::testing::Driver driver;
    engine::Frame last;
};

// Opaque on purpose: comparisons include alpha, so a pixel of the same colour with less alpha does
// not match.
inline const Color32 kRed{255, 0, 0, 255};
inline const Color32 kGreen{0, 255, 0, 255};
inline const Color32 kBlue{0, 0, 255, 255};
inline const Color32 kBlack{0, 0, 0, 255};

} // namespace rendertest

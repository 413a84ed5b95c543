#pragma once
// An overlay canvas for the image and text effect tests, and helpers to build sprites and read meshes.

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace effecttest {

class EffectScene : public ::testing::Test {
protected:
    EffectScene() : canvas(engine::RectTransform::CreateObject("Canvas"))
    {
        canvas.GetGameObject().AddComponent<engine::Canvas>();
        canvas.GetGameObject().AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }

    /// An object of the given size at the screen's centre.
    engine::GameObject& Element(const std::string& name, engine::Vector2 size)
    {
        engine::RectTransform& rect = engine::RectTransform::CreateObject(name, &canvas.GetGameObject());
        rect.SetSizeDelta(size);
        return rect.GetGameObject();
    }

    /// A sprite covering a whole texture of the given size, with a border in pixels.
    static std::shared_ptr<engine::Sprite> MakeSprite(int width, int height, engine::Vector4 border = {})
    {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "test_sprite";
        sprite->texture = std::make_shared<engine::Texture2D>(width, height, "test_texture");
        sprite->rect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        sprite->border = border;
        return sprite;
    }

    static engine::VertexHelper MeshOf(engine::Graphic& graphic)
    {
        engine::VertexHelper mesh;
        graphic.GenerateMesh(mesh);
        return mesh;
    }

    /// The largest x (or y) among the mesh's vertices, and the largest u (or v).
    static float MaxPosition(const engine::VertexHelper& mesh, int axis)
    {
        float best = -1e9f;
        for (const engine::UIVertex& v : mesh.Vertices()) {
            best = std::max(best, v.position[axis]);
        }
        return best;
    }
    static float MaxUv(const engine::VertexHelper& mesh, int axis)
    {
        float best = -1e9f;
        for (const engine::UIVertex& v : mesh.Vertices()) {
            best = std::max(best, v.uv0[axis]);
        }
        return best;
    }

    engine::testing::Driver driver;
    engine::RectTransform& canvas;
};

} // namespace effecttest

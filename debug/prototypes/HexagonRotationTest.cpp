/*
 * Builds a hexagon to try HexagonEdgeRotator on and adds mouse control to it. Start places the
 * camera and calls CreateTestHexagon, which leaves the new rotator in currentHexagon. Update turns
 * a click into an edge through EdgeTowards and hands it to that rotator, which does the turning
 * and reads its own keys. The camera distance set in Start and the click depth used in Update
 * belong together and must be changed together.
 */
#include "debug/prototypes/HexagonRotationTest.h"

#include "debug/prototypes/HexagonEdgeRotator.h"
#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"

#include <cmath>

void HexagonRotationTest::ReadTemplate(engine::TemplateReader& reader, HexagonRotationTest& test)
{
    reader("hexagonPrefab", test.hexagonPrefab)("spawnPosition", test.spawnPosition);
}

std::shared_ptr<engine::Texture2D> HexagonRotationTest::CreateHexagonTexture()
{
    constexpr int kSize = 128;
    constexpr float kCentre = 64.0f;
    // Centre 64 plus radius 60 reaches pixel 124 at most, so a clear rim is left inside the 128
    // pixels.
    constexpr float kRadius = 60.0f;
    constexpr float kPi = 3.14159265f;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "HexagonSprite");
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            const float dx = static_cast<float>(i) - kCentre;
            const float dy = static_cast<float>(j) - kCentre;
            bool inside = std::sqrt(dx * dx + dy * dy) <= kRadius;
            if (inside) {
                float angle = std::atan2(dy, dx);
                if (angle < 0.0f) {
                    // atan2 gives angles from minus pi to pi; the shift keeps the sector numbers
                    // from going negative. Minus 90 degrees, for example, becomes 270 and falls in
                    // sector 4.
                    angle += 2.0f * kPi;
                }
                const float sector = std::floor(angle / 1.0471976f);
                const float nx = std::cos(sector * kPi / 3.0f);
                const float ny = std::sin(sector * kPi / 3.0f);
                inside = kRadius * 0.8660254f >= dx * nx + dy * ny;
            }
            texture->SetPixel(i, j, inside ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 0));
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<const engine::Sprite> HexagonRotationTest::CreateHexagonSprite()
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "HexagonSprite";
    sprite->texture = CreateHexagonTexture();
    // The rectangle must match the size used in CreateHexagonTexture. The pivot in its middle
    // corresponds to the centre at pixel 64 there.
    sprite->rect = engine::Rect(0, 0, 128, 128);
    sprite->pivot = engine::Vector2(0.5f, 0.5f);
    return sprite;
}

int HexagonRotationTest::EdgeTowards(const engine::Vector3& hexagonPosition, const engine::Vector3& worldPoint)
{
    engine::Vector3 direction = worldPoint - hexagonPosition;
    direction.z = 0.0f;
    direction = prototypes::Normalise(direction);
    float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    // Halves go to the even neighbour: straight up (1.5) is edge 2.
    return static_cast<int>(std::nearbyint(angle / 60.0f)) % 6;
}

void HexagonRotationTest::Start()
{
    // A camera that is already set is kept. If there is none at all, the hexagon is still made,
    // but clicks have no effect.
    if (!mainCamera) {
        mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    }
    if (mainCamera) {
        mainCamera->GetTransform().SetPosition(engine::Vector3(0, 0, -10));
        mainCamera->SetOrthographic(true);
        mainCamera->SetOrthographicSize(8.0f);
    }
    CreateTestHexagon();
}

void HexagonRotationTest::CreateTestHexagon()
{
    engine::GameObject* hexagon = nullptr;
    if (!hexagonPrefab.empty()) {
        hexagon = engine::Instantiate(hexagonPrefab, spawnPosition, engine::Quaternion::Identity());
    }
    // Reached without a template path and also when instantiating gave nothing, so there is a
    // hexagon to work with either way.
    if (hexagon == nullptr) {
        hexagon = &engine::GameObject::Create(kHexagonName);
        hexagon->GetTransform().SetPosition(spawnPosition);
        auto& renderer = hexagon->AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(CreateHexagonSprite());
        renderer.SetColor(engine::Color(0, 0, 1, 1));
        std::vector<engine::Vector2> points;
        for (int k = 0; k < 6; ++k) {
            // The corners lie on a circle of radius 1, 60 degrees apart: the first is (1, 0), the
            // second about (0.5, 0.87).
            const float angle = static_cast<float>(60 * k) * prototypes::kDegToRad;
            points.emplace_back(std::cos(angle), std::sin(angle));
        }
        hexagon->AddComponent<engine::PolygonCollider2D>().SetPoints(std::move(points));
    }
    currentHexagon = engine::Ref<HexagonEdgeRotator>(&hexagon->AddComponent<HexagonEdgeRotator>());
}

void HexagonRotationTest::Update()
{
    if (!currentHexagon) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) {
        engine::Application::Instance()->Destroy(currentHexagon->GetGameObject());
        currentHexagon = {};
        CreateTestHexagon();
        return;
    }
    if (engine::Input::GetMouseButtonDown(0) && mainCamera) {
        const engine::Vector3 mouse = engine::Input::MousePosition();
        // With the camera at z -10, a depth of 10 puts the point on the plane z = 0.
        const engine::Vector3 world = mainCamera->ScreenToWorldPoint(engine::Vector3(mouse.x, mouse.y, 10.0f));
        const int edge = EdgeTowards(currentHexagon->GetTransform().Position(), world);
        if (!currentHexagon->isRotating) {
            // currentEdge has to be set along with the start, since the rotator derives its next
            // edge from it when the flip ends.
            currentHexagon->currentEdge = edge;
            currentHexagon->StartRotateAroundEdge(edge);
        }
    }
}

std::vector<std::string> HexagonRotationTest::PanelLines() const
{
    return {"六边形旋转测试",  "T - 重新创建六边形", "鼠标左键 - 点击选择边",      "1-6 - 直接选择边",
            "空格 - 自动旋转", "R - 重置位置",       "旋转180度后自动切换到对应边"};
}

void HexagonRotationTest::LateUpdate()
{
    if (currentHexagon) {
        prototypes::Panel(10, 300, 350, 200, PanelLines());
    }
}

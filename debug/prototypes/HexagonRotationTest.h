#pragma once
// HexagonRotationTest: sets a test scene up (the main camera looking at the origin, a generated
// hexagon with a HexagonEdgeRotator) and flips the hexagon about the edge a click points at.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

class HexagonEdgeRotator;

namespace engine {
class Camera;
class TemplateReader;
class Texture2D;
struct Sprite;
} // namespace engine

/// The hexagon test scene's script.
class HexagonRotationTest : public engine::Component {
public:
    /// Name of the generated hexagon's object.
    static constexpr const char* kHexagonName = "TestHexagon";

    /// Template path of the hexagon to use instead of the generated one (empty: generated).
    std::string hexagonPrefab;
    engine::Vector3 spawnPosition;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<HexagonEdgeRotator> currentHexagon;

    /// The generated hexagon's picture: 128 x 128, opaque white inside, clear outside.
    static std::shared_ptr<engine::Texture2D> CreateHexagonTexture();
    static std::shared_ptr<const engine::Sprite> CreateHexagonSprite();
    /// The edge a point in the hexagon's plane picks, seen from the hexagon's position.
    static int EdgeTowards(const engine::Vector3& hexagonPosition, const engine::Vector3& worldPoint);
    /// The test hexagon, made anew.
    void CreateTestHexagon();

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, HexagonRotationTest& test);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

#pragma once
// HexagonEdgeRotator: flips a hexagon half a turn about one of its edges in the fixed step; the current
// edge then becomes the opposite one. Digit keys 1 to 6 pick the edge, Space auto-rotation, R a reset.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// The edge flip of a hexagon.
class HexagonEdgeRotator : public engine::Component {
public:
    float sideLength = 1.0f;
    float rotationSpeed = 90.0f;
    bool autoRotate = false;
    int currentEdge = 0;
    bool showEdges = true;
    bool showRotationCenter = true;
    bool isRotating = false;
    float currentRotationAngle = 0.0f;
    engine::Vector3 rotationCenter;
    engine::Vector3 rotationAxis;
    std::vector<engine::Vector3> edgeCenters;
    std::vector<engine::Vector3> edgeDirections;
    std::vector<int> oppositeEdges = {3, 4, 5, 0, 1, 2};

    /// Starts a flip about the edge unless one runs or the index is outside 0..5.
    void StartRotateAroundEdge(int edgeIndex);
    engine::Vector3 GetEdgeCenter(int edgeIndex) const;
    engine::Vector3 GetEdgeDirection(int edgeIndex) const;
    /// The edge facing it, or the index itself outside the list.
    int GetOppositeEdge(int edgeIndex) const;
    void ResetPosition();

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, HexagonEdgeRotator& rotator);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void FinishFlip();
};

#pragma once
// Object3DEdgeRotator: turns a box a whole turn about one of its twelve edges in the fixed step; digit
// keys and a click pick the edge, Space auto-rotation (which walks the edges in order).

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// The edge turn of a box.
class Object3DEdgeRotator : public engine::Component {
public:
    float rotationSpeed = 90.0f;
    bool autoRotate = false;
    int targetEdge = 0;
    engine::Vector3 objectSize = engine::Vector3(1, 1, 1);
    bool showEdges = true;
    bool showRotationCenter = true;
    bool isRotating = false;
    float currentRotationAngle = 0.0f;
    engine::Vector3 rotationCenter;
    engine::Vector3 rotationAxis;
    std::vector<engine::Vector3> edgeCenters;
    std::vector<engine::Vector3> edgeDirections;

    /// Computes the twelve edges from the size.
    void CalculateEdges();
    /// Starts a turn unless one runs or the index is outside the edges.
    void StartRotateAroundEdge(int edgeIndex);
    engine::Vector3 GetEdgeCenter(int edgeIndex) const;
    engine::Vector3 GetEdgeDirection(int edgeIndex) const;
    /// The edge whose local centre is nearest a world point (the first on a tie).
    int NearestEdge(const engine::Vector3& worldPoint) const;

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, Object3DEdgeRotator& rotator);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

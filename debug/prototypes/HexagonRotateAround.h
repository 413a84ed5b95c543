#pragma once
// HexagonRotateAround: the hexagon's edge flip with a choice of two rotation methods (the engine's
// rotate-about-a-point or the explicit formula); after a flip with auto-rotation the next edge follows.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// The edge flip with a switchable method.
class HexagonRotateAround : public engine::Component {
public:
    float sideLength = 1.0f;
    float rotationSpeed = 90.0f;
    bool autoRotate = false;
    int currentEdge = 0;
    bool useRotateAround = true;
    engine::Vector3 rotationAxis = engine::Vector3(0, 0, 1);
    bool showEdges = true;
    bool showRotationCenter = true;
    bool isRotating = false;
    float currentRotationAngle = 0.0f;
    engine::Vector3 rotationCenter;
    std::vector<engine::Vector3> edgeCenters;
    std::vector<engine::Vector3> edgeDirections;

    /// Starts a flip about the edge unless one runs or the index is outside 0..5.
    void StartRotateAroundEdge(int edgeIndex);
    engine::Vector3 GetEdgeCenter(int edgeIndex) const;
    engine::Vector3 GetEdgeDirection(int edgeIndex) const;
    void ResetPosition();
    /// One immediate rotation about a point (the two names do the same) or about the object itself.
    void SimpleRotateAround(const engine::Vector3& center, const engine::Vector3& axis, float angle);
    void RotateAroundPoint(const engine::Vector3& point, const engine::Vector3& axis, float angle);
    void RotateAroundSelf(const engine::Vector3& axis, float angle);

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, HexagonRotateAround& rotator);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

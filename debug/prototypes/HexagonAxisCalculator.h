#pragma once
// HexagonAxisCalculator: the six edges of a regular hexagon in its object's plane, computed when the
// object starts, and queries about them in world space; lists the edge axes on screen.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// One hexagon edge in world space.
struct HexagonEdgeInfo {
    int index = 0;
    engine::Vector3 center;
    engine::Vector3 axis;
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    float length = 0.0f;

    std::string ToString() const;
};

/// The hexagon's edges.
class HexagonAxisCalculator : public engine::Component {
public:
    float sideLength = 1.0f;
    bool showAxes = true;
    float axisLength = 2.0f;
    std::array<engine::Color, 6> axisColors = {
        engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1),
        engine::Color(0, 0, 1, 1), engine::Color(1, 0.92156863f, 0.015686275f, 1),
        engine::Color(0, 1, 1, 1), engine::Color(1, 0, 1, 1)};
    std::vector<engine::Vector3> edgeCenters;
    std::vector<engine::Vector3> edgeAxes;
    std::vector<engine::Vector3> edgeStartPoints;
    std::vector<engine::Vector3> edgeEndPoints;

    /// Computes the edges (the lists cleared first).
    void CalculateEdges();
    /// World axis, centre, start or end of an edge; the zero vector outside the list (negatives too).
    engine::Vector3 GetEdgeAxis(int edgeIndex) const;
    engine::Vector3 GetEdgeCenter(int edgeIndex) const;
    engine::Vector3 GetEdgeStartPoint(int edgeIndex) const;
    engine::Vector3 GetEdgeEndPoint(int edgeIndex) const;
    std::vector<engine::Vector3> GetAllEdgeAxes() const;
    std::vector<engine::Vector3> GetAllEdgeCenters() const;
    /// The edge's world description, or nothing outside 0..5.
    std::optional<HexagonEdgeInfo> GetEdgeInfo(int edgeIndex) const;
    std::vector<HexagonEdgeInfo> GetAllEdgeInfo() const;

    /// The panel's lines.
    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, HexagonAxisCalculator& calculator);

protected:
    void Start() override;
    void LateUpdate() override;
};

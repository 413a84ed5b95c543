#pragma once
// HexagonAxisExample: browses the edges of a HexagonAxisCalculator with keys and the scroll wheel, logs
// their data and shows the angles between the selected edge's axis and the others.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

class HexagonAxisCalculator;

namespace engine {
class TemplateReader;
}

/// The edge browser.
class HexagonAxisExample : public engine::Component {
public:
    engine::Ref<HexagonAxisCalculator> axisCalculator;
    bool showAxisInfo = true;
    int selectedEdge = 0;

    engine::Vector3 GetWorldAxis(int edgeIndex) const;
    engine::Vector3 GetWorldCenter(int edgeIndex) const;
    engine::Vector3 GetWorldStartPoint(int edgeIndex) const;
    engine::Vector3 GetWorldEndPoint(int edgeIndex) const;
    std::vector<engine::Vector3> GetAllWorldAxes() const;
    std::vector<engine::Vector3> GetAllWorldCenters() const;
    /// Degrees between two edges' world axes; 0 when either is the zero vector.
    float GetAngleBetweenAxes(int edge1, int edge2) const;
    bool AreAxesParallel(int edge1, int edge2) const;
    bool AreAxesPerpendicular(int edge1, int edge2) const;

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, HexagonAxisExample& example);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void LogSelected() const;
    void LogAll() const;
};

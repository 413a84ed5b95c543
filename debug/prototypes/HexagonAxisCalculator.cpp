/*
 * Holds a hexagon's edges as four parallel lists in the object's local space, indexed by edge, and
 * converts them to world space on each query. Start fills the lists through CalculateEdges, and
 * until then they are empty. Moving or turning the object needs no recalculation, but a new
 * sideLength reaches the lists only when CalculateEdges runs again. The panel and the drawn axes
 * go through the same queries as outside callers.
 */
#include "debug/prototypes/HexagonAxisCalculator.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/debug/DebugDraw.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

std::string HexagonEdgeInfo::ToString() const
{
    return engine::Format("边{0}: 中心({1:F2}, {2:F2}, {3:F2}), 轴({4:F2}, {5:F2}, {6:F2})", index, center.x, center.y,
                          center.z, axis.x, axis.y, axis.z);
}

void HexagonAxisCalculator::ReadTemplate(engine::TemplateReader& reader, HexagonAxisCalculator& calculator)
{
    reader("sideLength", calculator.sideLength)("showAxes", calculator.showAxes)("axisLength", calculator.axisLength);
}

void HexagonAxisCalculator::Start() { CalculateEdges(); }

void HexagonAxisCalculator::CalculateEdges()
{
    // The loop below appends, so without clearing, a second call would leave the old points at
    // indices 0 to 5.
    edgeStartPoints.clear();
    edgeEndPoints.clear();
    prototypes::HexEdges(sideLength, edgeCenters, edgeAxes);
    // Edge i runs from corner i to corner i + 1, so edge 5 asks HexCorner for corner 6, one past
    // the last index.
    for (int i = 0; i < 6; ++i) {
        edgeStartPoints.push_back(prototypes::HexCorner(sideLength, i));
        edgeEndPoints.push_back(prototypes::HexCorner(sideLength, i + 1));
    }
}

namespace {

// With an empty list no index passes, which is how the queries come to return zero vectors before
// the edges are calculated.
bool InList(int index, const std::vector<engine::Vector3>& list)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

} // namespace

engine::Vector3 HexagonAxisCalculator::GetEdgeAxis(int edgeIndex) const
{
    // An axis is a direction, so it takes TransformDirection; the centre and end points are
    // positions and take TransformPoint.
    return InList(edgeIndex, edgeAxes) ? GetTransform().TransformDirection(edgeAxes[edgeIndex])
                                       : engine::Vector3::Zero();
}

engine::Vector3 HexagonAxisCalculator::GetEdgeCenter(int edgeIndex) const
{
    return InList(edgeIndex, edgeCenters) ? GetTransform().TransformPoint(edgeCenters[edgeIndex])
                                          : engine::Vector3::Zero();
}

engine::Vector3 HexagonAxisCalculator::GetEdgeStartPoint(int edgeIndex) const
{
    return InList(edgeIndex, edgeStartPoints) ? GetTransform().TransformPoint(edgeStartPoints[edgeIndex])
                                              : engine::Vector3::Zero();
}

engine::Vector3 HexagonAxisCalculator::GetEdgeEndPoint(int edgeIndex) const
{
    return InList(edgeIndex, edgeEndPoints) ? GetTransform().TransformPoint(edgeEndPoints[edgeIndex])
                                            : engine::Vector3::Zero();
}

std::vector<engine::Vector3> HexagonAxisCalculator::GetAllEdgeAxes() const
{
    std::vector<engine::Vector3> axes;
    for (int i = 0; i < static_cast<int>(edgeAxes.size()); ++i) {
        axes.push_back(GetEdgeAxis(i));
    }
    return axes;
}

std::vector<engine::Vector3> HexagonAxisCalculator::GetAllEdgeCenters() const
{
    std::vector<engine::Vector3> centres;
    for (int i = 0; i < static_cast<int>(edgeCenters.size()); ++i) {
        centres.push_back(GetEdgeCenter(i));
    }
    return centres;
}

// Gives nothing when the centre is missing, so a caller can tell an absent edge from one whose
// centre is at the origin.
std::optional<HexagonEdgeInfo> HexagonAxisCalculator::GetEdgeInfo(int edgeIndex) const
{
    if (edgeIndex < 0 || edgeIndex >= 6 || !InList(edgeIndex, edgeCenters)) {
        return std::nullopt;
    }
    HexagonEdgeInfo info;
    info.index = edgeIndex;
    info.center = GetEdgeCenter(edgeIndex);
    info.axis = GetEdgeAxis(edgeIndex);
    info.startPoint = GetEdgeStartPoint(edgeIndex);
    info.endPoint = GetEdgeEndPoint(edgeIndex);
    info.length = sideLength;
    return info;
}

std::vector<HexagonEdgeInfo> HexagonAxisCalculator::GetAllEdgeInfo() const
{
    std::vector<HexagonEdgeInfo> infos;
    for (int i = 0; i < 6; ++i) {
        // Absent edges are dropped, so the result is empty before calculation rather than six
        // blank entries.
        if (auto info = GetEdgeInfo(i)) {
            infos.push_back(*info);
        }
    }
    return infos;
}

std::vector<std::string> HexagonAxisCalculator::PanelLines() const
{
    std::vector<std::string> lines = {"六边形轴信息"};
    for (int i = 0; i < static_cast<int>(edgeAxes.size()); ++i) {
        const engine::Vector3 axis = GetEdgeAxis(i);
        lines.push_back(engine::Format("边{0}: 轴({1:F2}, {2:F2}, {3:F2})", i, axis.x, axis.y, axis.z));
    }
    return lines;
}

void HexagonAxisCalculator::LateUpdate()
{
    // Drawn before the showAxes test, so that flag hides only the lines in the scene, not the
    // panel.
    prototypes::Panel(10, 10, 300, 200, PanelLines());
    if (!showAxes) {
        return;
    }
    for (int i = 0; i < static_cast<int>(edgeAxes.size()); ++i) {
        const engine::Vector3 centre = GetEdgeCenter(i);
        const engine::Vector3 axis = GetEdgeAxis(i);
        // The modulo keeps the colour index in range if there are ever more axes than colours.
        const engine::Color colour = axisColors[static_cast<std::size_t>(i) % axisColors.size()];
        // axisLength is the whole length, centred on the edge: 2.0 reaches 1.0 to either side.
        const engine::Vector3 tip = centre + axis * (axisLength / 2.0f);
        engine::DebugDraw::DrawLine(centre - axis * (axisLength / 2.0f), tip, colour);
        // Two strokes form the arrowhead, each going back 0.2 along the axis and 0.1 sideways. For
        // axis (1, 0, 0) the cross products are (0, -1, 0) and (0, 0, 1), so the strokes end at
        // the tip plus (-0.2, -0.1, 0) and the tip plus (-0.2, 0, 0.1). An axis parallel to Z or Y
        // hands Normalise a zero vector.
        for (const engine::Vector3& other : {engine::Vector3(0, 0, 1), engine::Vector3(0, 1, 0)}) {
            const engine::Vector3 n = prototypes::Normalise(engine::Vector3::Cross(axis, other));
            engine::DebugDraw::DrawLine(tip, tip - axis * 0.2f + n * 0.1f, colour);
        }
    }
}

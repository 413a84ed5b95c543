/*
 * Turns key and wheel input into a selected edge index and reports on that edge through the log
 * and a panel. Start settles which calculator to use, and the world queries forward to it, falling
 * back to zero vectors or empty lists without one. The angle functions build on those queries, so
 * they work from the object's current orientation. selectedEdge is zero-based and is shared by
 * Update, which changes it, and by the log and panel code, which read it.
 */
#include "debug/prototypes/HexagonAxisExample.h"

#include "debug/prototypes/HexagonAxisCalculator.h"
#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cmath>

void HexagonAxisExample::ReadTemplate(engine::TemplateReader& reader, HexagonAxisExample& example)
{
    reader("showAxisInfo", example.showAxisInfo)("selectedEdge", example.selectedEdge);
}

// A reference that is already set wins, then a calculator on the same object, and only then is a
// new one added. An added calculator answers with zero vectors until its own edges have been
// calculated.
void HexagonAxisExample::Start()
{
    if (!axisCalculator) {
        HexagonAxisCalculator* own = GetGameObject().GetComponent<HexagonAxisCalculator>();
        if (own == nullptr) {
            own = &GetGameObject().AddComponent<HexagonAxisCalculator>();
        }
        axisCalculator = engine::Ref<HexagonAxisCalculator>(own);
    }
}

// A missing calculator gives the same zero vector as a bad edge index, so callers need no null
// check but cannot tell the two cases apart. The three queries below follow the same rule.
engine::Vector3 HexagonAxisExample::GetWorldAxis(int edgeIndex) const
{
    return axisCalculator ? axisCalculator->GetEdgeAxis(edgeIndex) : engine::Vector3::Zero();
}

engine::Vector3 HexagonAxisExample::GetWorldCenter(int edgeIndex) const
{
    return axisCalculator ? axisCalculator->GetEdgeCenter(edgeIndex) : engine::Vector3::Zero();
}

engine::Vector3 HexagonAxisExample::GetWorldStartPoint(int edgeIndex) const
{
    return axisCalculator ? axisCalculator->GetEdgeStartPoint(edgeIndex) : engine::Vector3::Zero();
}

engine::Vector3 HexagonAxisExample::GetWorldEndPoint(int edgeIndex) const
{
    return axisCalculator ? axisCalculator->GetEdgeEndPoint(edgeIndex) : engine::Vector3::Zero();
}

std::vector<engine::Vector3> HexagonAxisExample::GetAllWorldAxes() const
{
    return axisCalculator ? axisCalculator->GetAllEdgeAxes() : std::vector<engine::Vector3>{};
}

std::vector<engine::Vector3> HexagonAxisExample::GetAllWorldCenters() const
{
    return axisCalculator ? axisCalculator->GetAllEdgeCenters() : std::vector<engine::Vector3>{};
}

// Takes the arc cosine of the dot product over the product of the lengths, so the axes need not be
// unit vectors. Axes (1, 0, 0) and (0, 2, 0) give 0 / 2, hence 90 degrees. The result lies between
// 0 and 180 and carries no turning direction.
float HexagonAxisExample::GetAngleBetweenAxes(int edge1, int edge2) const
{
    const engine::Vector3 a = GetWorldAxis(edge1);
    const engine::Vector3 b = GetWorldAxis(edge2);
    // Compares squared lengths, so an axis shorter than about 0.00001 counts as having no
    // direction.
    if (a.SqrMagnitude() < 9.9999994e-11f || b.SqrMagnitude() < 9.9999994e-11f) {
        return 0.0f;
    }
    const float lengths = a.Magnitude() * b.Magnitude();
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN, hence the
    // clamp. The factor converts radians to degrees.
    return std::acos(std::clamp(engine::Vector3::Dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

// Opposite directions count as parallel too: 0.5 and 179.5 degrees both pass, while exactly 1 or
// 179 does not.
bool HexagonAxisExample::AreAxesParallel(int edge1, int edge2) const
{
    const float angle = GetAngleBetweenAxes(edge1, edge2);
    return angle > 179.0f || angle < 1.0f;
}

bool HexagonAxisExample::AreAxesPerpendicular(int edge1, int edge2) const
{
    // Accepts angles strictly between 89 and 91 degrees; a missing axis gives angle 0 and so
    // fails.
    return std::abs(GetAngleBetweenAxes(edge1, edge2) - 90.0f) < 1.0f;
}

void HexagonAxisExample::LogSelected() const
{
    engine::Log::Info(engine::Format("选中边 {0}:", selectedEdge));
    engine::Log::Info(engine::Format("  中心点: {0}", prototypes::VectorText(GetWorldCenter(selectedEdge))));
    engine::Log::Info(engine::Format("  轴方向: {0}", prototypes::VectorText(GetWorldAxis(selectedEdge))));
    engine::Log::Info(engine::Format("  起点: {0}", prototypes::VectorText(GetWorldStartPoint(selectedEdge))));
    engine::Log::Info(engine::Format("  终点: {0}", prototypes::VectorText(GetWorldEndPoint(selectedEdge))));
    engine::Log::Info(engine::Format("  长度: {0}", axisCalculator ? axisCalculator->sideLength : 0.0f));
}

void HexagonAxisExample::LogAll() const
{
    engine::Log::Info("所有边的轴信息:");
    if (axisCalculator) {
        // Before the edges are calculated this list is empty, and only the heading is logged.
        for (const HexagonEdgeInfo& info : axisCalculator->GetAllEdgeInfo()) {
            engine::Log::Info(info.ToString());
        }
    }
}

void HexagonAxisExample::Update()
{
    if (!axisCalculator) {
        return;
    }
    // Keys count from 1 and indices from 0, so key 3 selects edge 2; other digits are ignored.
    if (const auto digit = prototypes::DigitDown(); digit && *digit >= 1 && *digit <= 6) {
        selectedEdge = *digit - 1;
        LogSelected();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        LogAll();
    }
    const float scroll = engine::Input::GetAxis("Mouse ScrollWheel");
    if (scroll > 0.0f) {
        // Adding 7 modulo 6 steps forward by one, so 5 wraps to 0.
        selectedEdge = (selectedEdge + 7) % 6;
        LogSelected();
    } else if (scroll < 0.0f) {
        // Adding 5 modulo 6 steps back by one, so 0 wraps to 5. Subtracting 1 instead would give
        // -1 there, as the C++ remainder keeps the sign.
        selectedEdge = (selectedEdge + 5) % 6;
        LogSelected();
    }
}

std::vector<std::string> HexagonAxisExample::PanelLines() const
{
    std::vector<std::string> lines = {"六边形轴计算器示例", "1-6 - 选择边", "空格 - 显示所有轴信息",
                                      "鼠标滚轮 - 切换选中的边", engine::Format("当前选中边: {0}", selectedEdge)};
    const engine::Vector3 centre = GetWorldCenter(selectedEdge);
    const engine::Vector3 axis = GetWorldAxis(selectedEdge);
    lines.push_back(engine::Format("中心点: ({0:F2}, {1:F2}, {2:F2})", centre.x, centre.y, centre.z));
    lines.push_back(engine::Format("轴方向: ({0:F2}, {1:F2}, {2:F2})", axis.x, axis.y, axis.z));
    lines.push_back(engine::Format("长度: {0:F2}", axisCalculator ? axisCalculator->sideLength : 0.0f));
    lines.push_back("轴关系:");
    for (int i = 0; i < 6; ++i) {
        // The selected edge is left out of its own comparison, which leaves five angles for a
        // selection within 0 to 5.
        if (i != selectedEdge) {
            lines.push_back(engine::Format("与边{0}的角度: {1:F1}°", i, GetAngleBetweenAxes(selectedEdge, i)));
        }
    }
    return lines;
}

void HexagonAxisExample::LateUpdate()
{
    if (showAxisInfo && axisCalculator) {
        prototypes::Panel(10, 250, 400, 300, PanelLines());
    }
}

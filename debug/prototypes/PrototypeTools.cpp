/*
 * Supplies stateless helpers for scripts that turn objects: hexagon geometry, a single pivot step,
 * digit input, text panels and debug shapes. HexEdges fills two parallel lists in the object's
 * local space, and DrawEdges pairs them by index and converts them to world space. Nothing is kept
 * between calls, so the caller holds the lists and the chosen index.
 */
#include "debug/prototypes/PrototypeTools.h"

#include "engine/debug/DebugDraw.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Gui.h"
#include "engine/text/Format.h"

#include <cmath>

namespace prototypes {

engine::Vector3 Normalise(const engine::Vector3& v)
{
    // The cut-off avoids dividing by a length near zero. (0, 3, 4) has length 5 and gives (0, 0.6,
    // 0.8).
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : engine::Vector3::Zero();
}

engine::Vector3 HexCorner(float sideLength, int i)
{
    // In a regular hexagon the side equals the distance from centre to corner, so sideLength
    // serves as the radius. Side 2 and i = 1 give about (1, 1.73, 0).
    const float angle = static_cast<float>(60 * i) * kDegToRad;
    return engine::Vector3(sideLength * std::cos(angle), sideLength * std::sin(angle), 0.0f);
}

void HexEdges(float sideLength, std::vector<engine::Vector3>& centres, std::vector<engine::Vector3>& directions)
{
    centres.clear();
    directions.clear();
    for (int i = 0; i < 6; ++i) {
        const engine::Vector3 from = HexCorner(sideLength, i);
        // The last pass asks for corner 6, which closes the outline without wrapping the index.
        const engine::Vector3 to = HexCorner(sideLength, i + 1);
        centres.push_back((from + to) / 2.0f);
        directions.push_back(Normalise(to - from));
    }
}

void PivotStep(engine::Transform& transform, const engine::Vector3& centre, const engine::Vector3& axis, float degrees,
               bool engineOperation)
{
    if (engineOperation) {
        transform.RotateAround(centre, axis, degrees);
        return;
    }
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(degrees, axis);
    // The offset from the centre is turned and added back: centre (1, 0, 0), position (2, 0, 0)
    // and 180 degrees about z give the origin. The turn multiplies the rotation from the left
    // because the axis is in world space.
    transform.SetPosition(centre + turn * (transform.Position() - centre));
    transform.SetRotation(turn * transform.Rotation());
}

std::string VectorText(const engine::Vector3& v) { return engine::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }

void Panel(float x, float y, float width, float height, const std::vector<std::string>& lines)
{
    if (lines.empty()) {
        return;
    }
    engine::Gui::Box(engine::Rect(x, y, width, height), lines.front());
    constexpr float kRow = 20.0f;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        engine::Gui::Label(engine::Rect(x + 10.0f, y + 5.0f + kRow * static_cast<float>(i), width - 20.0f, kRow),
                           lines[i]);
    }
}

const char* OnOff(bool on) { return on ? "开启" : "关闭"; }

std::optional<int> DigitDown()
{
    static constexpr engine::KeyCode kDigits[] = {
        engine::KeyCode::Alpha0, engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3,
        engine::KeyCode::Alpha4, engine::KeyCode::Alpha5, engine::KeyCode::Alpha6, engine::KeyCode::Alpha7,
        engine::KeyCode::Alpha8, engine::KeyCode::Alpha9};
    // If several digits go down in one frame, the lowest is returned.
    for (int digit = 0; digit < 10; ++digit) {
        if (engine::Input::GetKeyDown(kDigits[digit])) {
            return digit;
        }
    }
    return std::nullopt;
}

void DrawEdges(const engine::Transform& transform, const std::vector<engine::Vector3>& centres,
               const std::vector<engine::Vector3>& directions, float length, int chosen)
{
    // Stops at the shorter list. A chosen index outside it leaves the edges white.
    for (std::size_t i = 0; i < centres.size() && i < directions.size(); ++i) {
        const engine::Vector3 centre = transform.TransformPoint(centres[i]);
        const engine::Vector3 half = transform.TransformDirection(directions[i]) * (length / 2.0f);
        engine::DebugDraw::DrawLine(centre - half, centre + half,
                                    static_cast<int>(i) == chosen ? engine::Color::Red() : engine::Color::White());
    }
}

void DrawPivot(const engine::Vector3& centre, const engine::Vector3& axis)
{
    engine::DebugDraw::DrawWireSphere(centre, 0.1f, engine::Color::Yellow());
    engine::DebugDraw::DrawRay(centre, axis * 0.5f, engine::Color::Blue());
}

} // namespace prototypes

/*
 * Connects the puzzle's rules to engine objects: inputs are converted to the rules' own types, the
 * rules do the calculation, and the results are applied to transforms, debug lines or the log.
 * Path searches see the board only through an occupancy test on blocksMap. The flight and the two
 * jumps each run a tween from 0 to 1 that computes the position afresh from values captured at the
 * start, and each tween is tagged with the transform it moves. Camera questions share one range
 * calculation, and the side-array functions log a malformed array before passing it on. Nothing is
 * stored between calls.
 */
#include "car_playtest/GameUtil.h"

#include "car_playtest/rules/BoardGeometry.h"
#include "car_playtest/rules/SideArrays.h"
#include "engine/core/Transform.h"
#include "engine/debug/DebugDraw.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace GameUtil {

namespace {

// The returned test refers to the map instead of copying it, so it must not outlive blocksMap. The
// callers here use it only within a single search.
CarRules::CellTest Occupied(const BlocksMap& blocksMap)
{
    return [&blocksMap](const std::string& key) { return blocksMap.contains(key); };
}

CarRules::Vec3 ToRules(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

engine::Vector3 ToEngine(const CarRules::Vec3& v) { return {v.x, v.y, v.z}; }

/// Pitch of the camera in degrees ([0, 360)), its size and position.
CarRules::CameraRangeY RangeOf(const engine::Camera& camera)
{
    const engine::Transform& transform = camera.GetTransform();
    return CarRules::CameraVisibleRangeY(transform.EulerAngles().x, camera.OrthographicSize(), transform.Position().y,
                                         transform.Position().z);
}

// Only reports the problem. The wrappers below ignore the result and pass the array on even when
// it is null, leaving the fallback to the rules.
bool CheckSideArray(const std::vector<int>* array)
{
    if (!CarRules::IsValidArray(array)) {
        engine::Log::Error("数组必须为4个元素！");
        return false;
    }
    return true;
}

} // namespace

bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const BlocksMap& blocksMap)
{
    return CarRules::CanReachTop(startRow, startCol, mapHeight, mapWidth, Occupied(blocksMap));
}

// Both tests apply to the search: occupancy comes from blocksMap, and gridStateChecker can rule
// out cells for reasons the map does not hold.
bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const BlocksMap& blocksMap,
                 const std::function<bool(const std::string&)>& gridStateChecker)
{
    return CarRules::CanReachTop(startRow, startCol, mapHeight, mapWidth, Occupied(blocksMap), gridStateChecker);
}

std::optional<std::vector<CarRules::Cell>> GetPathToTop(int startRow, int startCol, int mapHeight, int mapWidth,
                                                        const BlocksMap& blocksMap)
{
    return CarRules::GetPathToTop(startRow, startCol, mapHeight, mapWidth, Occupied(blocksMap));
}

engine::Tweener& MoveAlongEllipseABC(engine::Transform& target, const engine::Vector3& pointA,
                                     const engine::Vector3& pointB, const engine::Vector3& pointC, float time,
                                     std::function<void()> completeAction)
{
    // The curve is fixed at the start. If the destination moves during the flight the path does
    // not follow, so a caller that needs the exact end position sets it in completeAction.
    const CarRules::EllipseFrame frame = CarRules::MakeEllipse(ToRules(pointA), ToRules(pointB), ToRules(pointC));
    const engine::Ref<engine::Transform> moved(&target);
    // Everything is captured by value because the tween runs on after this function has returned.
    // The target may be destroyed in the meantime, so its Ref is tested at each step.
    engine::Tweener& tween = engine::Tweens::Float(0.0f, 1.0f, time, [moved, frame](float t) {
        if (!moved) {
            return;
        }
        moved->SetPosition(ToEngine(CarRules::EllipsePosition(frame, t)));
        const CarRules::Vec3 facing = CarRules::EllipseFacing(frame, t);
        // Where the curve yields no usable direction, the target keeps its last rotation, since a
        // look rotation cannot be built from a vector without a direction.
        if (CarRules::IsUsableFacing(facing)) {
            moved->SetRotation(engine::Quaternion::LookRotation(ToEngine(facing), ToEngine(frame.n)));
        }
    });
    // Linear easing keeps t in step with time, so after a quarter of the duration t is 0.25.
    tween.SetEase(engine::Ease::Linear);
    tween.SetTarget(engine::Tweens::TargetOf(target));
    tween.OnComplete([completeAction = std::move(completeAction)] {
        // The callback is optional, and calling an empty std::function would throw.
        if (completeAction) {
            completeAction();
        }
    });
    return tween;
}

// Uses the same ellipse calculation as MoveAlongEllipseABC, so the red line shows the path a
// flight with these points takes. A larger segments value only makes the line finer.
void DrawEllipseTrajectory(const engine::Vector3& pointA, const engine::Vector3& pointB, const engine::Vector3& pointC,
                           int segments, float duration)
{
    const CarRules::EllipseFrame frame = CarRules::MakeEllipse(ToRules(pointA), ToRules(pointB), ToRules(pointC));
    const std::vector<CarRules::Vec3> points = CarRules::EllipseTrajectory(frame, segments);
    // Starts at the second point and joins each one to its predecessor, so a list with no points
    // or just one draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        engine::DebugDraw::DrawLine(ToEngine(points[i - 1]), ToEngine(points[i]), engine::Color::Red(), duration);
    }
    // Short upright marks show the three input points: green for A, blue for B and yellow for C.
    // The white line joins the two ends, and the cyan one runs from the ellipse's centre to C.
    const engine::Vector3 up{0.0f, 0.5f, 0.0f};
    engine::DebugDraw::DrawLine(pointA, pointA + up, engine::Color::Green(), duration);
    engine::DebugDraw::DrawLine(pointB, pointB + up, engine::Color::Blue(), duration);
    engine::DebugDraw::DrawLine(pointC, pointC + up, engine::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}, duration);
    engine::DebugDraw::DrawLine(pointA, pointB, engine::Color::White(), duration);
    engine::DebugDraw::DrawLine(ToEngine(frame.centre), pointC, engine::Color::Cyan(), duration);
}

// Only the z of endPos is used; x keeps its starting value and y comes back to its own. From (1,
// 0, 0) to z 4 with height 2, the halfway position is (1, 2, 2). The tween is not returned, so it
// can only be reached through its target.
void JumpOnZAxis(engine::Transform& target, const engine::Vector3& endPos, float height, float time,
                 std::function<void()> completeAction)
{
    const engine::Vector3 start = target.Position();
    const engine::Ref<engine::Transform> moved(&target);
    engine::Tweener& tween = engine::Tweens::Float(0.0f, 1.0f, time, [moved, start, endPos, height](float t) {
        if (moved) {
            // The sine is 0 at t 0 and 1 and peaks at 0.5, so the hop starts and ends at start.y.
            // Progress in z is clamped so that it cannot pass endPos.z.
            moved->SetPosition({start.x, start.y + std::sin(t * CarRules::kPi) * height,
                                start.z + engine::Mathf::Clamp(t, 0.0f, 1.0f) * (endPos.z - start.z)});
        }
    });
    tween.SetEase(engine::Ease::Linear);
    tween.SetTarget(engine::Tweens::TargetOf(target));
    tween.OnComplete([completeAction = std::move(completeAction)] {
        if (completeAction) {
            completeAction();
        }
    });
}

// The bump is added to z on top of a straight move in all three axes, so the sign of height
// decides the side it goes to. The sine is back at zero at the end, which leaves the target on
// targetPos.
engine::Tweener& JumpWithZParabolic(engine::Transform& target, const engine::Vector3& targetPos, float height,
                                    float time)
{
    const engine::Vector3 start = target.Position();
    const engine::Ref<engine::Transform> moved(&target);
    engine::Tweener& tween = engine::Tweens::Float(0.0f, 1.0f, time, [moved, start, targetPos, height](float t) {
        if (!moved) {
            return;
        }
        const float c = engine::Mathf::Clamp(t, 0.0f, 1.0f);
        moved->SetPosition({start.x + c * (targetPos.x - start.x), start.y + c * (targetPos.y - start.y),
                            start.z + c * (targetPos.z - start.z) + std::sin(t * CarRules::kPi) * height});
    });
    // The easing shapes t itself and so affects the bump as well as the move. Out-cubic has
    // already reached 0.875 at half the time, and the bump peaks at t 0.5, after about 21 percent
    // of the duration. The hop rises quickly and settles slowly.
    tween.SetEase(engine::Ease::OutCubic);
    tween.SetTarget(engine::Tweens::TargetOf(target));
    return tween;
}

float GetCameraVisibleBottomY(const engine::Camera& camera) { return RangeOf(camera).bottom; }

float GetCameraVisibleTopY(const engine::Camera& camera) { return RangeOf(camera).top; }

std::array<float, 3> GetCameraVisibleRangeY(const engine::Camera& camera)
{
    const CarRules::CameraRangeY range = RangeOf(camera);
    return {range.bottom, range.top, range.centre};
}

// The offset is calculated the same way whether or not logging is on; showDebugLog only adds the
// printed working.
float CalculateTrashStartOffsetY(const engine::Camera& camera, float trashItemHeight, int maxVisibleRows,
                                 float topMargin, bool showDebugLog)
{
    const engine::Transform& transform = camera.GetTransform();
    const float size = camera.OrthographicSize();
    const CarRules::TrashStartLayout layout =
        CarRules::TrashStartOffsetY(transform.EulerAngles().x, size, transform.Position().y, transform.Position().z,
                                    trashItemHeight, maxVisibleRows, topMargin);
    if (showDebugLog) {
        using engine::Format;
        engine::Log::Info("=== TrashManager偏移计算 ===");
        engine::Log::Info(
            Format("相机参数: 位置Y={0}, Size={1}, 角度X={2:F1}°", transform.Position().y, size, layout.pitchDegrees));
        engine::Log::Info(Format("视野中心(Z=0): {0:F2}", layout.centre));
        engine::Log::Info(Format("视野范围(Z=0): [{0:F2}, {1:F2}] 高度={2:F2}", layout.bottom, layout.top,
                                 layout.top - layout.bottom));
        engine::Log::Info(
            Format("配置: 最多{0}排, 间距={1}, 顶部边距={2}", maxVisibleRows, trashItemHeight, topMargin));
        engine::Log::Info(Format("起始偏移Y: {0:F2}", layout.result));
        // Rows are counted from 1 and each lies trashItemHeight above the one before. With a
        // result of 5, a height of 1.5 and 4 rows, the last row is at 5 + 3 * 1.5 = 9.5.
        engine::Log::Info(Format("显示范围: 第1排Y={0:F2}, 第{1}排Y={2:F2}", layout.result, maxVisibleRows,
                                 layout.result + static_cast<float>(maxVisibleRows - 1) * trashItemHeight));
        // Always lists eight rows, whatever maxVisibleRows is, so the log also shows where rows
        // beyond that limit would lie. A row exactly on the edge of the view counts as visible.
        for (int i = 0; i < 8; ++i) {
            const float y = layout.result + static_cast<float>(i) * trashItemHeight;
            const bool visible = layout.bottom <= y && y <= layout.top;
            engine::Log::Info(Format("  第{0}排: Y={1:F2} {2}", i + 1, y, visible ? "可见" : "不可见"));
        }
    }
    return layout.result;
}

// Hands the shift and both flips to the rules in one call, so a malformed array is logged once
// here instead of once per step.
std::vector<int> ProcessArray(const std::vector<int>* originalArray, int shiftSteps, bool flipX, bool flipY)
{
    CheckSideArray(originalArray);
    return CarRules::ProcessArray(originalArray, shiftSteps, flipX, flipY);
}

std::vector<int> ShiftArray(const std::vector<int>* array, int steps)
{
    CheckSideArray(array);
    return CarRules::ShiftArray(array, steps);
}

std::vector<int> FlipX(const std::vector<int>* array)
{
    CheckSideArray(array);
    return CarRules::FlipX(array);
}

std::vector<int> FlipY(const std::vector<int>* array)
{
    CheckSideArray(array);
    return CarRules::FlipY(array);
}

std::string ArrayToString(const std::vector<int>* array) { return CarRules::ArrayToString(array); }

// Unlike the wrappers above, this check writes nothing to the log, so callers can use it to test
// an array quietly first.
bool IsValidArray(const std::vector<int>* array) { return CarRules::IsValidArray(array); }

} // namespace GameUtil

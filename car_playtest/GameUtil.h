#pragma once
// GameUtil: the car puzzle's board utilities on engine objects. The path searches, the flight's
// ellipse, the camera range and the list tools are the rules' (car_playtest/rules/); these take the
// scene's pieces, transforms and cameras, drive the tweens and write the logs.

#include "car_playtest/BlocksMap.h"
#include "car_playtest/rules/BoardPaths.h"
#include "car_playtest/rules/Grouping.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Transform;
class Tweener;
} // namespace engine

namespace GameUtil {

/// A free path leads from the start to the top row (the start in the top row always can).
bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const BlocksMap& blocksMap);
/// The same through cells gridStateChecker accepts (an empty test accepts every cell).
bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const BlocksMap& blocksMap,
                 const std::function<bool(const std::string&)>& gridStateChecker);
/// The cells from the start to the first top-row cell reached, or nothing.
std::optional<std::vector<CarRules::Cell>> GetPathToTop(int startRow, int startCol, int mapHeight, int mapWidth,
                                                        const BlocksMap& blocksMap);

/// Flies target along the half ellipse from A over C to B in time seconds (linear), facing along it;
/// completeAction runs at the end. The tween is returned so that callers can kill it.
engine::Tweener& MoveAlongEllipseABC(engine::Transform& target, const engine::Vector3& pointA,
                                     const engine::Vector3& pointB, const engine::Vector3& pointC, float time,
                                     std::function<void()> completeAction = {});
/// The same path as development-view lines for duration seconds.
void DrawEllipseTrajectory(const engine::Vector3& pointA, const engine::Vector3& pointB, const engine::Vector3& pointC,
                           int segments, float duration);
/// A hop: height as a sine of the progress, the z moving linearly to endPos's.
void JumpOnZAxis(engine::Transform& target, const engine::Vector3& endPos, float height, float time,
                 std::function<void()> completeAction);
/// A hop with an out-cubic move to targetPos and a sine bump in z.
engine::Tweener& JumpWithZParabolic(engine::Transform& target, const engine::Vector3& targetPos, float height,
                                    float time);

float GetCameraVisibleBottomY(const engine::Camera& camera);
float GetCameraVisibleTopY(const engine::Camera& camera);
/// (bottom, top, centre) of what the camera sees of the plane z = 0.
std::array<float, 3> GetCameraVisibleRangeY(const engine::Camera& camera);
/// Where the passenger belt starts so that maxVisibleRows rows fit under the top margin; logs the
/// working when showDebugLog.
float CalculateTrashStartOffsetY(const engine::Camera& camera, float trashItemHeight, int maxVisibleRows,
                                 float topMargin, bool showDebugLog);

/// Side arrays; an absent array, or one not of four entries, logs "数组必须为4个元素！" and gives four zeros.
std::vector<int> ProcessArray(const std::vector<int>* originalArray, int shiftSteps, bool flipX, bool flipY);
std::vector<int> ShiftArray(const std::vector<int>* array, int steps);
std::vector<int> FlipX(const std::vector<int>* array);
std::vector<int> FlipY(const std::vector<int>* array);
std::string ArrayToString(const std::vector<int>* array);
bool IsValidArray(const std::vector<int>* array);

/// A random split into groupCount groups, its shuffle seeded from the engine's shared random source.
template <class T>
std::vector<std::vector<T>> FisherYatesRandomGrouping(const std::vector<T>* data, int groupCount)
{
    const auto seed = static_cast<std::uint32_t>(engine::Random::Range(0, INT_MAX));
    return CarRules::FisherYatesRandomGrouping(data, groupCount, seed);
}

/// A grid from a cell-keyed map (see CarRules::DictionaryToList2D).
template <class Map, class V>
std::vector<std::vector<V>> DictionaryToList2D(const Map* dictionary, const V& defaultValue)
{
    return CarRules::DictionaryToList2D(dictionary, defaultValue);
}

} // namespace GameUtil

#pragma once
// Development-view drawing: lines and wire spheres that stay for a while. They are recorded, with the
// time they were made, and drawn nowhere (the headless game has no development view); tests and tools
// read what is in force. Kept by the running application until they run out; without an application,
// calls are ignored.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

/// One recorded line or wire sphere.
struct DebugShape {
    enum class Kind { Line, WireSphere };
    Kind kind = Kind::Line;
    Vector3 start;
    /// The line's end (lines only).
    Vector3 end;
    /// The sphere's radius (spheres only).
    float radius = 0.0f;
    Color color = Color::White();
    /// Seconds it stays; 0 means one frame.
    float duration = 0.0f;
    /// Time since start-up when it was made.
    float madeAt = 0.0f;
};

namespace DebugDraw {

/// A line from start to end that stays for duration seconds.
void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::White(), float duration = 0.0f);
/// A line from start along direction.
void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::White(),
             float duration = 0.0f);
/// A wire sphere round centre that stays for duration seconds.
void DrawWireSphere(const Vector3& centre, float radius, const Color& color = Color::White(), float duration = 0.0f);

/// Every shape still in force (made less than its duration ago, or this frame), oldest first.
std::vector<DebugShape> Current();
/// Forgets every shape.
void Clear();

} // namespace DebugDraw

} // namespace engine

/*
 * Keeps a list of debug shapes attached to the running application. The Draw functions build a
 * shape and hand it to Record, which drops expired ones and stamps the new one with the current
 * time; Current filters the list again when read.
 */
#include "engine/debug/DebugDraw.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine::DebugDraw {

namespace {

struct DebugShapes {
    std::vector<DebugShape> shapes;
};

DebugShapes* Shapes()
{
    Application* app = Application::Instance();
    return app != nullptr ? &app->Attachment<DebugShapes>() : nullptr;
}

// The equality test keeps a shape of duration 0 for the frame it was made in, where 0 < 0 would
// drop it. A shape made at 2.0 for 0.5 seconds shows at 2.4 but no longer at 2.5.
bool InForce(const DebugShape& shape, float now) { return shape.madeAt == now || now - shape.madeAt < shape.duration; }

void Record(DebugShape shape)
{
    if (DebugShapes* shapes = Shapes()) {
        const float now = Time::TimeSinceStartup();
        // Shapes that have run out are dropped as new ones come, so a long run keeps only what shows.
        std::erase_if(shapes->shapes, [now](const DebugShape& old) { return !InForce(old, now); });
        shape.madeAt = now;
        shapes->shapes.push_back(shape);
    }
}

} // namespace

void DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration)
{
    Record({DebugShape::Kind::Line, start, end, 0.0f, color, duration, 0.0f});
}

void DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration)
{
    // The direction's length counts: the line ends at start + direction.
    DrawLine(start, start + direction, color, duration);
}

void DrawWireSphere(const Vector3& centre, float radius, const Color& color, float duration)
{
    Record({DebugShape::Kind::WireSphere, centre, centre, radius, color, duration, 0.0f});
}

std::vector<DebugShape> Current()
{
    std::vector<DebugShape> current;
    const DebugShapes* shapes = Shapes();
    if (shapes == nullptr) {
        return current;
    }
    const float now = Time::TimeSinceStartup();
    for (const DebugShape& shape : shapes->shapes) {
        // Needed because expired shapes stay in the list until the next Record.
        if (InForce(shape, now)) {
            current.push_back(shape);
        }
    }
    return current;
}

void Clear()
{
    if (DebugShapes* shapes = Shapes()) {
        shapes->shapes.clear();
    }
}

} // namespace engine::DebugDraw

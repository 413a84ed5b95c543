/*
 * Keeps a polygon collider's outlines in local space and answers the base class's world queries by
 * converting them to world points and passing those to the shapes2d helpers. The setters report
 * each shape change through MarkShapeChanged. World outlines are rebuilt for every query and not
 * stored here.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/Shapes2D.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {

const std::vector<Vector2>& EmptyPath()
{
    // Static, so that Points and GetPath can return a reference that outlives the call when there
    // is no path to refer to.
    static const std::vector<Vector2> empty;
    return empty;
}

} // namespace

PolygonCollider2D::PolygonCollider2D() = default;

const std::vector<Vector2>& PolygonCollider2D::Points() const
{
    return m_Fields.paths.empty() ? EmptyPath() : m_Fields.paths.front();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points)
{
    m_Fields.paths = {std::move(points)};
    MarkShapeChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(std::size_t index) const
{
    return index < m_Fields.paths.size() ? m_Fields.paths[index] : EmptyPath();
}

void PolygonCollider2D::SetPath(std::size_t index, std::vector<Vector2> points)
{
    if (index >= m_Fields.paths.size()) {
        // Setting index 3 on a collider with one path leaves four paths, with 1 and 2 empty.
        // Shapes2D passes over empty paths, so the gaps do no harm to queries.
        m_Fields.paths.resize(index + 1);
    }
    m_Fields.paths[index] = std::move(points);
    MarkShapeChanged();
}

std::vector<std::vector<Vector2>> PolygonCollider2D::WorldPaths() const
{
    std::vector<std::vector<Vector2>> world;
    world.reserve(m_Fields.paths.size());
    for (const auto& path : m_Fields.paths) {
        std::vector<Vector2> points;
        points.reserve(path.size());
        for (const Vector2& p : path) {
            points.push_back(ToWorld(p));
        }
        world.push_back(std::move(points));
    }
    return world;
}

std::vector<Vector2> PolygonCollider2D::WorldPolygon() const
{
    auto paths = WorldPaths();
    // Other paths are left out here; containment, ray casts and bounds use all of them.
    return paths.empty() ? std::vector<Vector2>{} : paths.front();
}

bool PolygonCollider2D::ContainsWorld(const Vector2& point) const
{
    return shapes2d::PathsContain(WorldPaths(), point);
}

bool PolygonCollider2D::RaycastWorld(const Vector2& origin, const Vector2& direction, float distance,
                                     RaycastHit2D& hit) const
{
    return shapes2d::RaycastPaths(WorldPaths(), origin, direction, distance, hit);
}

Bounds PolygonCollider2D::WorldBounds() const
{
    return shapes2d::PathsBounds(WorldPaths(), GetTransform().Position().z);
}

void PolygonCollider2D::ReadTemplate(TemplateReader& reader, PolygonCollider2D& collider)
{
    Collider2D::ReadTemplate(reader, collider);
    // Both fields write the same paths, so a template with both is refused before either is read,
    // and the collider keeps the paths it had. The base fields have been read by then.
    if (reader.Has("points") && reader.Has("paths")) {
        reader.Fail("\"points\" or \"paths\", not both");
        return;
    }
    if (reader.Has("points")) {
        std::vector<Vector2> points;
        reader("points", points);
        collider.m_Fields.paths = {std::move(points)};
    } else if (reader.Has("paths")) {
        std::vector<std::vector<Vector2>> paths;
        reader("paths", paths);
        collider.m_Fields.paths = std::move(paths);
    }
}

} // namespace engine

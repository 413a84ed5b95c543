/*
 * Turns triangles in world space into triangles on a pixel target. A view is either an overlay,
 * whose world units are pixels times a scale, or a copy of a camera's values, which does not
 * follow later changes to that camera. Draw takes vertices through ToCamera and Project, cuts the
 * triangles that cross the near or far plane, and passes the rest to the rasterizer.
 */
#include "engine/render/CameraView.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Blends every attribute by the same t, so colour and texture coordinates at a cut match the
// position there.
ViewVertex LerpVertex(const ViewVertex& a, const ViewVertex& b, float t)
{
    ViewVertex v;
    v.world = Vector3::Lerp(a.world, b.world, t);
    v.color = Color::Lerp(a.color, b.color, t);
    v.uv = Vector2::Lerp(a.uv, b.uv, t);
    v.local = Vector2::Lerp(a.local, b.local, t);
    return v;
}

// Rounds the edges, not the width, so two neighbouring views that share an edge meet without a gap
// or overlap: one ending at 100.5 and one starting at 100.5 both use 101.
raster::PixelRect RoundRect(float x, float y, float w, float h)
{
    auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    return {edge(x), edge(y), edge(x + w), edge(y + h)};
}

} // namespace

CameraView CameraView::Overlay(float scale, const raster::PixelRect& viewport)
{
    CameraView view;
    view.m_Overlay = true;
    view.m_Scale = scale;
    view.m_Viewport = viewport;
    return view;
}

CameraView CameraView::Of(const Camera& camera, float scale)
{
    CameraView view;
    view.m_Overlay = false;
    view.m_Scale = scale;
    const Transform& t = camera.GetTransform();
    const Quaternion inverse = Quaternion::Inverse(t.Rotation());
    // The translation applies first, then the inverse rotation, giving the same camera space as
    // Camera::ToCameraSpace, with no scale.
    view.m_WorldToCamera = Matrix4x4::Rotate(inverse) * Matrix4x4::Translate(t.Position() * -1.0f);
    view.m_Forward = t.Forward();
    view.m_Right = t.Right();
    view.m_Up = t.Up();
    view.m_Orthographic = camera.Orthographic();
    view.m_OrthographicSize = camera.OrthographicSize();
    view.m_TanHalfFov = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
    view.m_Aspect = camera.Aspect();
    view.m_Near = camera.NearClipPlane();
    // Keeps the far plane beyond the near one, since Project divides by their difference: near and
    // far both 0.3 give a far of 0.3001.
    view.m_Far = std::max(camera.FarClipPlane(), camera.NearClipPlane() + 1e-4f);
    const Rect pixels = camera.PixelRect();
    view.m_PixelX = pixels.x * scale;
    view.m_PixelY = pixels.y * scale;
    view.m_PixelWidth = pixels.width * scale;
    view.m_PixelHeight = pixels.height * scale;
    view.m_Viewport = RoundRect(view.m_PixelX, view.m_PixelY, view.m_PixelWidth, view.m_PixelHeight);
    return view;
}

Vector3 CameraView::ToCamera(const Vector3& world) const
{
    return m_Overlay ? Vector3(world.x * m_Scale, world.y * m_Scale, 0.0f) : m_WorldToCamera.MultiplyPoint3x4(world);
}

// Does no clipping: a point outside the near and far planes still gets a position, with its depth
// clamped to 0..1.
Vector3 CameraView::ToTarget(const Vector3& world) const
{
    CameraVertex v{ToCamera(world), {}};
    const raster::RasterVertex r = Project(v);
    return {r.x, r.y, r.z};
}

raster::RasterVertex CameraView::Project(const CameraVertex& v) const
{
    raster::RasterVertex r;
    r.r = v.vertex.color.r;
    r.g = v.vertex.color.g;
    r.b = v.vertex.color.b;
    r.a = v.vertex.color.a;
    r.u = v.vertex.uv.x;
    r.v = v.vertex.uv.y;
    r.lx = v.vertex.local.x;
    r.ly = v.vertex.local.y;
    if (m_Overlay) {
        r.x = v.position.x;
        r.y = v.position.y;
        r.z = 0.0f;
        return r;
    }
    const Vector3& p = v.position;
    float halfHeight = m_OrthographicSize;
    if (!m_Orthographic) {
        // The floor keeps the division finite for points at or behind the camera. Their projected
        // positions mean nothing, and Draw does not use them when z lies before the near plane.
        halfHeight = m_TanHalfFov * std::max(p.z, 1e-6f);
    }
    const float halfWidth = halfHeight * m_Aspect;
    // A view with no extent puts every point at the centre, 0.5, instead of dividing by zero.
    const float vx = (std::fabs(halfWidth) < 1e-12f ? 0.0f : p.x / halfWidth) * 0.5f + 0.5f;
    const float vy = (std::fabs(halfHeight) < 1e-12f ? 0.0f : p.y / halfHeight) * 0.5f + 0.5f;
    r.x = m_PixelX + vx * m_PixelWidth;
    r.y = m_PixelY + vy * m_PixelHeight;
    if (m_Orthographic) {
        r.z = (p.z - m_Near) / (m_Far - m_Near);
    } else {
        // Uses 1/z because it is linear across the screen, unlike z, so depths blended between
        // projected corners stay on the triangle's plane. With near 1 and far 4, z = 1 gives 0, z
        // = 2 gives 0.5 / 0.75 = 0.67 and z = 4 gives 1.
        r.z = (1.0f / m_Near - 1.0f / std::max(p.z, 1e-6f)) / (1.0f / m_Near - 1.0f / m_Far);
    }
    r.z = std::clamp(r.z, 0.0f, 1.0f);
    return r;
}

void CameraView::Draw(raster::Rasterizer& rasterizer, const raster::DrawState& state,
                      const std::vector<ViewVertex>& vertices, const std::vector<int>& indices) const
{
    raster::DrawState clipped = state;
    // An empty scissor in the state means no limit, so the viewport alone applies. An empty result
    // after the intersection means nothing is visible.
    clipped.scissor = state.scissor.Empty() ? m_Viewport : state.scissor.Intersect(m_Viewport);
    if (clipped.scissor.Empty()) {
        return;
    }
    // Each vertex once into camera space and, when in front of the near and before the far plane,
    // onto the target.
    thread_local std::vector<CameraVertex> cameraSpace;
    // These buffers keep their memory between calls, and each thread has its own; they must be
    // cleared on every call.
    thread_local std::vector<raster::RasterVertex> projected;
    thread_local std::vector<std::uint8_t> inRange;
    cameraSpace.clear();
    projected.clear();
    inRange.clear();
    for (const ViewVertex& v : vertices) {
        cameraSpace.push_back({ToCamera(v.world), v});
        const CameraVertex& c = cameraSpace.back();
        projected.push_back(Project(c));
        // Overlay vertices always count as in range, so overlay triangles never reach the plane
        // cuts below.
        inRange.push_back(m_Overlay || (c.position.z >= m_Near && c.position.z <= m_Far) ? 1 : 0);
    }
    const auto count = static_cast<int>(cameraSpace.size());
    // One or two indices left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int ia = indices[i];
        const int ib = indices[i + 1];
        const int ic = indices[i + 2];
        // An index outside the vertex list drops its triangle only; the rest are still drawn.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) {
            continue;
        }
        const auto a = static_cast<std::size_t>(ia);
        const auto b = static_cast<std::size_t>(ib);
        const auto c = static_cast<std::size_t>(ic);
        if (inRange[a] != 0 && inRange[b] != 0 && inRange[c] != 0) {
            rasterizer.DrawTriangle(clipped, projected[a], projected[b], projected[c]);
            continue;
        }
        // Cut at the near and far planes in camera space, where cuts are linear in every attribute.
        std::array<CameraVertex, 5> poly{cameraSpace[a], cameraSpace[b], cameraSpace[c]};
        // A triangle cut by a plane gains at most one corner, so two planes lead from 3 to at most
        // 5, the size of the arrays.
        std::size_t size = 3;
        for (const bool nearPlane : {true, false}) {
            std::array<CameraVertex, 5> out;
            std::size_t kept = 0;
            const float bound = nearPlane ? m_Near : m_Far;
            auto inside = [&](const CameraVertex& v) {
                return nearPlane ? v.position.z >= bound : v.position.z <= bound;
            };
            for (std::size_t k = 0; k < size; ++k) {
                const CameraVertex& p = poly[k];
                const CameraVertex& q = poly[(k + 1) % size];
                if (inside(p)) {
                    out[kept++] = p;
                }
                // The edge crosses the plane, so its ends differ in z and the division is sound,
                // with t in 0..1. With the near plane at 0.3 and ends at 0.1 and 0.5, t = 0.2 /
                // 0.4 = 0.5.
                if (inside(p) != inside(q)) {
                    const float t = (bound - p.position.z) / (q.position.z - p.position.z);
                    out[kept++] = {Vector3::Lerp(p.position, q.position, t), LerpVertex(p.vertex, q.vertex, t)};
                }
            }
            poly = out;
            size = kept;
            // Fewer than three corners means the triangle lies outside this plane, so the other
            // need not be tried.
            if (size < 3) {
                break;
            }
        }
        if (size < 3) {
            continue;
        }
        // Cutting keeps the polygon convex and its corners in order, so a fan from the first
        // corner covers it with the same winding: 5 corners give 3 triangles. Projection waits
        // until here because the cut corners exist only in camera space.
        const raster::RasterVertex first = Project(poly[0]);
        raster::RasterVertex previous = Project(poly[1]);
        for (std::size_t k = 2; k < size; ++k) {
            const raster::RasterVertex next = Project(poly[k]);
            rasterizer.DrawTriangle(clipped, first, previous, next);
            previous = next;
        }
    }
}

} // namespace engine

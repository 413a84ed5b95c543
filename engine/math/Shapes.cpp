// Bodies of Rect, Bounds, Ray and Plane.
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Taking the smaller edge handles negative sizes: x = 10 with width -4 runs from 6 to 10.
float Rect::XMin() const { return std::min(x, x + width); }
float Rect::XMax() const { return std::max(x, x + width); }
float Rect::YMin() const { return std::min(y, y + height); }
float Rect::YMax() const { return std::max(y, y + height); }

// With the maximum edge excluded, a point on the border of two adjoining rectangles belongs to
// just one, and a rectangle of zero width or height contains nothing.
bool Rect::Contains(const Vector2& p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }

bool Rect::Overlaps(const Rect& o) const
{
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

Rect Rect::FittedToAspect(float aspect, const Vector2& pivot) const
{
    Rect fitted = *this;
    // A wider target keeps the width and cuts the height; otherwise the width is cut. Fitting 200
    // x 100 to aspect 1 gives width 100, and pivot.x = 0.5 moves x by 50 to keep it centred.
    if (aspect > width / height) {
        fitted.height = width / aspect;
        fitted.y += (height - fitted.height) * pivot.y;
    } else {
        fitted.width = height * aspect;
        fitted.x += (width - fitted.width) * pivot.x;
    }
    return fitted;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max)
{
    // Extents are half the size: min 2 and max 6 give extents 2 and center 4. The center is
    // derived from them, so they come first.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& p) const
{
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }

void Bounds::Encapsulate(const Bounds& o)
{
    Encapsulate(o.Min());
    Encapsulate(o.Max());
}

// The amount is added to the full size, so Expand(2) moves each face out by 1.
void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

bool Bounds::Intersects(const Bounds& o) const
{
    const Vector3 aLo = Min(), aHi = Max(), bLo = o.Min(), bHi = o.Max();
    // Touching faces count as intersecting, unlike in Rect::Overlaps.
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z && aHi.z >= bLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const
{
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    // A point inside is returned unchanged, which makes SqrDistance 0 there. std::clamp requires
    // lo <= hi on each axis.
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    // Slab test.
    float tMin = 0.0f;
    // The range tMin to tMax is the stretch of the ray inside the slabs tested so far. Starting at
    // 0 rejects boxes behind the origin and reports distance 0 from inside a box.
    float tMax = std::numeric_limits<float>::infinity();
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to this slab cannot be divided by d; it misses unless its origin lies
        // between the two faces.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[axis] - o) / d;
        float t2 = (hi[axis] - o) / d;
        // A negative direction reaches the high face first, so the pair is put in entry, exit
        // order.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return false;
        }
    }
    distance = tMin;
    return true;
}

bool Bounds::IntersectRay(const Ray& ray) const
{
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

// The initialiser of distance reads the normal member, so normal must stay declared before
// distance.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint))
{}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a))
{}

float Plane::GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }

bool Plane::Raycast(const Ray& ray, float& enter) const
{
    const float vdot = Vector3::Dot(ray.direction, normal);
    const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0.0f;
        return false;
    }
    // Solves Dot(normal, origin + direction * t) + distance = 0 for t. From height 5 straight down
    // onto the ground plane, -5 / -1 gives 5. A plane behind still writes its negative distance,
    // and an origin on the plane returns false.
    enter = ndot / vdot;
    return enter > 0.0f;
}

// Stepping back along the normal by the signed distance lands on the plane only because the normal
// has unit length.
Vector3 Plane::ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }

} // namespace engine

/*
 * Computes a half-ellipse flight path and the band of the plane z = 0 that a tilted orthographic
 * camera sees, as functions that keep no state. MakeEllipse builds the frame that the position,
 * facing and trajectory functions read, and progress from 0 to 1 maps to an angle falling from pi
 * to 0. The two camera functions share the pitch reduction but treat the sign of cameraZ
 * differently.
 */
#include "car_playtest/rules/BoardGeometry.h"

#include <cmath>

namespace CarRules {

namespace {

constexpr float kAxisEpsilon = 1e-5f;
constexpr float kFacingSqrEpsilon = 9.9999994e-11f;

Vec3 NormalisedOrZero(const Vec3& value)
{
    const float length = value.Magnitude();
    return length > kAxisEpsilon ? value / length : Vec3{};
}

} // namespace

float Vec3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vec3 Vec3::Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

EllipseFrame MakeEllipse(const Vec3& pointA, const Vec3& pointB, const Vec3& pointC)
{
    EllipseFrame frame;
    frame.centre = (pointA + pointB) / 2.0f;
    const Vec3 major = pointB - pointA;
    const float majorLength = major.Magnitude();
    frame.a = majorLength / 2.0f;
    frame.u = majorLength > kAxisEpsilon ? major / majorLength : Vec3{};
    // The direction to C is not made perpendicular to u, so the curve still passes through C when
    // C lies off the perpendicular bisector of AB, but it is then skewed.
    const Vec3 minor = pointC - frame.centre;
    frame.b = minor.Magnitude();
    frame.v = frame.b > kAxisEpsilon ? minor / frame.b : Vec3{};
    // When either axis is zero or the two are parallel, n is zero and EllipseFacing has nothing to
    // subtract.
    frame.n = NormalisedOrZero(Vec3::Cross(frame.u, frame.v));
    return frame;
}

Vec3 EllipsePointAt(const EllipseFrame& frame, float theta)
{
    return frame.centre + frame.u * (frame.a * std::cos(theta)) + frame.v * (frame.b * std::sin(theta));
}

Vec3 EllipsePosition(const EllipseFrame& frame, float t) { return EllipsePointAt(frame, (1.0f - t) * kPi); }

Vec3 EllipseFacing(const EllipseFrame& frame, float t)
{
    const float theta = (1.0f - t) * kPi;
    // This is the derivative by theta, while theta falls as t grows: at t = 0 it is about -b along
    // v, though the car sets off along +v.
    const Vec3 d = frame.u * (-frame.a * std::sin(theta)) + frame.v * (frame.b * std::cos(theta));
    const Vec3 inPlane = d - frame.n * Vec3::Dot(d, frame.n);
    return NormalisedOrZero(inPlane);
}

// EllipseFacing returns a vector of length about 1 or exactly zero, and the threshold lies between
// the two.
bool IsUsableFacing(const Vec3& facing) { return facing.SqrMagnitude() >= kFacingSqrEpsilon; }

std::vector<Vec3> EllipseTrajectory(const EllipseFrame& frame, int segments)
{
    std::vector<Vec3> points;
    points.push_back(EllipsePointAt(frame, kPi));
    for (int i = 1; i <= segments; ++i) {
        // With segments at 0 or less the loop is skipped, so A alone is returned and the division
        // never meets a zero.
        const float theta = (1.0f - static_cast<float>(i) / static_cast<float>(segments)) * kPi;
        points.push_back(EllipsePointAt(frame, theta));
    }
    return points;
}

// A pitch of 350 becomes -10, while exactly 180 stays 180.
float ReducedPitchDegrees(float eulerX) { return eulerX > 180.0f ? eulerX - 360.0f : eulerX; }

CameraRangeY CameraVisibleRangeY(float eulerX, float orthographicSize, float cameraY, float cameraZ)
{
    const float pitch = ReducedPitchDegrees(eulerX) * kDegToRad;
    CameraRangeY range;
    range.centre = cameraY + std::fabs(cameraZ) * std::tan(std::fabs(pitch));
    // The tilt stretches the visible half height: a size of 5 at 60 degrees covers 10 on either
    // side of the centre.
    const float half = orthographicSize / std::cos(pitch);
    range.bottom = range.centre - half;
    range.top = range.centre + half;
    return range;
}

TrashStartLayout TrashStartOffsetY(float eulerX, float orthographicSize, float cameraY, float cameraZ,
                                   float trashItemHeight, int maxVisibleRows, float topMargin)
{
    TrashStartLayout layout;
    layout.pitchDegrees = ReducedPitchDegrees(eulerX);
    const float pitch = layout.pitchDegrees * kDegToRad;
    // For a negative cameraZ this agrees with CameraVisibleRangeY; a positive one puts the centre
    // below cameraY instead of above it.
    layout.centre = cameraY + (-cameraZ) * std::tan(std::fabs(pitch));
    const float half = orthographicSize / std::cos(pitch);
    layout.top = layout.centre + half;
    layout.bottom = layout.centre - half;
    // Rows are counted from centre to centre, hence one gap fewer than rows: top 10, 5 rows of 1.5
    // and a margin of 1 give 3.
    layout.result = layout.top - static_cast<float>(maxVisibleRows - 1) * trashItemHeight - topMargin;
    return layout;
}

} // namespace CarRules

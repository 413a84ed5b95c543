#pragma once
// The board's geometry without a scene: the half ellipse a car flies along into its slot, and what an
// orthographic camera tilted about x sees of the plane z = 0. Single precision throughout, with the
// constants the game uses (pi as 3.1415927, degrees to radians as 0.017453292).

#include <vector>

namespace CarRules {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDegToRad = 0.017453292f;

/// A point or direction in world units.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator/(const Vec3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    float Magnitude() const;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(const Vec3& a, const Vec3& b);
};

/// The half ellipse through A, C and B: centre (A + B) / 2, semi-major axis a along u towards B,
/// semi-minor axis b along v towards C, plane normal n. A degenerate axis keeps the zero direction.
struct EllipseFrame {
    Vec3 centre;
    Vec3 u;
    Vec3 v;
    Vec3 n;
    float a = 0.0f;
    float b = 0.0f;
};

EllipseFrame MakeEllipse(const Vec3& pointA, const Vec3& pointB, const Vec3& pointC);
/// The point at angle theta (pi is A, pi / 2 is C, 0 is B).
Vec3 EllipsePointAt(const EllipseFrame& frame, float theta);
/// The point for progress t in [0, 1]: t = 0 is A, 0.5 is C, 1 is B.
Vec3 EllipsePosition(const EllipseFrame& frame, float t);
/// The facing for progress t: the change of position with the angle (against the travel), without its
/// part along n, normalised; the zero vector when it has no length (the rotation is then left alone).
Vec3 EllipseFacing(const EllipseFrame& frame, float t);
/// True when a facing is long enough to turn to.
bool IsUsableFacing(const Vec3& facing);
/// The points of the trajectory drawing: A, then segments points at theta = (1 - i / segments) x pi.
std::vector<Vec3> EllipseTrajectory(const EllipseFrame& frame, int segments);

/// A camera's pitch in degrees as the transform gives it ([0, 360)), reduced by 360 above 180.
float ReducedPitchDegrees(float eulerX);

/// The world y range an orthographic camera sees on the plane z = 0.
struct CameraRangeY {
    float bottom = 0.0f;
    float top = 0.0f;
    float centre = 0.0f;
};

/// centre = y + |z| x tan(|p|), bottom and top = centre -/+ size / cos(p).
CameraRangeY CameraVisibleRangeY(float eulerX, float orthographicSize, float cameraY, float cameraZ);

/// The passenger belt's start and the numbers its debug log shows.
struct TrashStartLayout {
    float pitchDegrees = 0.0f;
    float centre = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    float result = 0.0f;
};

/// centre = y + (-z) x tan(|p|) (the negated z, not its size), top = centre + size / cos(p); the start is
/// top - (maxVisibleRows - 1) x trashItemHeight - topMargin.
TrashStartLayout TrashStartOffsetY(float eulerX, float orthographicSize, float cameraY, float cameraZ,
                                   float trashItemHeight, int maxVisibleRows, float topMargin);

} // namespace CarRules

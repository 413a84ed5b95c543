#pragma once
// Scalar helpers with the semantics the game code expects (float arithmetic, half-to-even rounding,
// Sign(0) == 1, Approximately within a relative epsilon).

#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Value limited to [min, max].
float Clamp(float value, float min, float max);
/// Integer limited to [min, max].
int Clamp(int value, int min, int max);
/// Value limited to [0, 1].
float Clamp01(float value);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
/// a + (b - a) * t for any t.
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// True when a and b differ by less than a small relative epsilon.
bool Approximately(float a, float b);
/// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);
/// Nearest integer value, halves to even.
float Round(float value);
/// Nearest int, halves to even. The int roundings saturate: NaN gives 0, values beyond int's range its
/// nearest end.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
/// value wrapped into [0, length).
float Repeat(float value, float length);
/// value bounced back and forth in [0, length].
float PingPong(float value, float length);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Lerp between angles in degrees along the shortest way.
float LerpAngle(float a, float b, float t);
/// Hermite interpolation between from and to.
float SmoothStep(float from, float to, float t);
/// Gradually moves current towards target (critically damped spring), as the UI code's scroll uses.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

} // namespace engine::Mathf

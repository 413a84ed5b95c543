/*
 * Scalar float maths: clamping, interpolation, rounding to int, wrapping, angles and damped
 * motion. The functions keep no state and build on one another, with Clamp01 bounding the blend
 * factors and Repeat carrying the periodic ones. SmoothDamp's velocity lives with the caller, who
 * passes the same variable at each step.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cfenv>

namespace engine::Mathf {

// NaN fails both comparisons and comes back unchanged.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value)
{
    if (a == b) {
        return 0.0f;
    }
    // Also works when a is above b: for a = 10, b = 0 and value 2.5 it is -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta)
{
    // Landing exactly on the target prevents overshooting it and swinging around it. A negative
    // maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b)
{
    // The tolerance is a millionth of the larger magnitude, about 0.001 near 1000. The tiny floor
    // lets two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Round(float value)
{
    // nearbyint honours the rounding mode, which is round-to-nearest-even unless someone changed it.
    return std::nearbyint(value);
}

namespace {

// A whole number as an int: NaN gives 0 and what lies beyond int's range its nearest end, where a bare
// cast would be undefined.
int SaturatingInt(float whole)
{
    if (std::isnan(whole)) {
        return 0;
    }
    // Compared as double because float cannot hold int's maximum: it would round up to 2147483648,
    // which no longer fits.
    if (static_cast<double>(whole) >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (static_cast<double>(whole) <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(whole);
}

} // namespace

int RoundToInt(float value) { return SaturatingInt(Round(value)); }
int FloorToInt(float value) { return SaturatingInt(std::floor(value)); }
int CeilToInt(float value) { return SaturatingInt(std::ceil(value)); }

// floor rounds down for negatives too, so -30 with length 360 gives -30 + 360 = 330. The clamp
// catches rounding that lands just outside.
float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0.0f, length); }

float PingPong(float value, float length)
{
    value = Repeat(value, length * 2.0f);
    // A triangle wave: value 5 with length 3 stays 5 in the period of 6, then gives 3 - 2 = 1.
    return length - std::fabs(value - length);
}

float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // More than half a turn is shorter the other way: from 10 to 350 the wrapped 340 becomes -20.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power -x, the decay over this step, without calling std::exp.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The target is then moved to match, which is why
    // originalTo keeps the real one for the check below.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the output has passed the real target; it then stops there, and for a positive
    // deltaTime the velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

} // namespace engine::Mathf

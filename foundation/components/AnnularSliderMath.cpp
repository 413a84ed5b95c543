/*
 * Converts between arc angles measured from a fill origin and plane directions measured
 * counter-clockwise from +x. HandleDirection goes from arc to direction; PointDirection followed
 * by ArcPercent goes from a point to a share of the arc, and AngleFromFillOrigin takes a point to
 * arc degrees in one step. The functions share no state, and an origin outside 0 to 3 yields
 * nullopt.
 */
#include "foundation/components/AnnularSliderMath.h"

#include <cmath>
#include <numbers>

namespace AnnularSliderMath {

namespace {

constexpr double kPi = std::numbers::pi;

bool IsOrigin(int fillOrigin) { return fillOrigin >= 0 && fillOrigin <= 3; }

} // namespace

// The result is not wrapped: an arc of 0 from the bottom gives 270 clockwise and -90
// counter-clockwise, which is the same direction.
std::optional<float> HandleDirection(float arcDegrees, int fillOrigin, bool clockwise)
{
    const float a = arcDegrees;
    switch (fillOrigin) {
    case static_cast<int>(FillOrigin::Bottom): return clockwise ? 270.0f - a : a - 90.0f;
    case static_cast<int>(FillOrigin::Right): return clockwise ? -a : a;
    case static_cast<int>(FillOrigin::Top): return clockwise ? 90.0f - a : a + 90.0f;
    case static_cast<int>(FillOrigin::Left): return clockwise ? 180.0f - a : a + 180.0f;
    default: return std::nullopt;
    }
}

std::optional<double> PointDirection(const engine::Vector2& local)
{
    const double x = local.x;
    const double y = local.y;
    if (x > 0.0) {
        const double base = std::atan(y / x);
        // Below the x axis atan is negative, so a full turn is added: (1, -1) gives 315 degrees,
        // not -45.
        return y >= 0.0 ? base : base + 2.0 * kPi;
    }
    if (x < 0.0) {
        return std::atan(y / x) + kPi;
    }
    if (y > 0.0) {
        return kPi / 2.0;
    }
    if (y < 0.0) {
        return 3.0 * kPi / 2.0;
    }
    return std::nullopt;
}

std::optional<double> ArcPercent(double alpha, int fillOrigin, bool clockwise, float maxAngle)
{
    // The origin indexes the two tables below, so it must be checked first.
    if (!IsOrigin(fillOrigin)) {
        return std::nullopt;
    }
    // Start angle b and the bound c up to which the direction is measured straight from b.
    static constexpr double kStart[] = {3.0 * kPi / 2.0, 0.0, kPi / 2.0, kPi};
    static constexpr double kBound[] = {2.0 * kPi, 0.0, 2.0 * kPi, 2.0 * kPi};
    const double b = kStart[fillOrigin];
    const double c = kBound[fillOrigin];
    // Directions restart at 0 on +x, so one beyond that wrap gets c - b added. From the bottom (b
    // 270, c 360 degrees), alpha 180 is 180 + 360 - 270 = 270 counter-clockwise or 90 clockwise;
    // with maxAngle 180 the latter is 50 per cent.
    double fromStart = (b <= alpha && alpha <= c) ? alpha - b : alpha + c - b;
    if (clockwise) {
        fromStart = 2.0 * kPi - fromStart;
    }
    return fromStart / kPi / (static_cast<double>(maxAngle) / 180.0) * 100.0;
}

// Unlike PointDirection it returns an angle even for the centre, and the result is not wrapped
// into one turn.
std::optional<float> AngleFromFillOrigin(const engine::Vector2& local, int fillOrigin, bool clockwise)
{
    const float d = static_cast<float>(std::atan2(local.y, local.x) * 180.0 / kPi);
    switch (fillOrigin) {
    case static_cast<int>(FillOrigin::Bottom): return clockwise ? 270.0f - d : d + 90.0f;
    case static_cast<int>(FillOrigin::Right): return clockwise ? -d : d;
    case static_cast<int>(FillOrigin::Top): return clockwise ? 90.0f - d : d + 270.0f;
    case static_cast<int>(FillOrigin::Left): return clockwise ? 180.0f - d : d + 180.0f;
    default: return std::nullopt;
    }
}

} // namespace AnnularSliderMath

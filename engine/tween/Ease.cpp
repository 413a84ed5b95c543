/*
 * Computes eased progress from linear progress and maps easing curves to their names. EvaluateEase
 * settles both ends itself and passes the open range between them to Evaluate, whose formulas
 * therefore need not hit 0 and 1 exactly. The functions keep no state, so a result depends on the
 * arguments alone.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// Four arcs of the same parabola, each shifted to its own low point and lifted so that neighbours
// meet at 1. At t = 2 / 2.75 the second arc gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75 =
// 1, where the third takes over.
double OutBounce(double t)
{
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return k * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// Phase shift of an elastic curve for an amplitude and period: below 1 the amplitude is raised to 1.
double ElasticShift(double& amplitude, double period)
{
    if (amplitude < 1.0) {
        amplitude = 1.0;
        return period / 4.0;
    }
    // Picks the shift at which amplitude * sin(2 pi * shift / period) is 1, which makes the out
    // curve start at 0. An amplitude below 1 has no such shift, as asin would get an argument
    // above 1, hence the branch above.
    return period / (2.0 * kPi) * std::asin(1.0 / amplitude);
}

double Evaluate(Ease ease, double t, double s, double period)
{
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine: return std::sin(t * kPi / 2.0);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
    // The in-out curves run the in shape at half size up to t = 0.5 and its mirror image after it;
    // here both formulas give 0.5 at the middle.
    case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
    case Ease::InOutCubic: return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InQuart: return std::pow(t, 4.0);
    case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4.0);
    case Ease::InOutQuart: return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
    case Ease::InQuint: return std::pow(t, 5.0);
    case Ease::OutQuint: return 1.0 - std::pow(1.0 - t, 5.0);
    case Ease::InOutQuint: return t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
    // Tends to 2^-10, about 0.001, near t = 0 and not to 0; the exact end comes from EvaluateEase.
    case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                       : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
    case Ease::InElastic: {
        // For the elastic curves s is the amplitude, and ElasticShift may raise this copy to 1.
        double a = s;
        const double p = period > 0.0 ? period : 0.3;
        const double shift = ElasticShift(a, p);
        const double u = t - 1.0;
        return -(a * std::pow(2.0, 10.0 * u) * std::sin((u - shift) * 2.0 * kPi / p));
    }
    case Ease::OutElastic: {
        double a = s;
        const double p = period > 0.0 ? period : 0.3;
        const double shift = ElasticShift(a, p);
        return a * std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * kPi / p) + 1.0;
    }
    case Ease::InOutElastic: {
        double a = s;
        const double p = period > 0.0 ? period : 0.45;
        const double shift = ElasticShift(a, p);
        const double u = 2.0 * t - 1.0;
        const double wave = std::sin((u - shift) * 2.0 * kPi / p);
        // At u = 0 amplitude times wave is -1, so both branches give 0.5 and the halves join.
        return u < 0.0 ? -0.5 * a * std::pow(2.0, 10.0 * u) * wave : 0.5 * a * std::pow(2.0, -10.0 * u) * wave + 1.0;
    }
    // Negative until t reaches s / (s + 1): with s = 1.70158 the curve dips to about -0.1 before
    // it climbs.
    case Ease::InBack: return (s + 1.0) * t * t * t - s * t * t;
    case Ease::OutBack: {
        const double u = t - 1.0;
        return 1.0 + (s + 1.0) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // Each half is scaled down by 2, so the overshoot is raised to make up for it: 1.70158
        // becomes about 2.595, and the dip is again about 0.1.
        const double s2 = s * 1.525;
        if (t < 0.5) {
            const double u = 2.0 * t;
            return u * u * ((s2 + 1.0) * u - s2) / 2.0;
        }
        const double u = 2.0 * t - 2.0;
        return (u * u * ((s2 + 1.0) * u + s2) + 2.0) / 2.0;
    }
    case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached for a value outside the enum, which then runs linear.
    return t;
}

// A new curve needs an entry here and a higher count; without the entry EaseName reports it as
// "Linear".
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

} // namespace

// A NaN t fails the first test's comparison and gives 0. The result itself is not clamped: back
// and elastic curves leave [0, 1] on their way.
double EvaluateEase(Ease ease, double t, double overshootOrAmplitude, double period)
{
    // The ends are exact whatever the curve, so a finished tween lands on its end value.
    if (!(t > 0.0)) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    return Evaluate(ease, t, overshootOrAmplitude, period);
}

std::string_view EaseName(Ease ease)
{
    for (const auto& [value, name] : kNames) {
        if (value == ease) {
            return name;
        }
    }
    return "Linear";
}

} // namespace engine

#pragma once
// The standard easing curves, and the one place that fixes the facility's default ease.

#include <string_view>

namespace engine {

/// An easing curve: maps linear progress in [0, 1] to eased progress.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of every tween that sets none. Callers rely on "the default ease" without naming it; an
/// out-quad start-fast, settle-soft curve suits the dialogs and icon flights that use it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Overshoot of the back eases (and amplitude of the elastic ones) when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress of t (clamped to [0, 1]); exactly 0 at 0 and 1 at 1. overshootOrAmplitude tunes the
/// back and elastic eases, period the elastic ones (0 picks the usual period). Double precision, because
/// sequences map their time through it.
double EvaluateEase(Ease ease, double t, double overshootOrAmplitude = kDefaultOvershoot, double period = 0.0);

/// The ease's name ("OutBack"), for logs and test messages.
std::string_view EaseName(Ease ease);

} // namespace engine

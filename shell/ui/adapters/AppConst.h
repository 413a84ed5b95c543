#pragma once
// AppConst: the UI's design size and the real screen's ratios to it.

namespace AppConst {

/// The design size of the UI in pixels.
inline constexpr int DesignWidth = 720;
inline constexpr int DesignHeight = 1280;
/// Kept for the match board's tuning; nothing reads them.
inline constexpr int MatchCount = 3;
inline constexpr float MatchAniTime = 0.2f;

/// Screen width / screen height.
float AspectRatio();
/// 720 / 1280.
float DesignRatio();
/// Screen width / 720.
float WidthRatio();
/// WidthRatio x 1280 / screen height.
float ScaleFactor();

} // namespace AppConst

#pragma once
// Event names used as constants across the analytics layer.

namespace EventConst {
inline constexpr const char* WATCH_VIDEO = "watch_video";
inline constexpr const char* Error_Advenue = "error_advenue";
inline constexpr const char* PLAY_VIDEO_PLATFORM = "play_video_platform";
inline constexpr const char* PLAY_INTERSTITIAL_PLATFORM = "play_interstitial_platform";
inline constexpr const char* GAME_OPEN = "game_open";
inline constexpr const char* REWARD_AD_SUCCEED = "reward_ad";
inline constexpr const char* INTER_TRY = "inter_try";
} // namespace EventConst

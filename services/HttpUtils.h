#pragma once
// The game-server client. This header holds only what the profile calls: the ranking upload, which is
// counted until the client itself exists.

#include <cstdint>

/// Static game-server client.
class HttpUtils {
public:
    HttpUtils() = delete;

    /// Uploads the player's own ranking entry; called whenever the level, stars, avatar, badge or
    /// nickname change.
    static void ReportRankData();
    /// How often ReportRankData was asked in this run.
    static std::int32_t ReportRankDataCount() { return s_ReportRankDataCount; }

private:
    static inline std::int32_t s_ReportRankDataCount = 0;
};

#pragma once
// The space trip (pinball paid in balls). This header holds only what the save-data services call:
// the ball count that reward grants add to. Until the event's saved record exists the count lives in
// memory.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The space trip's manager.
class SpaceTripManager : public Kestrel::Tools::Singleton<SpaceTripManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// With notify, first posts notification 168 (SpaceTripBallCountChange) with the value; then adds
    /// the value to the ball count (no bound).
    void UpdateBallCount(std::int32_t value, bool notify);
    /// The trip is shown (with the flag, also its package ready); never until the trip itself is built.
    /// The ball multiple of the current level.
    std::int32_t BallMultiple() const { return 0; }
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    /// Remembers the current multiple (nothing while the trip is not shown).
    void SetEnterGameMultiple() {}
    /// Sets the multiple and saves when asked (nothing while the trip is not shown).
    void SetMultiple(std::int32_t /*target*/, bool /*save*/) {}
    /// Adds balls by the entry multiple when shown.
    void GameWin() {}
    /// The ball count.
    std::int32_t ballCount() const { return m_BallCount; }

private:
    friend class Kestrel::Tools::Singleton<SpaceTripManager>;
    SpaceTripManager() = default;

    std::int32_t m_BallCount = 0;
};

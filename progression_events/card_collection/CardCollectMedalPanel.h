#pragma once
// The card collection's badge panel "UIManager/BadgeEquip/CardCollectMedalPanel", as it stands until
// the collection is built: ShowView records the badge asked for and opens nothing.

#include <cstdint>
#include <functional>

class CardCollectMedalPanel {
public:
    CardCollectMedalPanel() = delete;

    /// Opens the panel for badgeId; callback may be empty.
    static void ShowView(const std::function<void()>& /*callback*/, std::int32_t badgeId)
    {
        ++s_ShowCount;
        s_LastBadgeId = badgeId;
    }
    static std::int32_t ShowCount() { return s_ShowCount; }
    static std::int32_t LastBadgeId() { return s_LastBadgeId; }

private:
    static inline std::int32_t s_ShowCount = 0;
    static inline std::int32_t s_LastBadgeId = 0;
};

#pragma once
// The live-event switches the remote "GameConfig" entry feeds. The entry's "OpenFlag" is not read:
// the list is emptied each time and nothing adds to it, so every caller takes its normal configuration.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string_view>
#include <vector>

/// Switchable live events (names as the server knows them).
enum class ActivitySwitchType : std::int32_t {
    PickOne = 0,
    HornorPass = 1,
    GoldReserve = 2,
    ContinuousGift = 3,
    DiscountGift = 4
};

/// The list of switched-on events.
class ActivitySwitch : public Kestrel::Tools::Singleton<ActivitySwitch> {
public:
    /// Empties the list; the text is not read.
    void Init(std::string_view openFlag);
    /// True when the list holds the type (never, in this system).
    bool IsOpen(ActivitySwitchType type) const;

    std::vector<ActivitySwitchType> mOpenList;

private:
    friend class Kestrel::Tools::Singleton<ActivitySwitch>;
    ActivitySwitch() = default;
};

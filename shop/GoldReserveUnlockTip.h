#pragma once
// The dialog that announces the unlocked coin reserve. This header holds only what the profile calls;
// until the dialog exists, opening it is recorded and nothing is shown.

#include <cstdint>

/// The coin-reserve unlock announcement.
class GoldReserveUnlockTip {
public:
    GoldReserveUnlockTip() = delete;

    /// Opens the dialog; checkNext continues the home dialog queue when it closes.
    static void ShowView(bool checkNext);
    /// How often ShowView was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }

private:
    static inline std::int32_t s_ShowCount = 0;
};

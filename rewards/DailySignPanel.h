#pragma once
// The daily sign-in dialog. This header holds only what the profile calls; until the dialog exists,
// opening it is recorded and nothing is shown.

#include <cstdint>

/// The daily sign-in dialog.
class DailySignPanel {
public:
    DailySignPanel() = delete;

    /// Opens the dialog; with fromQueue it continues the home dialog queue when it closes.
    static void ShowView(bool fromQueue);
    /// How often ShowView was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }

private:
    static inline std::int32_t s_ShowCount = 0;
};

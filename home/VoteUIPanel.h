#pragma once
// The rate-us dialog. This header holds only what the profile calls; until the dialog exists, opening
// it is recorded and the callback runs at once, as if the player closed it.

#include <cstdint>
#include <functional>

/// The rate-us dialog.
class VoteUIPanel {
public:
    VoteUIPanel() = delete;

    /// Opens the dialog; callback runs when it closes.
    static void ShowView(const std::function<void()>& callback);
    /// How often ShowView was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }

private:
    static inline std::int32_t s_ShowCount = 0;
};

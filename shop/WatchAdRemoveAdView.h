#pragma once
// The watch-an-advert-to-remove-adverts offer. This header holds only what the level run calls: until
// the offer exists it never shows, so the continuation runs at once.

#include <cstdint>
#include <functional>

class WatchAdRemoveAdView {
public:
    WatchAdRemoveAdView() = delete;

    /// Shows the offer when it is due and runs then when it closes; otherwise runs then at once.
    static void ShowView(const std::function<void()>& then)
    {
        ++s_ShowCount;
        if (then) {
            then();
        }
    }
    /// How often ShowView was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }

private:
    static inline std::int32_t s_ShowCount = 0;
};

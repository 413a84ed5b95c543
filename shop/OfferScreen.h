#pragma once
// The common part of the offer screens as they stand until the shops are built: ShowView opens
// nothing; ShowSeq, the work-flow's opening with a close callback, opens nothing and answers false
// (whether a screen opened), so the work-flow goes on to its next entry. Each ShowSeq is counted.

#include <cstdint>
#include <functional>

/// Base of an offer screen stand-in; Screen is the derived type.
template <class Screen>
class OfferScreen {
public:
    OfferScreen() = delete;

    static void ShowView() {}
    /// Opens the offer as a work-flow pop-up whose close runs closeCallback once; true when it opened.
    static bool ShowSeq(const std::function<void()>& /*closeCallback*/)
    {
        ++s_ShowSeqCount;
        return false;
    }
    /// Times ShowSeq was asked in this run.
    static std::int32_t ShowSeqCount() { return s_ShowSeqCount; }

private:
    static inline std::int32_t s_ShowSeqCount = 0;
};

/// Base of an offer event's manager or configuration stand-in: never shows its home icon.
class OfferIconTest {
public:
    /// withPackage: also require the event's asset package (never ready here).
    bool IsShowIcon(bool /*withPackage*/ = false) const { return false; }
};

#pragma once
// One queued home dialog and the kinds of dialogs the home queue orders.

#include <cstdint>

/// Queueable home dialogs.
enum class DialogType : std::int32_t {
    None = 0,
    PurchaseGift = 1,
    GroupRankOpen = 2,
    GroupRankResult = 3,
    Endless = 4,
    WinningRoad = 5,
    BattlePass = 6,
    BattlePassResult = 7,
    TargetTaskOpen = 8,
    TaskOpen = 9,
    TaskProgress = 10,
    DailySign = 11,
    HundredRace = 12,
    HonorPass = 13,
    Last = 14,
};

/// One entry of the home dialog queue.
class DialogInfo {
public:
    DialogInfo(DialogType type, std::int32_t priority) : Type(type), Priority(priority) {}

    DialogType Type;
    /// A higher value is offered earlier.
    std::int32_t Priority;
    /// Set when a listener has taken the entry in the current pass.
    bool Checked = false;
    /// How often a listener opened a dialog for this entry in the current pass.
    std::int32_t ShowCount = 0;

    void MarkChecked() { Checked = true; }
    void UnChecked() { Checked = false; }
    void WaitShow() { ++ShowCount; }
    void Reset()
    {
        ShowCount = 0;
        Checked = false;
    }
};

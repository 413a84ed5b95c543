#pragma once
// MoreFlowerTip ("UIManager/DecorationUI/MoreFlowerTip"): the tip shown when the player lacks flowers
// or taps the flower counter. "Frame/BtnClose" and the mask close it; "Frame/Bottom/BtnStart" closes
// it and enters the current level, and is off once the player has passed the last level. One tip
// lives while it is open; closing destroys it.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <functional>

/// The more-flowers tip.
class MoreFlowerTip : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/DecorationUI/MoreFlowerTip";

    MoreFlowerTip() = default;
    MoreFlowerTip(const MoreFlowerTip& other) : DialogBase(other) {}

    /// Opens the tip with the open animation (loaded once while it is open).
    static void ShowView();
    /// Closes the open tip with the close animation, then clears Instance, destroys it and runs then.
    static void HideView(std::function<void()> then);
    /// The open tip, or null.
    static MoreFlowerTip* Instance() { return s_Instance.Get(); }

    /// A tap on the mask closes the tip.
    void OnMaskClick() override;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    static inline engine::Ref<MoreFlowerTip> s_Instance;
};

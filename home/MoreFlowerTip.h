#pragma once
// MoreFlowerTip ("UIManager/DecorationUI/MoreFlowerTip"): the tip shown when the player lacks flowers
// or taps the flower counter; it suggests playing a level and can start one.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <functional>

/// The more-flowers tip.
class MoreFlowerTip : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/DecorationUI/MoreFlowerTip";

    MoreFlowerTip() = default;
    MoreFlowerTip(const MoreFlowerTip& other) : DialogBase(other) {}

    /// Opens the tip (one while it is open).
    static void ShowView();
    /// Closes the tip, destroys it, then runs then.
    static void HideView(std::function<void()> then);
    /// The open tip, or null.
    static MoreFlowerTip* Instance() { return s_Instance.Get(); }

private:
    static inline engine::Ref<MoreFlowerTip> s_Instance;
};

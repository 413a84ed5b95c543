#pragma once
// GoldReserveUnlockTip: the dialog "UIManager/GoldReserve/GoldReserveUnlockTip" that presents the coin
// reserve before it is unlocked: the reserve's bar with the threshold's marker and the level. Each of
// its buttons and its mask closes it, and its close marks the reserve unlocked.

#include "foundation/ui_base/DialogBase.h"
#include "shop/GoldReserveTip.h"

#include "engine/core/Ref.h"

class GoldReserveUnlockTip : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/GoldReserve/GoldReserveUnlockTip";

    GoldReserveUnlockTip() = default;
    GoldReserveUnlockTip(const GoldReserveUnlockTip& other) : DialogBase(other) {}

    /// The open dialog, or null.
    static GoldReserveUnlockTip* Instance() { return mInstance.Get(); }
    /// Opens and fills the dialog; checkNext continues the home dialog queue when it closes.
    static void ShowView(bool checkNext);

    /// Fills it from the current reserve level.
    void Fill();
    /// Closes it (when interactable); at the end the reserve is marked unlocked.
    void CloseTip();
    void OnMaskClick() override { CloseTip(); }

    GoldReserveControls controls;
    engine::Ref<engine::GameObject> btnGrayImg;

protected:
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    bool m_Bound = false;
    static inline engine::Ref<GoldReserveUnlockTip> mInstance;
};

#pragma once
// DialogBaseEx: a dialog that its opener shows through ShowEx (it does not show itself on its first
// frame) and that hides a showing banner advert while it is open in the game scene.

#include "foundation/ui_base/DialogBase.h"

/// A dialog shown by its opener that keeps the banner out of its way.
class DialogBaseEx : public DialogBase {
public:
    /// No effect: the opener shows the dialog through ShowEx.
    void Show() override {}
    /// Hiding begins: the banner record is cleared.
    void OnBeginHide() override { mNeedRecoverBanner = false; }
    /// The banner check, for subclasses that react to being enabled themselves.
    void BaseOnEnable();
    /// True while the dialog has hidden a banner that was showing when it was enabled.
    bool NeedRecoverBanner() const { return mNeedRecoverBanner; }

protected:
    DialogBaseEx() = default;
    DialogBaseEx(const DialogBaseEx& other) = default;

    void OnEnable() override;

    bool mNeedRecoverBanner = false;
};

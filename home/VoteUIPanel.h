#pragma once
// VoteUIPanel ("UIManager/VoteUIPanel/VoteUIPanel"): the rate-us dialog the level run opens after the
// listed wins. Declining or closing continues; accepting records the vote, continues, then opens the
// game's page in the store app. The caller's continuation runs in every case (at once when the dialog
// cannot be opened), so the win flow goes on.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <functional>

/// The rate-us dialog.
class VoteUIPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/VoteUIPanel/VoteUIPanel";
    static constexpr const char* kMarketPackage = "com.android.vending";

    VoteUIPanel() = default;
    VoteUIPanel(const VoteUIPanel& other) : DialogBase(other) {}

    /// Opens the dialog; onCallBack runs when it closes.
    static void ShowView(const std::function<void()>& onCallBack);
    /// How often ShowView was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }
    /// The open dialog, or null.
    static VoteUIPanel* Instance() { return mInstance.Get(); }

    /// Shows the existing dialog with a new continuation.
    void Show(const std::function<void()>& onCallBack);
    /// The parameterless show does nothing: the dialog opens only with a continuation.
    void Show() override {}
    /// Closes and then continues; nothing is recorded.
    void OnCloseClick();
    /// Records the vote, closes, continues, then opens the store page.
    void OnYesClick();

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    std::function<void()> mCloseCallback;

    static inline engine::Ref<VoteUIPanel> mInstance;
    static inline std::int32_t s_ShowCount = 0;
};

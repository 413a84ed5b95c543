#pragma once
// WatchAdRemoveAdView: the offer "UIManager/WatchAdRemoveAd/WatchAdRemoveAdView" shown before a level
// when a rewarded advert is ready, the offer is due and adverts are not removed already. Watching the
// advert buys the configured ad-free time; either button closes the offer and the level entry goes on.

#include "foundation/ui_base/DialogBaseEx.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

class WatchAdRemoveAdView : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/WatchAdRemoveAd/WatchAdRemoveAdView";

    WatchAdRemoveAdView() = default;
    WatchAdRemoveAdView(const WatchAdRemoveAdView& other) : DialogBaseEx(other) {}

    /// The offer gate: shows the offer when it is due and runs cb when it closes; otherwise runs cb at
    /// once.
    static void ShowView(const std::function<void()>& cb);
    /// How often the gate was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }
    /// The open offer, or null.
    static WatchAdRemoveAdView* Instance() { return mInstance.Get(); }

    /// Opens the offer with its animation and counts it; cb runs when it closes.
    void Show(std::function<void()> cb);
    void OnBtnGetClick();
    void OnBtnCloseClick();

    static void ResetStatics()
    {
        s_ShowCount = 0;
        mInstance = nullptr;
    }

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void CloseAndContinue();

    std::function<void()> mCloseCallback;
    static inline engine::Ref<WatchAdRemoveAdView> mInstance;
    static inline std::int32_t s_ShowCount = 0;
};

#pragma once
// HonorPassBuyPannel ("UIManager/HonorPass/HonorPassBuyPannel"): the premium track's offer: its price
// on "BuyButtonGo/text" and the season's countdown. The buy button asks the store for the track; the
// completion owns it and closes the panel, a cancel or a failure leaves everything as it was.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

namespace engine {
class GameObject;
}
class CountDown;

/// The premium track's offer.
class HonorPassBuyPannel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/HonorPass/HonorPassBuyPannel";

    HonorPassBuyPannel() = default;
    HonorPassBuyPannel(const HonorPassBuyPannel& other) : DialogBaseEx(other) {}

    static void ShowView();
    /// The buy button: nothing while the track is owned or a purchase waits.
    void OnBuy();

    engine::Ref<engine::GameObject> BuyButtonGo;
    engine::Ref<CountDown> countDown;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
};

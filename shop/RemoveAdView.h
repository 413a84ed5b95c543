#pragma once
// RemoveAdView: the offer dialog "UIManager/RemoveAd/RemoveAdView" that sells the remove-ads-plus-coins
// pack, opened from the home screen's no-ads button and from the home pop-up sequence. Its parts pop in
// once it has come in; buying the pack (through the store) switches adverts off for good and grants its
// coins, then the home screen refreshes, the reward list shows and the dialog closes.

#include "foundation/ui_base/DialogBaseEx.h"
#include "services/ShopModel.h"

#include "engine/core/Ref.h"

#include <functional>
#include <optional>

namespace engine {
class SkeletonGraphic;
class TextGraphic;
class Transform;
} // namespace engine

class RemoveAdView : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/RemoveAd/RemoveAdView";

    RemoveAdView() = default;
    RemoveAdView(const RemoveAdView& other) : DialogBaseEx(other) {}

    /// The open offer, or null.
    static RemoveAdView* Instance() { return mInstance.Get(); }
    /// Opens the offer (one instance).
    static void ShowView();
    /// Opens the offer as a pop-up of the home sequence; closeCallback runs once when it closes. True
    /// when it opened.
    static bool ShowSeq(std::function<void()> closeCallback);

    /// Shows the dialog, then pops its parts in.
    void ShowEx() override;
    /// The buy button: buys the offered pack.
    void OnBuyClick();

    /// The offered pack: the catalogue's first ad removal with coins, or none.
    std::optional<ShopModel> mShopModel;
    engine::Ref<engine::SkeletonGraphic> m_Ske;
    engine::Ref<engine::TextGraphic> m_TxtRewardNum;
    engine::Ref<engine::TextGraphic> m_TxtPrice;
    engine::Ref<engine::Transform> m_TransAni11;
    engine::Ref<engine::Transform> m_TransAni12;
    engine::Ref<engine::Transform> m_TransAni13;
    engine::Ref<engine::Transform> m_TransAni2;
    engine::Ref<engine::Transform> m_TransAni3;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void PopIn();
    /// The pack was bought: the home screen's refresh, the reward list, the close.
    void OnBought();

    static inline engine::Ref<RemoveAdView> mInstance;
};

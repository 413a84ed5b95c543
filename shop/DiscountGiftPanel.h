#pragma once
// The discount gift's dialog "UIManager/DiscountGiftPanel/DiscountGiftPanel": the gift opens, and at its
// "open" event the contents, the old price and then the buy button appear. Buying goes through the
// store; the contents and the bought mark are granted together at the completion, then the dialog shows
// the reward list and closes.

#include "foundation/ui_base/DialogBase.h"
#include "services/ConfigModels.h"
#include "services/ShopModel.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class TextGraphic;
class Transform;
} // namespace engine

class CountDown;

/// One reward cell of the dialog.
class DiscountGiftItem : public engine::Component {
public:
    DiscountGiftItem() = default;
    DiscountGiftItem(const DiscountGiftItem& other) : engine::Component(other) {}

    engine::Ref<engine::Image> awardImage;
    engine::Ref<engine::TextGraphic> awardNumberText;

    void InitData(std::int32_t awardId, std::int32_t awardCount);

protected:
    void Awake() override;

private:
    void Bind();
};

class DiscountGiftPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/DiscountGiftPanel/DiscountGiftPanel";

    DiscountGiftPanel() = default;
    DiscountGiftPanel(const DiscountGiftPanel& other) : DialogBase(other) {}

    /// The open panel, or null.
    static DiscountGiftPanel* Instance() { return mInstance.Get(); }
    /// Loads the panel when none is alive, then shows it.
    static void ShowView();
    /// ShowView as a pop-up of the home sequence; closeCallback runs once when it closes. True when it opened.
    static bool ShowSeq(std::function<void()> closeCallback);
    /// Forgets the open panel (a new run).
    static void Reset() { mInstance = nullptr; }

    /// Closes unless it animates; the reward fly-in overlay closes with it.
    void Close() override;
    float GetMaskAlpha() const override { return 0.88f; }
    /// The buy button.
    void OnBuyClick();
    /// The gift's "open" event: the contents and prices come in.
    void ShowGift();

    engine::Ref<engine::Button> m_ButClose;
    engine::Ref<engine::Transform> m_CoinTrans;
    engine::Ref<engine::TextGraphic> m_CoinNumTxt;
    bool isPlayAni = false;
    engine::Ref<engine::Transform> m_AwardRoot;
    engine::Ref<engine::Transform> m_oldPriceT;
    engine::Ref<engine::TextGraphic> m_oldPriceText;
    engine::Ref<engine::Button> m_newPriceBut;
    engine::Ref<engine::TextGraphic> m_newPriceText;
    engine::Ref<engine::TextGraphic> m_newPriceText2;
    engine::Ref<engine::SkeletonGraphic> m_giftSpine;
    bool _playLoopSpineAim = true;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::Transform> _petRoot;
    std::optional<ShopModel> mShopModel;
    DiscountGiftData _data;
    engine::Ref<engine::Transform> _topRoot;
    engine::Ref<engine::GameObject> _topItem;
    engine::Ref<engine::Transform> _downRoot;
    engine::Ref<engine::GameObject> _downItem;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneSecondExecute() override {}

private:
    void FillRewards();
    void OnBought();

    static inline engine::Ref<DiscountGiftPanel> mInstance;
};

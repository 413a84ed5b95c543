#pragma once
// ContinuousGiftPanel: the gift chain's dialog from the default asset package. Up to six unclaimed boxes
// stand on anchors 0 to 5 (anchor 6 is where the next one enters); only the first is unlocked. A claim
// (at once for a free box, at the store's completion for a paid one) marks, saves and grants the box in
// one commit before any animation, then the chain moves up and the panel is rebuilt from the record.

#include "shop/ContinuousGiftManager.h"

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"
#include "foundation/ui_base/ItemBase.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

class AwardTip;
class ContinuousGiftPanel;
class CountDown;

/// One box of the chain.
class ContinuousRewardBox : public ItemBase {
public:
    ContinuousRewardBox() = default;
    ContinuousRewardBox(const ContinuousRewardBox& other) : ItemBase(other) {}

    void SetData(ContinuousGift::ContinuousGiftConfigItem& item, ContinuousGiftPanel& panel);
    void RefreshUI();
    void OnClickBuy();
    /// The claim has been granted: the tick, the reward pop-ups, then the chain moves.
    void BuySuccess(bool isSuccess);
    void PlayUnLockAnimation();
    bool IsGetReward() const { return isGetReward; }
    std::int32_t Id() const { return m_Id; }

    engine::Ref<engine::GameObject> btn_info;
    engine::Ref<engine::GameObject> btn_buy;
    engine::Ref<engine::GameObject> item_1;
    engine::Ref<engine::GameObject> item_2;
    engine::Ref<engine::GameObject> item_box;
    engine::Ref<engine::GameObject> lockSpine;
    engine::Ref<engine::GameObject> buttonEffect;
    engine::Ref<engine::Transform> rewardAnimationTransform;
    engine::Ref<engine::Image> Bg;
    std::int32_t skinId = 0;

private:
    void Bind();
    void FillCell(engine::GameObject& cell, std::int32_t id, std::int32_t count);

    ContinuousGiftPanel* continuousGiftPanel = nullptr;
    std::int32_t m_Id = 0;
    bool isGetReward = false;
    AwardTip* _awardTip = nullptr;
};

class ContinuousGiftPanel : public DialogBaseEx {
public:
    static constexpr const char* kPath =
        "Assets/Modules_Res/Bundles/Modules/ContinuousGift/Prefabs/ContinuousGiftPanel";
    static constexpr const char* kSprites = "Assets/Modules_Res/Bundles/Modules/ContinuousGift/Sprites/";
    static constexpr std::size_t kShown = 6;

    ContinuousGiftPanel() = default;
    ContinuousGiftPanel(const ContinuousGiftPanel& other) : DialogBaseEx(other) {}

    static void ShowView();
    /// As ShowView for the home sequence: true when it opened (closeCallback then runs once at its close).
    static bool ShowSeq(std::function<void()> closeCallback);
    void ShowEx() override;
    /// Gone at once, without the closing animation.
    void DoHide(std::function<void()> cb, bool force) override;

    /// The unclaimed boxes in chain order, at most six.
    static std::vector<ContinuousGift::ContinuousGiftConfigItem*> GetContinuousGiftConfigItems();
    void RefreshUI();
    void SetSkin();
    void PlayBuySuccessAnimation();
    /// A sprite of the package's ContinuousGift folder, or null.
    static std::shared_ptr<const engine::Sprite> LoadSprite(const std::string& relative);

    std::vector<engine::Ref<engine::Transform>> itemPositions;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> end;
    engine::Ref<CountDown> countDown;
    std::int32_t skinId = 0;
    std::vector<engine::Ref<ContinuousRewardBox>> continuousRewardBoxGos;
    engine::Ref<engine::Image> Img_titleBg;
    engine::Ref<engine::TextGraphic> Text_titleLabel;
    engine::Ref<engine::Image> Img_path;
    engine::Ref<engine::Image> Img_endBg;
    float initTitleY = 0.0f;
    engine::Ref<engine::Transform> _flyRoot;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    static ContinuousGiftPanel* Open();
};

#pragma once
// ContinuousGiftVerticalPanel: the vertical gift chain's dialog "UIManager/ContinuousGiftVertical/
// ContinuousGiftVerticalPanel", three boxes at a time, only the first unlocked. A claim marks, saves and
// grants the box in one commit; its rewards then pop up (a card bag opens the card collection's bag view
// where its pop-up stands) and the chain moves up.

#include "shop/ContinuousGiftVerticalManager.h"

#include "engine/arch/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "foundation/ui_base/ItemBase.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
struct Sprite;
class Transform;
} // namespace engine

class AwardTip;
class ContinuousGiftVerticalPanel;
class CountDown;

class ContinuousGiftVerticalItem : public ItemBase {
public:
    static constexpr const char* kPreviewProps = "UIManager/ContinuousGiftVertical/PreviewProps_2";

    ContinuousGiftVerticalItem() = default;
    ContinuousGiftVerticalItem(const ContinuousGiftVerticalItem& other) : ItemBase(other) {}

    void SetData(ContinuousGiftConfigVerticalItem& item, ContinuousGiftVerticalPanel& panel);
    void RefreshUI();
    void Buy();
    void BuySuccess(bool isSuccess);
    void PlayUnLockAnimation();
    bool TipIsShow() const { return tipIsShow; }

    engine::Ref<engine::Transform> propsTransform;
    engine::Ref<engine::GameObject> itemBox;
    engine::Ref<engine::GameObject> btnInfo;
    engine::Ref<engine::GameObject> btnGetReward;
    engine::Ref<engine::GameObject> lockSkeletonGraphic;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::GameObject> awardTip;
    engine::Ref<AwardTip> m_AwardTip;
    engine::Ref<engine::Transform> rewardAnimationTransform;
    std::map<std::string, std::shared_ptr<const engine::Sprite>> spritesDic;

protected:
    void OnItemDestroy() override;

private:
    void Bind();
    void OnGlobalClick();

    std::int32_t m_Id = 0;
    ContinuousGiftVerticalPanel* continuousGiftVerticalPanel = nullptr;
    bool tipIsShow = false;
    bool isGetReward = false;
    bool mEventFlag = false;
    engine::Delegate<void()> m_ClickListener;
};

class ContinuousGiftVerticalPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/ContinuousGiftVertical/ContinuousGiftVerticalPanel";
    static constexpr std::size_t kShown = 3;

    ContinuousGiftVerticalPanel() = default;
    ContinuousGiftVerticalPanel(const ContinuousGiftVerticalPanel& other) : DialogBase(other) {}

    static void ShowView();
    /// As ShowView for the home sequence: true when it opened (closeCallback then runs once at its close).
    static bool ShowSeq(std::function<void()> closeCallback);
    static std::vector<ContinuousGiftConfigVerticalItem*> GetContinuousGiftConfigItems();
    void RefreshUI();
    void PlayBuySuccessAnimation();

    std::vector<engine::Ref<engine::Transform>> itemsPosition;
    engine::Ref<engine::GameObject> item;
    engine::Ref<engine::GameObject> end;
    engine::Ref<CountDown> countDown;
    std::int32_t skinId = 0;
    std::vector<engine::Ref<ContinuousGiftVerticalItem>> itemGos;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
};

#pragma once
// The limited-time pack's screens: the dialog "UIManager/LimitedTimePack/LimitedTimePackView" (an animated
// gift, the time left, up to three main and nine further reward cells, the buy button) and its reward
// cell; and the home page's button, which shows the time left and opens the dialog. The dialog opens
// through the event panel registry with its own entrance (no base animation) and closes at once; the
// purchase itself is the manager's (granted at the store's completion), after which the dialog shows
// the reward list and closes.

#include "foundation/ui_base/DialogBaseEx.h"
#include "foundation/ui_base/ItemBase.h"
#include "rewards/AwardItem.h"
#include "services/UserData.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class Image;
class Label;
class SkeletonGraphic;
class TextGraphic;
class Transform;
} // namespace engine

class CountDown;
class LimitedTimePackConfig;

/// A reward cell of the dialog: coins show the shop's coin picture.
class LimitedTimePackItem : public AwardItem {
public:
    LimitedTimePackItem() = default;
    LimitedTimePackItem(const LimitedTimePackItem& other) = default;
    void Init(std::int32_t itemId, std::int32_t itemNum, bool isTipAward) override;
};

class LimitedTimePackView : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/LimitedTimePack/LimitedTimePackView";
    static constexpr int kBigCells = 3;
    static constexpr int kSmallCells = 9;

    LimitedTimePackView() = default;
    LimitedTimePackView(const LimitedTimePackView& other) : DialogBaseEx(other) {}

    /// Opens the dialog (the open one, or a new one).
    static void ShowView();
    /// Opens it as a pop-up of a sequence; closeCallback runs once when it closes. True when it opened.
    static bool ShowSeq(std::function<void()> closeCallback);

    /// Shows the dialog at once, interactable; its own entrance plays from its start.
    void ShowEx() override;
    /// Closes at once: no animation, the object destroyed, the close callback once, then cb.
    void DoHide(std::function<void()> cb, bool force) override;
    /// The pack was bought (already granted and marked): the reward list, then the close.
    void BuySuccess(const ItemCountMap& rewards);
    /// The buy button.
    void OnBuyClick();
    /// Adds the entries of a reward text to awardDict (a repeated id summed).
    static void MergeAwards(std::string_view awards, ItemCountMap& awardDict);
    /// Fills one reward row from its first child's cell, at most maxCnt cells.
    static void SetUpRewards(engine::Transform* root, std::string_view rewardStr, int maxCnt);

    engine::Ref<engine::GameObject> m_BtnBuy;
    engine::Ref<engine::Transform> m_RewardRoot;
    engine::Ref<engine::Transform> m_TransAni1;
    engine::Ref<engine::Transform> m_TransAni2;
    engine::Ref<engine::Transform> m_TransAni3;
    engine::Ref<engine::Transform> m_TransAni4;
    engine::Ref<engine::Transform> m_TransAni5;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::TextGraphic> _txtTitle;
    engine::Ref<engine::SkeletonGraphic> m_giftSpine;
    bool _playLoopSpineAim = true;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void ShowAni();
    void ShowSpineIdleLoop();
};

/// The home page's button of the offer: the time left; a tap opens the dialog.
class LimitedTimePackButton : public ItemBase {
public:
    LimitedTimePackButton() = default;
    LimitedTimePackButton(const LimitedTimePackButton& other) : ItemBase(other) {}

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;

    /// The label shows the time to the edition's end.
    void UpdateTimerText();

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};

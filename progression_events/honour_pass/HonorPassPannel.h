#pragma once
// HonorPassPannel ("UIManager/HonorPass/HonorPassPannel"): the pass panel. One row per pass level
// (HonorPassReward), the next level and its points at the head, the season's countdown, the buy buttons
// and the rules layer. While it is open it applies the pending points in 0.5 s steps (each saved), then
// moves the level marker from the level it opened at to the level reached and rebuilds the rows. It
// shows and hides without the dialog animations; opened by the home dialog queue it hands the queue on
// when it closes.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class ScrollRect;
class SkeletonGraphic;
class Transform;
} // namespace engine

class AwardItem;
class CountDown;
class HonorPassConfig;
struct HonorPassLevelConfigItem;
class HonorPassReward;

/// The pass panel.
class HonorPassPannel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/HonorPass/HonorPassPannel";
    /// The height of one row in the list.
    static constexpr float kRowHeight = 180.0f;

    HonorPassPannel() = default;
    HonorPassPannel(const HonorPassPannel& other) : DialogBaseEx(other) {}

    /// Opens the panel (the open one when there is one); with checkNext it hands the home dialog queue
    /// on when it closes.
    static void ShowView(bool checkNext);
    /// The open panel, or null.
    static HonorPassPannel* Opened();
    /// Tests: how often the panel was opened and with which checkNext, in this run.
    static const std::vector<bool>& Openings() { return s_Openings; }
    static void Clear() { s_Openings.clear(); }

    void ShowEx() override;
    /// Destroys the panel at once, runs the dialog-close step (the queue goes on), then cb.
    void DoHide(std::function<void()> cb, bool force) override;

    /// The row of the level, or null.
    HonorPassReward* GetPassRewardByLevel(std::int32_t level) const;
    /// The vertical scroll position that shows the level.
    float GetScrollViewPosition(float level) const;
    void SetLineSpinePosition(std::int32_t level);
    void RefreshHeadUI();
    void CreateReward();
    /// Applies one pending step and goes on until nothing is pending, then moves the marker.
    void PlayAnimation();
    void PlayLineAnimation();
    /// The fly-out of a claimed single item (a card bag goes to the bag screen instead).
    void ShowRewardAni(AwardItem* item);

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

    engine::Ref<engine::GameObject> levelUpEffect;
    engine::Ref<engine::GameObject> PassReward;
    engine::Ref<engine::GameObject> TipButton;
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::GameObject> BuyButton2;
    engine::Ref<engine::GameObject> TipMask;
    engine::Ref<engine::Label> ExpText;
    engine::Ref<engine::Label> MyLevelText;
    engine::Ref<engine::Transform> m_LevelUpEffect;
    engine::Ref<engine::Image> ProgressBarImage;
    engine::Ref<engine::Transform> RewardsFather;
    engine::Ref<engine::GameObject> PremiumButton;
    engine::Ref<CountDown> countDown;
    HonorPassConfig* honorPassConfig = nullptr;
    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<engine::Transform> m_RewardRoot;
    /// The level being filled (an index of the level list), -1 for none.
    std::int32_t nextPassConfig = -1;
    std::vector<engine::Ref<engine::GameObject>> passRewardGos;
    std::int32_t currentLevel = 0;
    std::int32_t newLevel = 0;
    engine::Ref<engine::SkeletonGraphic> spineLine;
    std::int32_t skinId = 0;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    static inline std::vector<bool> s_Openings;
};

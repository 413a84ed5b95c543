#pragma once
// CommonRewardTip ("UIManager/Common/CommonRewardTip"): a short overlay that animates a reward box. The
// box shows where the caller's icon sits and plays "idle", then flies along its "move" animation to the
// middle; the overlay then closes and calls the caller back (who opens the chest dialog). A graphic
// without an initial "idle" never reaches "move", and the overlay then stays open.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class TrackEntry;
class Transform;
} // namespace engine

/// The box-opening animation overlay.
class CommonRewardTip : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/Common/CommonRewardTip";

    CommonRewardTip() = default;
    CommonRewardTip(const CommonRewardTip& other) : ItemBase(other) {}

    /// The overlay, made from the template once.
    static CommonRewardTip& Instance();
    static CommonRewardTip* Existing() { return instance.Get(); }

    void Init(engine::Transform& root);
    /// The lucky wheel's box: the common gift box with skinName at 0.35 from originPos lowered by 0.2.
    void ShowTurntableSpine(const std::string& skinName, const engine::Vector3& originPos,
                            std::function<void()> onFinish);
    /// The group-rank box at 0.26 from originPos lowered by 0.1.
    void ShowGroupRankSpine(const std::string& skinName, const engine::Vector3& originPos,
                            std::function<void()> onFinish);
    /// The winning-road box at 0.3 from originPos (the skin is not applied).
    void ShowWinningRoadSpine(const engine::Vector3& originPos, std::function<void()> onFinish,
                              const std::string& skinName = {});
    /// The gift box at 0.5 from originPos.
    void ShowRewardSpine(const engine::Vector3& originPos, std::function<void()> onFinish);
    /// Puts the graphics back, clears the instance, destroys the overlay, then runs the finish callback.
    void CloseUI() override;

    engine::SkeletonGraphic* CurrentGraphic() const { return m_SkeletonGraphic.Get(); }
    engine::Transform* SkeletonRoot() const { return m_SkeletonRoot.Get(); }
    engine::Transform* EndMarker() const { return m_EndTrans.Get(); }
    engine::Transform* StartMarker() const { return m_StartTrans.Get(); }

private:
    /// Shows one graphic for an entry point.
    void ShowSpine(engine::SkeletonGraphic* graphic, const std::string* skinName, float scale,
                   const engine::Vector3& at, std::function<void()> onFinish, bool winningRoad, bool turn);
    void InitCurSpine(engine::SkeletonGraphic& graphic);
    void Subscribe(engine::SkeletonGraphic& graphic);
    void OnAnimationStart(engine::TrackEntry& entry);
    void OnAnimationComplete(engine::TrackEntry& entry);
    /// The box leaves "idle": back to the origin, the "start" marker where it stood, "move" plays.
    void StartMove(bool reinitialise);
    /// Plays animation once on track 0; reinitialise makes the graphic's state afresh (with the events
    /// subscribed again), which is never done from within that state's own report.
    void PlayBoxAnim(const std::string& animation, bool reinitialise);

    engine::Ref<engine::GameObject> m_Mask;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::SkeletonGraphic> m_SkeletonGraphic;
    engine::Ref<engine::Transform> m_SkeletonRoot;
    engine::Ref<engine::SkeletonGraphic> m_GiftSkeletonGraphic;
    engine::Ref<engine::SkeletonGraphic> m_BoxSkeletonGraphic;
    engine::Ref<engine::SkeletonGraphic> m_BoxSkeletonGraphic2;
    engine::Ref<engine::SkeletonGraphic> m_CommonGiftBoxSpine;
    std::string m_IdleState = "idle";
    std::string m_MoveState = "move";
    std::string m_OpenState = "open";
    engine::Ref<engine::Button> m_TapBtn;
    engine::Ref<engine::Transform> m_StartTrans;
    engine::Ref<engine::Transform> m_EndTrans;
    engine::Vector3 m_OrignPos;
    std::function<void()> m_FinishCb;
    bool isWinningRoadSpine = false;
    bool isTurnSpine = false;
    engine::Ref<engine::Button> m_MaskCloseBtn;
    std::uint64_t m_StartListener = 0;
    std::uint64_t m_CompleteListener = 0;
    bool m_Closed = false;

    static inline engine::Ref<CommonRewardTip> instance;
};

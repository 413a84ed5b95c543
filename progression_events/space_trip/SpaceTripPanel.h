#pragma once
// SpaceTripPanel (the package's ".../SpaceTrip/Prefabs/SpaceTripPanel"): the space trip's pinball. The
// player pulls the launcher to shoot a ball among elastic barriers; contacts count up to 10 (the
// eleventh makes 20), the landing slot multiplies (1, 2, 3, 10, 3, 2, 1) and so does the shot
// multiplier chosen on the button (1, 5, 10, 20, 50), paid in balls per shot. The tokens climb the
// stage ladder: they and the rewards of the stages they complete are saved at the landing; the
// animations after it (score badge, bar, box view, fly-out) only show what is already saved.
//
// The machine is "Go_Machine", the root of a 2D simulation scaled to the screen; the ball's body, the
// barriers, walls, bottom, flap and the six dividers live under it.

#include "progression_events/space_trip/SpaceTripData.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class Rigidbody2D;
class SkeletonGraphic;
class Transform;
struct PhysicsMaterial2D;
} // namespace engine
class AwardItem;
class AwardTip;
class CountDown;
class SpaceTripCollisionCheck;
class SpaceTripElasticBarrier;

/// The pinball dialog.
class SpaceTripPanel : public DialogBaseEx {
public:
    /// Seconds in which the bar fills one whole stage.
    static constexpr float UpgradeInterval = 2.0f;
    /// Where the ball waits on the launcher, in the machine's units.
    static constexpr float kBallX = 235.0f;
    static constexpr float kBallY = 27.0f;

    SpaceTripPanel() = default;
    SpaceTripPanel(const SpaceTripPanel& other) : DialogBaseEx(other) {}

    /// Opens the dialog from the package and shows it at once, keeping closeCallback for its close; when
    /// none is made (already open, or no template), runs closeCallback at once.
    static void ShowView(std::function<void()> closeCallback = {});
    /// The machine's scale for a screen: (height / width) / 1.7777778, within 1..1.2.
    static float MachineScale(int width, int height);
    /// The cycle of the shot multiplier: 1, 5, 10, 20, 50, 1 (anything else goes to 1).
    static std::int32_t NextMultiple(std::int32_t multiple);
    /// The landing slot of a local x among the dividers' x: (slot multiplier, label mark).
    static std::pair<std::int32_t, std::int32_t> SlotOf(float x, const std::vector<float>& dividers);

    /// Fires a shot with the handle pulled by pull (0..110).
    void DragEnd(float pull);
    /// Whether the balls cover the shot multiplier; raises the tip when not.
    bool CheckBallIsEnough();
    /// Ends the guide step showing.
    void HideGudie();
    /// Hit effect of barrier index (the walls borrow barriers 2 and 4).
    void PlayHit(std::size_t index);
    /// A counted contact.
    void AddCollisionScore();
    /// The bottom contact: the landing.
    void CollisionOver();
    /// A push on the ball for the next step, in the machine's units.
    void AddBallForce(const engine::Vector2& force);
    /// Whether a drag may start a shot now (not playing, not finished, not during the second guide).
    bool CanStartDrag() const;

    // ----- for the screens and tests that read the panel -----
    bool IsPlaying() const { return isPlaying; }
    bool IsGuiding0() const { return isGuiding0; }
    bool IsGuiding1() const { return isGuiding1; }
    std::int32_t CollisionScore() const { return _collisionScore; }
    bool ActivityIsOver() const { return activityIsOver; }
    /// Tokens of the last landing (what the saved progress took).
    std::int32_t LastTokens() const { return m_LastTokens; }
    const std::vector<engine::Ref<SpaceTripElasticBarrier>>& Barriers() const { return elasticBarriers; }

    // Template bindings (names as in the template).
    engine::Ref<engine::GameObject> btn_close, Go_TipBtn, Go_Tips, Go_showReward;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> Go_Machine;
    engine::Ref<engine::Image> img_expProgress;
    engine::Ref<engine::Label> txt_exp, txt_stage;
    engine::Ref<AwardItem> awardItem;
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::Label> txt_totalScore, txt_ballcount;
    engine::Ref<engine::Image> img_mult;
    engine::Ref<engine::Label> txt_mult;
    engine::Ref<engine::Rigidbody2D> rig_ball;
    engine::Ref<engine::GameObject> ball_trail;
    engine::Ref<engine::SkeletonGraphic> skeleton_pull, skeleton_flap, skeleton_arrow, skeleton_guang, skeleton_xhd,
        skeleton_chukou;
    engine::Ref<engine::Transform> elasticBarrier, elasticBarrierEff;
    std::vector<engine::Ref<SpaceTripElasticBarrier>> elasticBarriers;
    std::vector<engine::Ref<engine::Transform>> Colliders;
    engine::Ref<engine::Transform> Collider_left, Collider_right;
    engine::Ref<engine::GameObject> Collider_flap, boom_red, boom_greeb;
    engine::Ref<engine::Label> txt_collisionScore;
    engine::Ref<engine::GameObject> img_score;
    engine::Ref<engine::Label> txt_score;
    engine::Ref<engine::ParticleSystem> particleSystem_score, particleSystem_scoreBoom;
    engine::Ref<engine::Image> txt_multScore;
    std::vector<engine::Ref<engine::Image>> txt_multScores;
    engine::Ref<engine::Label> txt_addScore;
    engine::Ref<engine::Transform> addScorePanel, addScorePool;
    engine::Ref<engine::Label> txt_tipNoBalls;
    engine::Ref<engine::GameObject> Guide;
    engine::Ref<engine::Label> guide_tip;
    engine::Ref<engine::Image> guide_tips;
    engine::Ref<engine::GameObject> Obj_finger;
    engine::Ref<engine::Animator> ani_finger;

    void ShowEx() override;
    void DoHide(std::function<void()> cb, bool force) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;
    void OneFrameExecute() override;

private:
    SpaceTrip::SpaceTripConfig& Config() const;
    SpaceTrip::PlayerDataSpaceTrip& Player() const;
    void OnClose();
    void OnMultiplierTap();
    void ShowHelp();
    void OpenRewardList();
    void ShowBoxPreview();
    void CheckGuide();
    void RefreshStageBar();
    void RefreshStageLabel(std::int32_t stage);
    void RefreshStageReward();
    void RefreshBallCount();
    void RefreshMultButton();
    void ShowAddScore(std::int32_t score);
    void PlayLandingScore(std::int32_t slot, std::int32_t mark, std::int32_t counter, std::int32_t multiple);
    void BeginTokenAnimation(std::int32_t tokens);
    void ShowRewardAni(std::int32_t stage);
    void GameOver();
    std::vector<SpaceTripCollisionCheck*> Checks() const;

    std::shared_ptr<const engine::PhysicsMaterial2D> material2D0, material2D1;
    AwardTip* _awardTip = nullptr;
    engine::Ref<engine::GameObject> m_AwardTipObject;
    bool isPlaying = false;
    bool activityIsOver = false;
    bool isBox = false;
    bool m_Landed = false;
    std::int32_t _collisionScore = 0;
    std::int32_t _curLvel = 0;
    std::int32_t _curExp = 0;
    std::int32_t _getExp = 0;
    bool BeginUpgradeAni = false;
    bool isGuiding0 = false;
    bool isGuiding1 = false;
    std::int32_t m_LastTokens = 0;
    engine::Vector2 m_ScoreHome;
};

// The pinball's binding: its objects found in the template, the taps wired, the machine scaled and
// the screen's parts shown as the saved progress stands.

#include "progression_events/space_trip/SpaceTripPanel.h"

#include "progression_events/space_trip/SpaceTripAssets.h"
#include "progression_events/space_trip/SpaceTripCollisionCheck.h"
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripPullControl.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/AwardItem.h"

#include <string>

// Fills the panel's references by looking up template objects by name, then wires their taps and
// puts the saved state on screen. Awake collects the references and hands the collision checks and
// pull controls a pointer back to this panel, through which they can reach it. Start runs on what
// awake found, so the lookups have to come first. A name the template lacks leaves its reference
// empty, and the code here tests for that before use. The order in which barriers, dividers and
// multiplier marks are collected matters, because the shot code addresses them by index.
void SpaceTripPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    const auto object = [&](std::string_view name) {
        return engine::Ref<engine::GameObject>(Lookup<engine::GameObject>(self, name));
    };
    btn_close = object("btn_close");
    Go_TipBtn = object("Go_TipBtn");
    Go_Tips = object("Go_Tips");
    Go_showReward = object("Go_showReward");
    Bind<CountDown>(countDown, self, "countDown");
    Go_Machine = object("Go_Machine");
    Bind<engine::Image>(img_expProgress, self, "img_expProgress");
    Bind<engine::Label>(txt_exp, self, "txt_exp");
    Bind<engine::Label>(txt_stage, self, "txt_stage");
    Bind<AwardItem>(awardItem, self, "awardItem");
    box = object("box");
    Bind<engine::Label>(txt_totalScore, self, "txt_totalScore");
    Bind<engine::Label>(txt_ballcount, self, "txt_ballcount");
    Bind<engine::Image>(img_mult, self, "img_mult");
    Bind<engine::Label>(txt_mult, self, "txt_mult");
    Bind<engine::Rigidbody2D>(rig_ball, self, "rig_ball");
    ball_trail = object("ball_trail");
    Bind<engine::SkeletonGraphic>(skeleton_pull, self, "skeleton_pull");
    Bind<engine::SkeletonGraphic>(skeleton_flap, self, "skeleton_flap");
    Bind<engine::SkeletonGraphic>(skeleton_arrow, self, "skeleton_arrow");
    Bind<engine::SkeletonGraphic>(skeleton_guang, self, "skeleton_guang");
    Bind<engine::SkeletonGraphic>(skeleton_xhd, self, "skeleton_xhd");
    Bind<engine::SkeletonGraphic>(skeleton_chukou, self, "skeleton_chukou");
    // The order of the children found here becomes the index that PlayHit takes, so reordering the
    // barriers under this layer changes which one lights up for a contact.
    if (engine::GameObject* layer = Lookup<engine::GameObject>(self, "elasticBarrier")) {
        elasticBarrier = &layer->GetTransform();
        for (SpaceTripElasticBarrier* barrier : layer->GetComponentsInChildren<SpaceTripElasticBarrier>(true)) {
            elasticBarriers.emplace_back(barrier);
        }
    }
    if (engine::GameObject* layer = Lookup<engine::GameObject>(self, "elasticBarrierEff")) {
        elasticBarrierEff = &layer->GetTransform();
    }
    // A divider that is not found still takes its place as an empty reference. The list therefore
    // has six entries, the count CollisionOver tests for, and the later dividers keep their index.
    for (int i = 1; i <= 6; ++i) {
        engine::GameObject* divider = Lookup<engine::GameObject>(self, "Collider_" + std::to_string(i));
        Colliders.emplace_back(divider != nullptr ? &divider->GetTransform() : nullptr);
    }
    if (engine::GameObject* wall = Lookup<engine::GameObject>(self, "Collider_left")) {
        Collider_left = &wall->GetTransform();
    }
    if (engine::GameObject* wall = Lookup<engine::GameObject>(self, "Collider_right")) {
        Collider_right = &wall->GetTransform();
    }
    Collider_flap = object("Collider_flap");
    boom_red = object("boom_red");
    boom_greeb = object("boom_greeb");
    Bind<engine::Label>(txt_collisionScore, self, "txt_collisionScore");
    img_score = object("img_score");
    Bind<engine::Label>(txt_score, self, "txt_score");
    Bind<engine::ParticleSystem>(particleSystem_score, self, "particleSystem_score");
    Bind<engine::ParticleSystem>(particleSystem_scoreBoom, self, "particleSystem_scoreBoom");
    Bind<engine::Image>(txt_multScore, self, "txt_multScore");
    // Filled in child order, one entry per child even when it has no Image, so the mark that
    // SlotOf returns can index this list directly.
    if (engine::GameObject* marks = Lookup<engine::GameObject>(self, "txt_multScores")) {
        for (engine::GameObject* mark : marks->Children()) {
            txt_multScores.emplace_back(mark->GetComponent<engine::Image>());
        }
    }
    Bind<engine::Label>(txt_addScore, self, "txt_addScore");
    if (engine::GameObject* panel = Lookup<engine::GameObject>(self, "addScorePanel")) {
        addScorePanel = &panel->GetTransform();
    }
    if (engine::GameObject* pool = Lookup<engine::GameObject>(self, "addScorePool")) {
        addScorePool = &pool->GetTransform();
    }
    Bind<engine::Label>(txt_tipNoBalls, self, "txt_tipNoBalls");
    Guide = object("Guide");
    Bind<engine::Label>(guide_tip, self, "guide_tip");
    Bind<engine::Image>(guide_tips, self, "guide_tips");
    Obj_finger = object("Obj_finger");
    // The animator sits on the same object as Obj_finger, hence the repeated name.
    Bind<engine::Animator>(ani_finger, self, "Obj_finger");
    // Checks searches below Go_Machine, so this loop has to stay after that binding; with
    // Go_Machine still empty it would run over nothing and the checks would get no panel.
    for (SpaceTripCollisionCheck* check : Checks()) {
        check->spaceTripPanel = this;
    }
    engine::GameObject* plunger = Lookup<engine::GameObject>(self, "Plunger");
    for (SpaceTripPullControl* pull : self.GetComponentsInChildren<SpaceTripPullControl>(true)) {
        pull->_spaceTripPanel = this;
        // A target already set on the control is kept; Plunger is only the fallback.
        if (!pull->moveTarget && plunger != nullptr) {
            pull->moveTarget = plunger;
        }
    }
}

// Gathers the checks anew on each call and returns plain pointers, so use the result at once
// rather than storing it. Without a machine the list is empty.
std::vector<SpaceTripCollisionCheck*> SpaceTripPanel::Checks() const
{
    return Go_Machine ? Go_Machine->GetComponentsInChildren<SpaceTripCollisionCheck>(true)
                      : std::vector<SpaceTripCollisionCheck*>{};
}

// Wires the input first, then brings the display in line with the config and the player's data,
// and last loads what a shot will need.
void SpaceTripPanel::OnItemStart()
{
    engine::Ref<SpaceTripPanel> self(this);
    // Takes a null object and skips it, so the calls below need no test of their own. The handler
    // holds a reference to the panel and tests it on each tap before calling the action.
    const auto tap = [self](engine::GameObject* object, void (SpaceTripPanel::*action)()) {
        if (object != nullptr) {
            UIEventListener::Get(*object).onClick = [self, action](engine::GameObject&) {
                if (self) {
                    (self.Get()->*action)();
                }
            };
        }
    };
    tap(btn_close.Get(), &SpaceTripPanel::OnClose);
    tap(img_mult ? &img_mult->GetGameObject() : nullptr, &SpaceTripPanel::OnMultiplierTap);
    tap(Go_TipBtn.Get(), &SpaceTripPanel::ShowHelp);
    // The tips object closes itself: a tap anywhere on it hides it, which is why it does not go
    // through the tap helper and a panel method.
    if (Go_Tips) {
        UIEventListener::Get(*Go_Tips).onClick = [self](engine::GameObject&) {
            if (self && self->Go_Tips) {
                self->Go_Tips->SetActive(false);
            }
        };
    }
    tap(Go_showReward.Get(), &SpaceTripPanel::OpenRewardList);
    tap(box.Get(), &SpaceTripPanel::ShowBoxPreview);

    // Only layers that carry their own Canvas can be put on a sorting layer; the others stay as
    // the template has them.
    for (engine::Transform* layer : {elasticBarrier.Get(), addScorePanel.Get()}) {
        if (layer != nullptr) {
            if (auto* canvas = layer->GetGameObject().GetComponent<engine::Canvas>()) {
                canvas->SetSortingLayerName("Pop");
            }
        }
    }
    if (Guide) {
        if (auto* canvas = Guide->GetComponent<engine::Canvas>()) {
            canvas->SetSortingLayerName("Pop");
        }
    }

    const SpaceTrip::SpaceTripConfig& config = Config();
    if (countDown) {
        countDown->UpdateSecond(config.endTime);
    }
    // Evaluated once when the panel starts, from the config's time window.
    activityIsOver = !config.IsTimeOpen();
    CheckGuide();
    // A 1080 x 2160 screen gives 2 / 1.7777778 = 1.125, while 1080 x 2400 would give 1.25 and is
    // held at 1.2. Scaling the root leaves local positions below it unchanged, so kBallX and
    // kBallY hold on every screen.
    if (Go_Machine) {
        const float scale = MachineScale(engine::Screen::Width(), engine::Screen::Height());
        Go_Machine->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
    RefreshStageBar();
    RefreshStageLabel(Player().curlevel);
    RefreshStageReward();
    RefreshBallCount();
    RefreshMultButton();
    const std::int32_t multiple = Player().ShotMultiple();
    for (const auto& barrier : elasticBarriers) {
        if (barrier) {
            barrier->ShowMult(multiple);
        }
    }
    // Remembers the local position of the score text's parent. GameOver puts the badge back there
    // after the landing animation has moved it to the bar.
    if (img_score && txt_collisionScore && txt_collisionScore->GetTransform().Parent() != nullptr) {
        const engine::Vector3 home = txt_collisionScore->GetTransform().Parent()->LocalPosition();
        m_ScoreHome = {home.x, home.y};
    }
    // Both materials are loaded before the first shot: AddCollisionScore gives the barriers
    // material2D0 at the eleventh contact, and GameOver returns them to material2D1.
    material2D0 = SpaceTripAssets::LoadMaterial(SpaceTripAssets::kMaterial0);
    material2D1 = SpaceTripAssets::LoadMaterial(SpaceTripAssets::kMaterial1);
}

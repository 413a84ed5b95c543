#include "progression_events/space_trip/SpaceTripPanel.h"

#include "progression_events/space_trip/SpaceTripAssets.h"
#include "progression_events/space_trip/SpaceTripCollisionCheck.h"
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "progression_events/space_trip/SpaceTripPullControl.h"
#include "progression_events/space_trip/SpaceTripRewardPanel.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "events/ActivityViewManager.h"
#include "events/RequestActivityManager.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxView.h"
#include "services/DateTools.h"
#include "shell/AudioUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kGuide0 = "Use Space Balls to collect Space Tokens!";
constexpr const char* kGuide1 = "Multiply your Space Balls to collect more Space Tokens!";

engine::Color Hex(const char* text)
{
    engine::Color colour;
    engine::ColorUtility::TryParseHtmlString(text, colour);
    return colour;
}

engine::Color OutlineOf(std::int32_t multiple)
{
    switch (multiple) {
    case 5: return Hex("#6c0067");
    case 10: return Hex("#8f1f00");
    case 20: return Hex("#750032");
    case 50: return Hex("#6c0021");
    default: return Hex("#153b00");
    }
}

void SetOutline(engine::Label* label, const engine::Color& colour)
{
    if (label != nullptr) {
        if (auto* outline = label->GetGameObject().GetComponent<engine::Outline>()) {
            outline->SetEffectColor(colour);
        }
    }
}

void Play(engine::SkeletonGraphic* skeleton, const char* animation, bool loop)
{
    if (skeleton == nullptr) {
        return;
    }
    if (engine::AnimationState* state = skeleton->GetAnimationState()) {
        state->SetAnimation(0, animation, loop);
    }
}

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void Burst(engine::ParticleSystem* particles)
{
    if (particles != nullptr) {
        particles->GetGameObject().SetActive(true);
        particles->Play();
    }
}

void SetLocalY(engine::Transform& t, float y)
{
    engine::Vector3 at = t.LocalPosition();
    at.y = y;
    t.SetLocalPosition(at);
}

} // namespace

// ----- opening and closing -----

void SpaceTripPanel::ShowView(std::function<void()> closeCallback)
{
    SpaceTripManager& manager = SpaceTripManager::Instance();
    SpaceTripPanel* panel =
        ActivityViewManager::GetABView<SpaceTripPanel>(manager.PackageName, SpaceTripAssets::kPanelPath);
    if (panel == nullptr) {
        if (closeCallback) {
            closeCallback();
        }
        return;
    }
    panel->ShowEx();
    panel->SetCloseCallback(std::move(closeCallback));
}

float SpaceTripPanel::MachineScale(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return 1.0f;
    }
    double scale = (static_cast<double>(height) / static_cast<double>(width)) / 1.7777778;
    scale = std::min(scale, 1.2);
    scale = std::max(scale, 1.0);
    return static_cast<float>(scale);
}

std::int32_t SpaceTripPanel::NextMultiple(std::int32_t multiple)
{
    switch (multiple == 0 ? 1 : multiple) {
    case 1: return 5;
    case 5: return 10;
    case 10: return 20;
    case 20: return 50;
    default: return 1;
    }
}

std::pair<std::int32_t, std::int32_t> SpaceTripPanel::SlotOf(float x, const std::vector<float>& dividers)
{
    static constexpr std::int32_t kSlots[] = {1, 2, 3, 10, 3, 2};
    for (std::size_t i = 0; i < dividers.size() && i < std::size(kSlots); ++i) {
        if (x < dividers[i]) {
            return {kSlots[i], kSlots[i] == 1 ? 0 : static_cast<std::int32_t>(i)};
        }
    }
    return {1, 0};
}

void SpaceTripPanel::ShowEx()
{
    GetGameObject().SetActive(true);
    m_IsRunning = false;
    m_Interactable = true;
}

void SpaceTripPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
    OnDialogClose();
}

void SpaceTripPanel::OnItemDestroy() { ActivityViewManager::CloseView<SpaceTripPanel>(); }

SpaceTrip::SpaceTripConfig& SpaceTripPanel::Config() const { return SpaceTripManager::Instance().Config(); }
SpaceTrip::PlayerDataSpaceTrip& SpaceTripPanel::Player() const { return SpaceTripManager::Instance().PlayerData(); }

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
    if (engine::GameObject* layer = Lookup<engine::GameObject>(self, "elasticBarrier")) {
        elasticBarrier = &layer->GetTransform();
        for (SpaceTripElasticBarrier* barrier : layer->GetComponentsInChildren<SpaceTripElasticBarrier>(true)) {
            elasticBarriers.emplace_back(barrier);
        }
    }
    if (engine::GameObject* layer = Lookup<engine::GameObject>(self, "elasticBarrierEff")) {
        elasticBarrierEff = &layer->GetTransform();
    }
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
    Bind<engine::Animator>(ani_finger, self, "Obj_finger");
    for (SpaceTripCollisionCheck* check : Checks()) {
        check->spaceTripPanel = this;
    }
    engine::GameObject* plunger = Lookup<engine::GameObject>(self, "Plunger");
    for (SpaceTripPullControl* pull : self.GetComponentsInChildren<SpaceTripPullControl>(true)) {
        pull->_spaceTripPanel = this;
        if (!pull->moveTarget && plunger != nullptr) {
            pull->moveTarget = plunger;
        }
    }
}

std::vector<SpaceTripCollisionCheck*> SpaceTripPanel::Checks() const
{
    return Go_Machine ? Go_Machine->GetComponentsInChildren<SpaceTripCollisionCheck>(true)
                      : std::vector<SpaceTripCollisionCheck*>{};
}

void SpaceTripPanel::OnItemStart()
{
    engine::Ref<SpaceTripPanel> self(this);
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
    if (Go_Tips) {
        UIEventListener::Get(*Go_Tips).onClick = [self](engine::GameObject&) {
            if (self && self->Go_Tips) {
                self->Go_Tips->SetActive(false);
            }
        };
    }
    tap(Go_showReward.Get(), &SpaceTripPanel::OpenRewardList);
    tap(box.Get(), &SpaceTripPanel::ShowBoxPreview);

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
    activityIsOver = !config.IsTimeOpen();
    CheckGuide();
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
    if (img_score && txt_collisionScore && txt_collisionScore->GetTransform().Parent() != nullptr) {
        const engine::Vector3 home = txt_collisionScore->GetTransform().Parent()->LocalPosition();
        m_ScoreHome = {home.x, home.y};
    }
    material2D0 = SpaceTripAssets::LoadMaterial(SpaceTripAssets::kMaterial0);
    material2D1 = SpaceTripAssets::LoadMaterial(SpaceTripAssets::kMaterial1);
}

std::vector<std::uint32_t>& SpaceTripPanel::AddNotify()
{
    notifyList = {NotifyConst::SpaceTripBallCountChange};
    return notifyList;
}

void SpaceTripPanel::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::SpaceTripBallCountChange) {
        RefreshBallCount();
        RefreshMultButton();
    }
}

void SpaceTripPanel::OnClose()
{
    if (isPlaying) {
        return;
    }
    if (activityIsOver) {
        SpaceTripManager::Instance().SetCurrentPeriodsIsGet();
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
        RequestActivityManager::Instance().RefreshAllActivity();
    }
    Close();
}

// ----- the screen's parts -----

void SpaceTripPanel::RefreshStageBar()
{
    const SpaceTrip::SpaceTripConfig& config = Config();
    const std::int32_t stage = engine::Mathf::Clamp(Player().curlevel, 1, std::max(config.StageCount(), 1));
    const SpaceTrip::StageConfig* current = config.Stage(stage);
    const std::int32_t need = current != nullptr ? current->needExp : 0;
    // A finished ladder shows its last stage full.
    const std::int32_t have = Player().curlevel > config.StageCount() ? need : Player().curExp;
    if (img_expProgress) {
        img_expProgress->SetFillAmount(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
    }
    if (txt_exp) {
        txt_exp->SetText(engine::Format("{0}/{1}", have, need));
    }
}

void SpaceTripPanel::RefreshStageLabel(std::int32_t stage)
{
    const std::int32_t count = Config().StageCount();
    if (txt_stage) {
        txt_stage->SetText(engine::Format("{0} {1}/{2}", I18n::GetValueOr("SpaceTrip_Stage", "Stage"),
                                          engine::Mathf::Clamp(stage, 1, std::max(count, 1)), count));
    }
}

void SpaceTripPanel::RefreshStageReward()
{
    const SpaceTrip::SpaceTripConfig& config = Config();
    const std::int32_t stage = BeginUpgradeAni ? _curLvel : std::max(Player().curlevel, 1);
    if (stage > config.StageCount()) {
        return;
    }
    isBox = false;
    std::vector<PropData> rewards;
    try {
        rewards = RewardTools::ParseRewards(config.Stage(stage)->rewards).value_or(std::vector<PropData>{});
    } catch (const FlatTextError& e) {
        engine::Log::Warning(std::string("[SpaceTrip] the stage rewards do not read: ") + e.what());
    }
    if (rewards.size() == 1) {
        if (awardItem) {
            awardItem->GetGameObject().SetActive(true);
            awardItem->Init(static_cast<std::int32_t>(rewards[0].propsId), static_cast<std::int32_t>(rewards[0].count),
                            false);
        }
        SetShown(box.Get(), false);
    } else if (rewards.size() >= 2) {
        if (awardItem) {
            awardItem->GetGameObject().SetActive(false);
        }
        SetShown(box.Get(), true);
        isBox = true;
    }
}

void SpaceTripPanel::RefreshBallCount()
{
    if (txt_ballcount) {
        txt_ballcount->SetText(std::to_string(Player().ballCount));
    }
}

void SpaceTripPanel::RefreshMultButton()
{
    const std::int32_t m = Player().ShotMultiple();
    if (txt_mult) {
        txt_mult->SetText(engine::Format("x{0}", m));
    }
    if (Player().ballCount < m) {
        SpaceTripAssets::SetSprite(img_mult.Get(), "spaceTrip_multGray");
        SetOutline(txt_mult.Get(), engine::Color(0, 0, 0, 1));
    } else {
        SpaceTripAssets::SetSprite(img_mult.Get(), "spaceTrip_mult" + std::to_string(m));
        SetOutline(txt_mult.Get(), OutlineOf(m));
    }
}

void SpaceTripPanel::OnMultiplierTap()
{
    if (isGuiding0) {
        return;
    }
    HideGudie();
    if (isPlaying) {
        return;
    }
    SpaceTrip::PlayerDataSpaceTrip& player = Player();
    player.curMult = NextMultiple(player.curMult);
    SpaceTripManager::Instance().Save();
    RefreshMultButton();
    for (const auto& barrier : elasticBarriers) {
        if (barrier) {
            barrier->ShowMult(player.curMult);
        }
    }
}

void SpaceTripPanel::ShowHelp()
{
    if (isGuiding0 || isGuiding1 || !Go_Tips) {
        return;
    }
    Go_Tips->SetActive(true);
    PlayTipAnimation(Go_Tips->GetTransform(), {});
}

void SpaceTripPanel::OpenRewardList()
{
    if (isGuiding0 || isGuiding1) {
        return;
    }
    engine::Log::Info("TODO  打开SpaceTripRewardPanel界面");
    SpaceTripRewardPanel::ShowView();
}

void SpaceTripPanel::ShowBoxPreview()
{
    if (!isBox || !box) {
        return;
    }
    const SpaceTrip::SpaceTripConfig& config = Config();
    const std::int32_t stage = engine::Mathf::Clamp(Player().curlevel, 1, std::max(config.StageCount(), 1));
    const SpaceTrip::StageConfig* current = config.Stage(stage);
    if (current == nullptr) {
        return;
    }
    const auto* rect = box->GetComponent<engine::RectTransform>();
    const float offsetY = -((rect != nullptr ? rect->SizeDelta().y : 0.0f) * box->GetTransform().LocalScale().y * 0.5f);
    if (_awardTip == nullptr || !m_AwardTipObject) {
        _awardTip = CreatePreviewRewards(GetGameObject(), *box, current->rewards, offsetY, -100.0f);
        m_AwardTipObject = _awardTip != nullptr ? &_awardTip->GetGameObject() : nullptr;
    } else {
        ShowPreviewRewards(_awardTip, GetGameObject(), *box, current->rewards, offsetY, -100.0f);
    }
}

// ----- the guide -----

void SpaceTripPanel::CheckGuide()
{
    SpaceTripManager& manager = SpaceTripManager::Instance();
    const std::int32_t step = manager.SpaceTripData().guideStep;
    engine::Ref<SpaceTripPanel> self(this);
    if (step == 0) {
        manager.UpdateBallCount(6, false);
        isGuiding0 = true;
        if (guide_tip) {
            guide_tip->SetText(I18n::GetValueOr("SpaceTrip_Guide1", kGuide0));
        }
        Delay(
            [self] {
                if (self && self->isGuiding0) {
                    SetShown(self->Guide.Get(), true);
                    if (self->Obj_finger) {
                        self->Obj_finger->SetActive(true);
                        self->Obj_finger->GetTransform().SetLocalPosition({245.0f, -128.0f, 0.0f});
                    }
                }
            },
            0.5f);
    } else if (step == 1) {
        isGuiding1 = true;
        if (guide_tips) {
            if (auto* rect = guide_tips->GetGameObject().GetComponent<engine::RectTransform>()) {
                rect->SetSizeDelta({500.0f, 100.0f});
            }
        }
        if (guide_tip) {
            guide_tip->SetText(I18n::GetValueOr("SpaceTrip_Guide2", kGuide1));
            guide_tip->SetFontSize(22.0f);
        }
        Delay(
            [self] {
                if (self && self->isGuiding1) {
                    SetShown(self->Guide.Get(), true);
                    if (self->Obj_finger) {
                        self->Obj_finger->SetActive(true);
                        self->Obj_finger->GetTransform().SetLocalPosition({220.0f, 345.0f, 0.0f});
                    }
                    if (self->ani_finger) {
                        self->ani_finger->Play("guideFinger1");
                    }
                }
            },
            0.5f);
    }
}

void SpaceTripPanel::HideGudie()
{
    if (!isGuiding0 && !isGuiding1) {
        return;
    }
    isGuiding0 = false;
    isGuiding1 = false;
    SetShown(Obj_finger.Get(), false);
    SetShown(Guide.Get(), false);
    SpaceTripManager& manager = SpaceTripManager::Instance();
    ++manager.SpaceTripData().guideStep;
    manager.Save();
}

// ----- the shot -----

bool SpaceTripPanel::CanStartDrag() const { return !isPlaying && !isGuiding1 && !Player().isGetReward; }

bool SpaceTripPanel::CheckBallIsEnough()
{
    if (Player().ballCount >= Player().ShotMultiple()) {
        return true;
    }
    if (txt_tipNoBalls) {
        engine::Transform& tip = txt_tipNoBalls->GetTransform();
        engine::Tweens::Kill(tip);
        SetLocalY(tip, 220.0f);
        txt_tipNoBalls->GetGameObject().SetActive(true);
        engine::Ref<engine::Label> label = txt_tipNoBalls;
        engine::Tweens::LocalMoveY(tip, 330.0f, 1.0f).SetEase(engine::Ease::OutSine).OnComplete([label] {
            if (label) {
                label->GetGameObject().SetActive(false);
            }
        });
    }
    return false;
}

void SpaceTripPanel::DragEnd(float pull)
{
    // A finished season takes no more shots, whatever starts one.
    if (isPlaying || Player().isGetReward || !rig_ball) {
        return;
    }
    isPlaying = true;
    m_Landed = false;
    _collisionScore = 0;
    Play(skeleton_arrow.Get(), "skill", false);
    Play(skeleton_pull.Get(), "skill", false);
    Play(skeleton_guang.Get(), "playing", true);
    const int r = engine::Random::Range(-30, 30);
    rig_ball->AddForce({0.0f, pull / 110.0f * 400.0f + 270.0f + static_cast<float>(r)}, engine::ForceMode2D::Force);
    SetShown(ball_trail.Get(), true);
    AudioUtil::PlaySound("spaceTrip_shoot", false);
    engine::Ref<SpaceTripPanel> self(this);
    Delay(
        [self] {
            if (self) {
                SetShown(self->Collider_flap.Get(), true);
                Play(self->skeleton_flap.Get(), "2_1", false);
            }
        },
        1.0f);
    Player().ballCount -= Player().ShotMultiple();
    SpaceTripManager::Instance().Save();
    RefreshBallCount();
}

void SpaceTripPanel::AddBallForce(const engine::Vector2& force)
{
    if (rig_ball) {
        rig_ball->AddForce(force, engine::ForceMode2D::Force);
    }
}

void SpaceTripPanel::PlayHit(std::size_t index)
{
    if (index < elasticBarriers.size() && elasticBarriers[index]) {
        elasticBarriers[index]->PlayHit();
    }
}

void SpaceTripPanel::ShowAddScore(std::int32_t score)
{
    if (!addScorePanel || !rig_ball) {
        return;
    }
    engine::Label* label = nullptr;
    if (addScorePool && addScorePool->GetGameObject().ChildCount() > 0) {
        label = addScorePool->GetGameObject().GetChild(0)->GetComponent<engine::Label>();
    } else if (txt_addScore) {
        engine::GameObject* copy = engine::Instantiate(txt_addScore->GetGameObject(), &addScorePanel->GetGameObject());
        label = copy != nullptr ? copy->GetComponent<engine::Label>() : nullptr;
    }
    if (label == nullptr) {
        return;
    }
    engine::Transform& t = label->GetTransform();
    t.SetParent(addScorePanel.Get(), false);
    label->SetText(engine::Format("+{0}", score));
    const engine::Vector3 ball = rig_ball->GetTransform().LocalPosition();
    t.SetLocalPosition(ball);
    t.SetLocalScale({0.2f, 0.2f, 1.0f});
    label->GetGameObject().SetActive(true);
    engine::Ref<engine::Label> ref(label);
    engine::Ref<engine::Transform> pool = addScorePool;
    engine::Sequence& rise = engine::Tweens::NewSequence();
    rise.Append(engine::Tweens::Scale(t, 1.0f, 0.2f));
    rise.Append(engine::Tweens::LocalMoveY(t, ball.y + 50.0f, 0.8f).SetEase(engine::Ease::OutSine));
    rise.AppendCallback([ref, pool] {
        if (ref) {
            ref->GetGameObject().SetActive(false);
            if (pool) {
                ref->GetTransform().SetParent(pool.Get(), false);
            }
        }
    });
    rise.SetTarget(engine::Tweens::TargetOf(t));
}

void SpaceTripPanel::AddCollisionScore()
{
    if (!isPlaying || m_Landed) {
        return;
    }
    const std::int32_t s = Player().ShotMultiple();
    if (_collisionScore < 10) {
        ++_collisionScore;
        ShowAddScore(s);
        AudioUtil::PlaySound("spaceTrip_collider" + std::to_string(_collisionScore), false);
        for (const auto& barrier : elasticBarriers) {
            if (barrier) {
                barrier->ShowScoreProgress(_collisionScore);
            }
        }
        if (_collisionScore == 10 && elasticBarrierEff) {
            for (engine::ParticleSystem* effect :
                 elasticBarrierEff->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
                Burst(effect);
            }
        }
    } else if (_collisionScore == 10) {
        _collisionScore = 20;
        ShowAddScore(s * 10);
        AudioUtil::PlaySound("spaceTrip_collider20", false);
        for (const auto& barrier : elasticBarriers) {
            if (!barrier) {
                continue;
            }
            barrier->PlayYuanAni();
            if (auto* circle = barrier->GetGameObject().GetComponent<engine::CircleCollider2D>()) {
                circle->SetSharedMaterial(material2D0);
            }
        }
        if (skeleton_chukou) {
            skeleton_chukou->GetGameObject().SetActive(true);
            Play(skeleton_chukou.Get(), "idle", true);
        }
    } else {
        return;
    }
    if (txt_collisionScore) {
        txt_collisionScore->SetText(std::to_string(s * _collisionScore));
    }
}

void SpaceTripPanel::CollisionOver()
{
    if (!isPlaying || m_Landed || !rig_ball) {
        return;
    }
    m_Landed = true;
    AudioUtil::PlaySound("spaceTrip_bottom", false);
    if (skeleton_chukou) {
        skeleton_chukou->GetGameObject().SetActive(false);
    }
    const float x = rig_ball->GetTransform().LocalPosition().x;
    std::vector<float> dividers;
    for (const auto& divider : Colliders) {
        dividers.push_back(divider ? divider->LocalPosition().x : 0.0f);
    }
    const auto [slot, mark] = SlotOf(x, dividers);
    if (slot == 10) {
        if (boom_red) {
            boom_red->SetActive(true);
            Burst(boom_red->GetComponent<engine::ParticleSystem>());
        }
        if (skeleton_xhd) {
            skeleton_xhd->GetGameObject().SetActive(true);
            Play(skeleton_xhd.Get(), "skill", false);
        }
        Play(skeleton_guang.Get(), "win", false);
    } else if (boom_greeb && dividers.size() == 6) {
        static constexpr float kOffsets[] = {-39.0f, -32.7f, -32.7f, 0.0f, -32.7f, -32.7f};
        std::size_t index = 0;
        while (index < dividers.size() && !(x < dividers[index])) {
            ++index;
        }
        const float at = index < dividers.size() ? dividers[index] + kOffsets[index] : dividers[5] + 37.0f;
        engine::Vector3 where = boom_greeb->GetTransform().LocalPosition();
        where.x = at;
        boom_greeb->GetTransform().SetLocalPosition(where);
        boom_greeb->SetActive(true);
        Burst(boom_greeb->GetComponent<engine::ParticleSystem>());
    }
    SetShown(ball_trail.Get(), false);
    rig_ball->GetGameObject().SetActive(false);

    SpaceTripManager& manager = SpaceTripManager::Instance();
    SpaceTrip::PlayerDataSpaceTrip& player = Player();
    const std::int32_t m = player.ShotMultiple();
    if (player.ballCount < m) {
        player.curMult = 1;
        manager.Save();
        RefreshMultButton();
    }
    // The landing is final: the saved progress takes the tokens (and grants the stages they complete)
    // now, and what follows only shows it.
    const std::int32_t counter = _collisionScore;
    _curLvel = player.curlevel;
    _curExp = player.curExp;
    const SpaceTripAward award = manager.AwardTokens(counter * slot * m);
    m_LastTokens = award.tokens;
    PlayLandingScore(slot, mark, counter, m);
}

void SpaceTripPanel::PlayLandingScore(std::int32_t slot, std::int32_t mark, std::int32_t counter, std::int32_t multiple)
{
    if (txt_collisionScore) {
        txt_collisionScore->SetText("0");
    }
    if (txt_score) {
        txt_score->SetText(engine::Format("+{0}", counter * multiple));
    }
    engine::Ref<SpaceTripPanel> self(this);
    const std::int32_t tokens = m_LastTokens;
    if (!img_score) {
        BeginTokenAnimation(tokens);
        return;
    }
    engine::Transform& badge = img_score->GetTransform();
    img_score->SetActive(true);
    Delay(
        [self] {
            if (self && self->particleSystem_score) {
                SetLocalY(self->particleSystem_score->GetTransform(), 360.0f);
                Burst(self->particleSystem_score.Get());
            }
        },
        0.5f);
    const auto flyToBar = [self, tokens](engine::Sequence& sequence) {
        engine::Transform& t = self->img_score->GetTransform();
        sequence.Append(engine::Tweens::LocalJump(t, {-231.0f, 589.0f, 0.0f}, -100.0f, 1, 0.5f));
        sequence.Join(engine::Tweens::Scale(t, 0.6f, 0.5f));
        sequence.AppendCallback([self, tokens] {
            if (self) {
                SetShown(self->img_score.Get(), false);
                self->BeginTokenAnimation(tokens);
            }
        });
    };
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(engine::Tweens::TargetOf(badge));
    if (slot > 1 && txt_multScore) {
        engine::Transform& label = txt_multScore->GetTransform();
        SpaceTripAssets::SetSprite(txt_multScore.Get(), "spaceTrip_x" + std::to_string(slot));
        txt_multScore->SetNativeSize();
        if (static_cast<std::size_t>(mark) < txt_multScores.size() && txt_multScores[mark]) {
            label.SetPosition(txt_multScores[mark]->GetTransform().Position());
        }
        label.SetLocalScale({0.3f, 0.3f, 1.0f});
        txt_multScore->GetGameObject().SetActive(true);
        sequence.Append(engine::Tweens::Scale(label, 1.4f, 0.4f));
        sequence.Append(engine::Tweens::Scale(label, 1.0f, 0.2f));
        sequence.Append(engine::Tweens::Scale(label, 1.2f, 0.1f));
        sequence.Append(engine::Tweens::LocalJump(label, {0.0f, 310.0f, 0.0f}, -200.0f, 1, 1.0f));
        sequence.Join(engine::Tweens::Scale(label, 2.0f, 1.0f));
        sequence.AppendCallback([self, slot, tokens] {
            if (!self) {
                return;
            }
            AudioUtil::PlaySound("spaceTrip_getScore", false);
            SetShown(self->txt_multScore ? &self->txt_multScore->GetGameObject() : nullptr, false);
            if (self->txt_score) {
                self->txt_score->SetText(engine::Format("+{0}", tokens));
                SetOutline(self->txt_score.Get(), slot == 10
                                                      ? engine::Color(0.4745098f, 0.21568628f, 0.5647059f, 1)
                                                      : engine::Color(0.14901961f, 0.38039216f, 0.015686275f, 1));
            }
            Burst(self->particleSystem_scoreBoom.Get());
            if (self->particleSystem_score) {
                SetLocalY(self->particleSystem_score->GetTransform(), 310.0f);
                Burst(self->particleSystem_score.Get());
            }
        });
        sequence.Append(engine::Tweens::Scale(badge, 1.5f, 0.3f));
        sequence.Append(engine::Tweens::Scale(badge, 0.9f, 0.4f));
        sequence.Append(engine::Tweens::Scale(badge, 1.2f, 0.3f));
        flyToBar(sequence);
    } else {
        sequence.AppendInterval(1.2f);
        sequence.AppendCallback([] { AudioUtil::PlaySound("spaceTrip_getScore", false); });
        flyToBar(sequence);
    }
}

// ----- the bar and the stages -----

void SpaceTripPanel::BeginTokenAnimation(std::int32_t tokens)
{
    _getExp = tokens;
    BeginUpgradeAni = true;
}

void SpaceTripPanel::OneFrameExecute()
{
    if (!BeginUpgradeAni) {
        return;
    }
    if (_getExp <= 0) {
        BeginUpgradeAni = false;
        GameOver();
        return;
    }
    const SpaceTrip::SpaceTripConfig& config = Config();
    const SpaceTrip::StageConfig* stage = config.Stage(_curLvel);
    if (stage == nullptr) {
        _getExp = 0;
        return;
    }
    const std::int32_t need = stage->needExp;
    const float dt = engine::Time::DeltaTime();
    std::int32_t step = engine::Mathf::CeilToInt(static_cast<float>(need) / UpgradeInterval * dt);
    step = std::clamp(step, 1, _getExp);
    _curExp += step;
    _getExp -= step;
    if (_curExp >= need) {
        ++_curLvel;
        ShowRewardAni(_curLvel - 1);
        RefreshStageLabel(_curLvel);
        if (_curLvel > config.StageCount()) {
            _curExp = need;
            _getExp = 0;
        } else {
            _curExp -= need;
        }
    }
    const SpaceTrip::StageConfig* shown = config.Stage(std::min(_curLvel, config.StageCount()));
    const std::int32_t shownNeed = shown != nullptr ? shown->needExp : need;
    if (txt_exp) {
        txt_exp->SetText(engine::Format("{0}/{1}", _curExp, shownNeed));
    }
    if (img_expProgress) {
        img_expProgress->SetFillAmount(shownNeed > 0 ? static_cast<float>(_curExp) / static_cast<float>(shownNeed)
                                                     : 1.0f);
    }
}

void SpaceTripPanel::ShowRewardAni(std::int32_t stage)
{
    // Presentation only: the award at the landing granted these rewards already.
    const SpaceTrip::StageConfig* config = Config().Stage(stage);
    if (config == nullptr) {
        return;
    }
    OpenBoxView::RewardMap rewards;
    try {
        rewards = StringTools::getMapFromString<std::int32_t, std::int32_t>(config->rewards, ',', ';');
    } catch (const FlatTextError&) {
        return;
    }
    engine::Ref<SpaceTripPanel> self(this);
    if (rewards.size() >= 2) {
        OpenBoxParam param;
        if (box) {
            param.StartPos = box->GetTransform().Position();
        }
        param.JumpStartScale = 0.45f;
        param.JumpPower = 3.0f;
        const std::int32_t count = Config().StageCount();
        param.ClaimCallback = [self, count] {
            NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
            if (self && self->_curLvel > count) {
                self->Close();
            }
        };
        OpenBoxView::ShowView(BoxType::ClimbingTower_11, rewards, param);
        RefreshBallCount();
        RefreshMultButton();
        RefreshStageReward();
        return;
    }
    if (!awardItem || !Go_showReward) {
        RefreshStageReward();
        return;
    }
    engine::Transform& item = awardItem->GetTransform();
    const float y = item.LocalPosition().y;
    engine::GameObject* copy = engine::Instantiate(awardItem->GetGameObject(), Go_showReward.Get());
    RefreshStageReward();
    if (copy == nullptr) {
        return;
    }
    engine::Transform& fly = copy->GetTransform();
    fly.SetLocalScale({0.2f, 0.2f, 1.0f});
    SetLocalY(fly, y + 60.0f);
    engine::Ref<engine::GameObject> flyRef(copy);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(engine::Tweens::TargetOf(fly));
    sequence.Append(engine::Tweens::Scale(fly, 0.9f, 0.25f));
    sequence.Append(engine::Tweens::Scale(fly, 0.8f, 0.05f));
    sequence.Join(engine::Tweens::Scale(item, 0.9f, 0.05f));
    sequence.Append(engine::Tweens::Scale(item, 0.2f, 0.2f));
    sequence.Append(engine::Tweens::LocalMoveY(fly, y + 120.0f, 0.7f));
    sequence.Join(engine::Tweens::Scale(item, 0.8f, 0.3f));
    sequence.AppendInterval(0.7f);
    sequence.AppendCallback([self, flyRef] {
        if (self) {
            self->RefreshBallCount();
            self->RefreshMultButton();
        }
        if (flyRef) {
            engine::Destroy(*flyRef);
        }
    });
}

void SpaceTripPanel::GameOver()
{
    CheckGuide();
    isPlaying = false;
    const std::int32_t multiple = Player().ShotMultiple();
    for (const auto& barrier : elasticBarriers) {
        if (!barrier) {
            continue;
        }
        barrier->StopYuanAni();
        barrier->HideSocreProgress();
        barrier->ShowMult(multiple);
        if (auto* check = barrier->GetGameObject().GetComponent<SpaceTripCollisionCheck>()) {
            check->colliderTimes = 0;
        }
        if (auto* circle = barrier->GetGameObject().GetComponent<engine::CircleCollider2D>()) {
            circle->SetSharedMaterial(material2D1);
        }
    }
    for (engine::Transform* wall : {Collider_left.Get(), Collider_right.Get()}) {
        if (wall != nullptr) {
            if (auto* check = wall->GetGameObject().GetComponent<SpaceTripCollisionCheck>()) {
                check->colliderTimes = 0;
            }
        }
    }
    if (img_score) {
        engine::Transform& badge = img_score->GetTransform();
        badge.SetLocalPosition({m_ScoreHome.x, m_ScoreHome.y, 0.0f});
        badge.SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (txt_score) {
        txt_score->SetColor(engine::Color(1, 1, 1, 1));
        SetOutline(txt_score.Get(), engine::Color(0.08235294f, 0.03529412f, 0.28627452f, 1));
    }
    if (rig_ball) {
        engine::Transform& ball = rig_ball->GetTransform();
        ball.SetLocalPosition({kBallX, kBallY, 0.0f});
        ball.SetLocalRotation(engine::Quaternion());
        rig_ball->SetVelocity({});
        rig_ball->SetAngularVelocity(0.0f);
        rig_ball->GetGameObject().SetActive(true);
    }
    Play(skeleton_flap.Get(), "1_2", false);
    Play(skeleton_arrow.Get(), "idle", true);
    SetShown(Collider_flap.Get(), false);
    Play(skeleton_guang.Get(), "idle", true);
    SetShown(boom_red.Get(), false);
    SetShown(boom_greeb.Get(), false);
    if (skeleton_xhd) {
        skeleton_xhd->GetGameObject().SetActive(false);
    }
    RefreshStageBar();
    RefreshStageLabel(Player().curlevel);
    RefreshStageReward();
    RefreshBallCount();
    RefreshMultButton();
}

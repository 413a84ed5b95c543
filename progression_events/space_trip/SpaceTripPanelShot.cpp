// The pinball's shot: the launch, the counted contacts, the landing that saves the tokens, then the
// animations that show them (score badge, stage bar, stage rewards) and the machine set back.

#include "progression_events/space_trip/SpaceTripPanel.h"

#include "progression_events/space_trip/SpaceTripAssets.h"
#include "progression_events/space_trip/SpaceTripCollisionCheck.h"
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "progression_events/space_trip/SpaceTripPanelControls.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/StringTools.h"
#include "rewards/AwardItem.h"
#include "rewards/OpenBoxView.h"
#include "shell/AudioUtil.h"

#include <algorithm>
#include <string>

namespace {

using SpaceTripControls::Burst;
using SpaceTripControls::Play;
using SpaceTripControls::SetLocalY;
using SpaceTripControls::SetOutline;
using SpaceTripControls::SetShown;

} // namespace

// ----- the shot -----

bool SpaceTripPanel::CanStartDrag() const { return !isPlaying && !isGuiding1 && !Player().isGetReward; }

// Only compares and shows the tip; it takes no balls. DragEnd does not compare the count itself,
// so a caller has to ask here first. With 4 balls and a multiplier of 5 the tip rises and the
// result is false; with 5 balls it is true.
bool SpaceTripPanel::CheckBallIsEnough()
{
    if (Player().ballCount >= Player().ShotMultiple()) {
        return true;
    }
    if (txt_tipNoBalls) {
        engine::Transform& tip = txt_tipNoBalls->GetTransform();
        // Ends a rise still running from an earlier call. Otherwise two tweens would move the
        // label together, and the older one's completion would hide it before the new rise is
        // over.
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

// Starts a shot: marks the panel as playing, pushes the ball, and takes the price from the saved
// balls. The shot then goes on through the contacts, CollisionOver and the animations, until
// GameOver allows the next one.
void SpaceTripPanel::DragEnd(float pull)
{
    // A finished season takes no more shots, whatever starts one.
    if (isPlaying || Player().isGetReward || !rig_ball) {
        return;
    }
    // isPlaying stays set until GameOver, through the landing animations too, while m_Landed
    // separates the flight from what follows it. Contacts count only while the first is true and
    // the second false.
    isPlaying = true;
    m_Landed = false;
    _collisionScore = 0;
    Play(skeleton_arrow.Get(), "skill", false);
    Play(skeleton_pull.Get(), "skill", false);
    Play(skeleton_guang.Get(), "playing", true);
    const int r = engine::Random::Range(-30, 30);
    // The force grows in a straight line with the pull: 270 at 0, 470 at 55 and 670 at 110, each
    // shifted by the random r of up to 30. Even an unpulled handle therefore launches the ball.
    rig_ball->AddForce({0.0f, pull / 110.0f * 400.0f + 270.0f + static_cast<float>(r)}, engine::ForceMode2D::Force);
    SetShown(ball_trail.Get(), true);
    AudioUtil::PlaySound("spaceTrip_shoot", false);
    engine::Ref<SpaceTripPanel> self(this);
    // The flap's collider comes on one second after the launch; GameOver turns it off again.
    Delay(
        [self] {
            if (self) {
                SetShown(self->Collider_flap.Get(), true);
                Play(self->skeleton_flap.Get(), "2_1", false);
            }
        },
        1.0f);
    // The price is paid and saved at the launch, not at the landing, so closing the dialog in
    // mid-flight does not give the balls back. With 23 balls and a multiplier of 5, 18 remain.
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

// The index counts from 0 in the order OnItemAwake found the barriers. One past the end, or an
// empty entry, is ignored.
void SpaceTripPanel::PlayHit(std::size_t index)
{
    if (index < elasticBarriers.size() && elasticBarriers[index]) {
        elasticBarriers[index]->PlayHit();
    }
}

// Lets a "+n" label rise from the ball. Finished labels go to addScorePool and are used again, so
// the template label is copied only when the pool has none to give.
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
    // Moving the label out of the pool is what marks it as in use: a contact during its rise finds
    // another child or makes a new copy.
    t.SetParent(addScorePanel.Get(), false);
    label->SetText(engine::Format("+{0}", score));
    // The ball's local position is taken over without conversion, so the label appears on the ball
    // only if addScorePanel shares the coordinates of the ball's parent.
    const engine::Vector3 ball = rig_ball->GetTransform().LocalPosition();
    t.SetLocalPosition(ball);
    t.SetLocalScale({0.2f, 0.2f, 1.0f});
    label->GetGameObject().SetActive(true);
    engine::Ref<engine::Label> ref(label);
    engine::Ref<engine::Transform> pool = addScorePool;
    engine::Sequence& rise = engine::Tweens::NewSequence();
    rise.Append(engine::Tweens::Scale(t, 1.0f, 0.2f));
    rise.Append(engine::Tweens::LocalMoveY(t, ball.y + 50.0f, 0.8f).SetEase(engine::Ease::OutSine));
    // Runs one second after the start (0.2 growing, 0.8 rising). The label is hidden before it
    // goes back, so the pool holds no visible leftovers.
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

// Moves the counter through 0 to 10 one by one, then straight to 20, where further contacts are
// ignored. With a multiplier of 5 the third contact shows 15, the tenth 50 and the eleventh 100.
void SpaceTripPanel::AddCollisionScore()
{
    // isPlaying is still true while the landing animates, so m_Landed is needed to keep late
    // contacts from changing a score that has already been paid.
    if (!isPlaying || m_Landed) {
        return;
    }
    const std::int32_t s = Player().ShotMultiple();
    if (_collisionScore < 10) {
        ++_collisionScore;
        ShowAddScore(s);
        // The sound's name is built from the new counter, so this branch needs the sounds numbered
        // 1 to 10.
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
        // The counter gains 10 at once, and the label below shows that gain: with a multiplier of
        // 5 it reads +50 while the total goes from 50 to 100.
        _collisionScore = 20;
        ShowAddScore(s * 10);
        AudioUtil::PlaySound("spaceTrip_collider20", false);
        for (const auto& barrier : elasticBarriers) {
            if (!barrier) {
                continue;
            }
            barrier->PlayYuanAni();
            if (auto* circle = barrier->GetGameObject().GetComponent<engine::CircleCollider2D>()) {
                // Changes how the ball meets the barriers for the rest of this shot only, since
                // GameOver sets the other material again.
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
        // Counter times shot multiplier; the slot's multiplier is not known until the ball lands.
        txt_collisionScore->SetText(std::to_string(s * _collisionScore));
    }
}

// Settles the shot once: finds the slot from the ball's x, shows its effect, hides the ball, saves
// the tokens, then starts the animations. Saving comes before the animations so that closing the
// panel during them loses nothing.
void SpaceTripPanel::CollisionOver()
{
    if (!isPlaying || m_Landed || !rig_ball) {
        return;
    }
    // Set ahead of everything else, so a second bottom contact returns at the test above and
    // cannot pay the same shot twice.
    m_Landed = true;
    AudioUtil::PlaySound("spaceTrip_bottom", false);
    if (skeleton_chukou) {
        skeleton_chukou->GetGameObject().SetActive(false);
    }
    const float x = rig_ball->GetTransform().LocalPosition().x;
    std::vector<float> dividers;
    for (const auto& divider : Colliders) {
        // An empty divider is entered as 0 so that the others keep their index in the list.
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
        // One offset for each divider that may lie to the right of the ball. Entry 3 belongs to
        // the middle slot, the one that multiplies by 10 and takes the branch above, so its 0 is
        // just a filler.
        static constexpr float kOffsets[] = {-39.0f, -32.7f, -32.7f, 0.0f, -32.7f, -32.7f};
        std::size_t index = 0;
        // Finds the first divider to the right of the ball, which relies on the dividers running
        // from left to right; a ball exactly on one counts as past it. With dividers at -150,
        // -100, -50, 50, 100 and 150, x = 70 stops at index 4 and puts the effect at 100 - 32.7 =
        // 67.3. Beyond the last divider it goes to 150 + 37 = 187.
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
    // Read before curMult may be reset below, so the shot pays by the multiplier it was fired
    // with. A shot at 10 that leaves 3 balls still counts tenfold, and only the next one goes back
    // to 1.
    const std::int32_t m = player.ShotMultiple();
    if (player.ballCount < m) {
        player.curMult = 1;
        manager.Save();
        RefreshMultButton();
    }
    // The landing is final: the saved progress takes the tokens (and grants the stages they complete)
    // now, and what follows only shows it.
    const std::int32_t counter = _collisionScore;
    // The stage and progress from before the award are kept as the bar's starting point. Copied
    // after AwardTokens they would already hold the result, and the bar would count the tokens a
    // second time.
    _curLvel = player.curlevel;
    _curExp = player.curExp;
    // Seven contacts in a slot of 3 at a multiplier of 5 ask for 7 * 3 * 5 = 105 tokens. The
    // animations use the amount the award reports back, not this product.
    const SpaceTripAward award = manager.AwardTokens(counter * slot * m);
    m_LastTokens = award.tokens;
    PlayLandingScore(slot, mark, counter, m);
}

// Shows the score on the badge, brings in the slot's multiplier if it is above 1, and flies the
// badge to the bar. Each path has to end in BeginTokenAnimation: GameOver is reached from there,
// and without it isPlaying would stay set and no further shot could start.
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
    // Appends the shared ending of both paths. It uses img_score without a test because it is
    // called only while the sequence is being built, after the check above; the callback runs
    // later and tests the panel again.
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
    // A slot of 1 changes nothing in the score, so that path just waits 1.2 seconds before flying;
    // the other takes 2.7 seconds to reach the same point.
    if (slot > 1 && txt_multScore) {
        engine::Transform& label = txt_multScore->GetTransform();
        SpaceTripAssets::SetSprite(txt_multScore.Get(), "spaceTrip_x" + std::to_string(slot));
        txt_multScore->SetNativeSize();
        // A mark outside the list, including a negative one, which the cast turns into a huge
        // number, leaves the label where it was.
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
        // Runs after 1.7 seconds, when the multiplier reaches the badge. Here the text changes
        // from contacts times shot multiplier to the final tokens, for example from +35 to +105 in
        // a slot of 3.
        sequence.AppendCallback([self, slot, tokens] {
            if (!self) {
                return;
            }
            AudioUtil::PlaySound("spaceTrip_getScore", false);
            SetShown(self->txt_multScore ? &self->txt_multScore->GetGameObject() : nullptr, false);
            if (self->txt_score) {
                self->txt_score->SetText(engine::Format("+{0}", tokens));
                // The outline colour set here lasts until GameOver restores the normal one.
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
    // Only leaves the work for OneFrameExecute. Zero tokens must pass through here as well, since
    // the next frame then goes directly to GameOver.
    _getExp = tokens;
    BeginUpgradeAni = true;
}

// Moves tokens from _getExp to _curExp a little each frame and redraws the bar. It works on the
// panel's own copies of stage and progress, so nothing here changes the saved data.
void SpaceTripPanel::OneFrameExecute()
{
    if (!BeginUpgradeAni) {
        return;
    }
    // Tested at the start of a frame, so the last step is drawn before GameOver runs. The flag is
    // cleared first, which makes this happen once per landing.
    if (_getExp <= 0) {
        BeginUpgradeAni = false;
        GameOver();
        return;
    }
    const SpaceTrip::SpaceTripConfig& config = Config();
    const SpaceTrip::StageConfig* stage = config.Stage(_curLvel);
    // With no such stage there is nothing to fill; dropping the remaining tokens lets the next
    // frame finish the shot.
    if (stage == nullptr) {
        _getExp = 0;
        return;
    }
    const std::int32_t need = stage->needExp;
    const float dt = engine::Time::DeltaTime();
    // A stage of 500 at 0.017 seconds per frame gives 500 / 2 * 0.017 = 4.25, rounded up to 5. The
    // clamp keeps the step from passing the tokens left; its upper bound is at least 1 because
    // zero was handled above.
    std::int32_t step = engine::Mathf::CeilToInt(static_cast<float>(need) / UpgradeInterval * dt);
    step = std::clamp(step, 1, _getExp);
    _curExp += step;
    _getExp -= step;
    // At most one stage is completed per frame, and the surplus carries over: 98 plus a step of 5
    // in a stage of 100 leaves 3 for the next.
    if (_curExp >= need) {
        ++_curLvel;
        // The level has just been raised, so the stage that was completed is one below it.
        ShowRewardAni(_curLvel - 1);
        RefreshStageLabel(_curLvel);
        // Past the last stage the bar is held full and the remaining tokens are dropped, as there
        // is no stage left to take them.
        if (_curLvel > config.StageCount()) {
            _curExp = need;
            _getExp = 0;
        } else {
            _curExp -= need;
        }
    }
    // After the last stage _curLvel is one too high to look up, so the last stage's requirement
    // stays on display.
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

// Chooses the presentation by the number of rewards: two or more open the box view, fewer let a
// copy of the award item fly up from the bar.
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
        // _curLvel is read when the player claims, not when the box opens, so the dialog closes if
        // the bar has passed the last stage by then.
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
    // Copied before RefreshStageReward, so the flying copy keeps showing the completed stage's
    // reward while the original moves on.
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
    // The copy pops up, the original shrinks to 0.2, then the copy rises as the original grows
    // back to 0.8. With the final pause this takes 1.9 seconds, and only then are the ball count
    // and the multiplier button refreshed.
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
        // Tested apart from the panel, so the copy is removed even when the panel is gone, and
        // nothing is destroyed twice if it went first.
        if (flyRef) {
            engine::Destroy(*flyRef);
        }
    });
}

// Puts the machine back to its waiting state and opens it for the next shot. Anything a shot or
// its landing changes on the template's objects needs its counterpart here, or it carries over
// into the next shot.
void SpaceTripPanel::GameOver()
{
    CheckGuide();
    isPlaying = false;
    // Read again here because the landing may have set the multiplier back to 1.
    const std::int32_t multiple = Player().ShotMultiple();
    for (const auto& barrier : elasticBarriers) {
        if (!barrier) {
            continue;
        }
        barrier->StopYuanAni();
        barrier->HideSocreProgress();
        barrier->ShowMult(multiple);
        if (auto* check = barrier->GetGameObject().GetComponent<SpaceTripCollisionCheck>()) {
            // The check's own contact count starts afresh for each shot.
            check->colliderTimes = 0;
        }
        if (auto* circle = barrier->GetGameObject().GetComponent<engine::CircleCollider2D>()) {
            circle->SetSharedMaterial(material2D1);
        }
    }
    // The side walls have checks of their own but are not in elasticBarriers, so the loop above
    // does not reach them.
    for (engine::Transform* wall : {Collider_left.Get(), Collider_right.Get()}) {
        if (wall != nullptr) {
            if (auto* check = wall->GetGameObject().GetComponent<SpaceTripCollisionCheck>()) {
                check->colliderTimes = 0;
            }
        }
    }
    if (img_score) {
        engine::Transform& badge = img_score->GetTransform();
        // Undoes the flight to the bar, which left the badge at (-231, 589) and at 0.6 of its
        // size.
        badge.SetLocalPosition({m_ScoreHome.x, m_ScoreHome.y, 0.0f});
        badge.SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (txt_score) {
        txt_score->SetColor(engine::Color(1, 1, 1, 1));
        SetOutline(txt_score.Get(), engine::Color(0.08235294f, 0.03529412f, 0.28627452f, 1));
    }
    if (rig_ball) {
        engine::Transform& ball = rig_ball->GetTransform();
        // The ball is placed and its motion cleared while it is still inactive, so it does not
        // show at the landing spot. Speed left from the fall would otherwise add to the next
        // launch.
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
    // Drawn from the saved progress, not from _curLvel and _curExp, so whatever the animation
    // skipped or rounded ends up at the real state.
    RefreshStageBar();
    RefreshStageLabel(Player().curlevel);
    RefreshStageReward();
    RefreshBallCount();
    RefreshMultButton();
}

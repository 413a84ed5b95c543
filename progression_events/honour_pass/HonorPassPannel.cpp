/*
 * Shows the pass as a header with level and progress above a scrolling list of level rows, and
 * plays pending points into the record while it is open. OnItemStart fills the header, builds the
 * rows and starts PlayAnimation, which applies the points one step at a time and then hands over
 * to PlayLineAnimation to move the marker and scroll the list. RefreshHeadUI has to run before
 * PlayAnimation, since it sets nextPassConfig and newLevel. Purchases and claims reach the open
 * panel as notifications in HandleNoti. Delayed callbacks hold a Ref to the panel and test it,
 * because the panel may be destroyed while they wait.
 */
#include "progression_events/honour_pass/HonorPassPannel.h"

#include "events/ActivityViewManager.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectData.h"
#include "progression_events/honour_pass/HonorPassBuyPannel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassReward.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/components/CountDown.h"
#include "foundation/logging/LogTools.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/ui/effects/ParticleEffectMgr.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace {

// A missing object is ignored, so a panel without one of its buttons still starts. The handler is
// assigned, not added, and so replaces an earlier one on the same object.
void OnTap(engine::GameObject* go, std::function<void()> action)
{
    if (go != nullptr) {
        UIEventListener::Get(*go).onClick = [action = std::move(action)](engine::GameObject&) { action(); };
    }
}

} // namespace

void HonorPassPannel::ShowView(bool checkNext)
{
    // Recorded before the panel is looked up, so a request that finds no panel is in the list too.
    s_Openings.push_back(checkNext);
    HonorPassPannel* panel = ActivityViewManager::GetView<HonorPassPannel>(kPath);
    if (panel == nullptr) {
        // Without its panel the queue must still go on.
        if (checkNext) {
            AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
        }
        return;
    }
    // The flag is raised but not lowered here, so a plain ShowView(false) on a panel the queue
    // opened does not drop the queue's request.
    if (checkNext) {
        panel->CheckNext = true;
    }
    panel->ShowEx();
}

HonorPassPannel* HonorPassPannel::Opened()
{
    return ActivityViewManager::HasView<HonorPassPannel>() ? ActivityViewManager::GetView<HonorPassPannel>(kPath)
                                                           : nullptr;
}

void HonorPassPannel::ShowEx()
{
    GetGameObject().SetActive(true);
    m_Interactable = true;
}

// Closes at once, without a closing animation and whatever force says. cb runs last, after
// OnDialogClose and before this method returns.
void HonorPassPannel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    OnDialogClose();
    if (cb) {
        cb();
    }
}

void HonorPassPannel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::GameObject>(levelUpEffect, self, "levelUpEffect");
    Bind<engine::GameObject>(PassReward, self, "PassReward");
    Bind<engine::GameObject>(TipButton, self, "TipButton");
    Bind<engine::GameObject>(BuyButton, self, "BuyButton");
    Bind<engine::GameObject>(BuyButton2, self, "BuyButton2");
    Bind<engine::GameObject>(TipMask, self, "TipMask");
    Bind<engine::Label>(ExpText, self, "ExpText");
    Bind<engine::Label>(MyLevelText, self, "MyLevelText");
    // Two names that are easy to mix up: levelUpEffect is the template, and m_LevelUpEffect is the
    // parent its copies are placed under, one for each level-up.
    if (engine::GameObject* effects = Lookup<engine::GameObject>(self, "m_LevelUpEffect")) {
        m_LevelUpEffect = &effects->GetTransform();
    }
    Bind<engine::Image>(ProgressBarImage, self, "ProgressBarImage");
    if (engine::GameObject* content = Lookup<engine::GameObject>(self, "RewardsFather")) {
        RewardsFather = &content->GetTransform();
    }
    Bind<engine::GameObject>(PremiumButton, self, "PremiumButton");
    Bind<CountDown>(countDown, self, "CountDown");
    Bind<engine::ScrollRect>(ScrollRect, self, "ScrollRect");
    if (engine::GameObject* root = Lookup<engine::GameObject>(self, "m_RewardRoot")) {
        m_RewardRoot = &root->GetTransform();
    }
    Bind<engine::SkeletonGraphic>(spineLine, self, "spineLine");
}

void HonorPassPannel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    engine::Ref<HonorPassPannel> self(this);
    OnTap(TipButton.Get(), [self] {
        if (self && self->TipMask) {
            self->TipMask->SetActive(true);
            self->PlayTipAnimation(self->TipMask->GetTransform(), nullptr);
        }
    });
    OnTap(TipMask.Get(), [self] {
        if (self && self->TipMask) {
            self->TipMask->SetActive(false);
        }
    });
    honorPassConfig = HonorPassManager::Instance().honorPassConfig();
    // The level before any pending points are applied. It stays at this value while newLevel moves
    // on, and the gap between them tells PlayLineAnimation how far to travel: opened at 2 with
    // points for three levels, it goes from 2 to 5.
    currentLevel = honorPassConfig->myLevel;
    skinId = honorPassConfig->newSkinId;
    LogTools::LogGreen("当前皮肤ID : " + std::to_string(skinId));
    // The order matters: the header sets the level that PlayAnimation works towards, and the rows
    // must exist before the line animation looks them up by name.
    RefreshHeadUI();
    CreateReward();
    PlayAnimation();
    if (countDown) {
        countDown->UpdateSecond(honorPassConfig->endTime);
    }
    for (engine::GameObject* buy : {BuyButton.Get(), BuyButton2.Get()}) {
        OnTap(buy, [] { HonorPassBuyPannel::ShowView(); });
    }
    // The marker copies a row's position and the list scrolls to the level, so both wait one frame
    // after the rows were created. The level is read again then, not captured now.
    NextFrame([self] {
        if (!self) {
            return;
        }
        const std::int32_t level = self->honorPassConfig->myLevel;
        self->SetLineSpinePosition(level);
        if (self->ScrollRect) {
            self->ScrollRect->SetVerticalNormalizedPosition(self->GetScrollViewPosition(static_cast<float>(level)));
        }
    });
    if (m_RewardRoot) {
        if (auto* effects = m_RewardRoot->GetGameObject().GetComponent<ParticleEffectMgr>()) {
            effects->Init();
        }
    }
}

void HonorPassPannel::OnItemDestroy()
{
    // Pairs with the Init in OnItemStart, under the same two conditions.
    if (m_RewardRoot) {
        if (auto* effects = m_RewardRoot->GetGameObject().GetComponent<ParticleEffectMgr>()) {
            effects->Release();
        }
    }
    ActivityViewManager::CloseView<HonorPassPannel>();
}

// Finds a row by the name CreateReward gave it, which is its index in the level list. Destroyed
// rows are passed over, and a level without a row gives null, which callers must check.
HonorPassReward* HonorPassPannel::GetPassRewardByLevel(std::int32_t level) const
{
    const std::string name = std::to_string(level);
    for (const engine::Ref<engine::GameObject>& row : passRewardGos) {
        if (row && row->Name() == name) {
            return row->GetComponent<HonorPassReward>();
        }
    }
    return nullptr;
}

// Turns a level into a scroll position where 1 is the top of the list and 0 the bottom. With a
// maximum of 30, level 0 gives 1, level 15 gives 0.5 and level 30 gives 0. The level is a float so
// that a tween can pass values between two rows; without levels the list stays at the top.
float HonorPassPannel::GetScrollViewPosition(float level) const
{
    const std::int32_t max = honorPassConfig != nullptr ? honorPassConfig->GetMax() : 0;
    return max > 0 ? 1.0f - level / static_cast<float>(max) : 1.0f;
}

void HonorPassPannel::SetLineSpinePosition(std::int32_t level)
{
    HonorPassReward* row = GetPassRewardByLevel(level);
    if (!spineLine || row == nullptr || !row->LineSpine) {
        return;
    }
    engine::GameObject& marker = spineLine->GetGameObject();
    marker.SetActive(true);
    // Last among its siblings, the marker is drawn over the rows beside it.
    marker.GetTransform().SetAsLastSibling();
    marker.GetTransform().SetPosition(row->LineSpine->Position());
}

void HonorPassPannel::RefreshHeadUI()
{
    // Taken again after each applied step, so once the pending points are used up it holds the
    // final level.
    newLevel = honorPassConfig->myLevel;
    const std::int32_t next = honorPassConfig->GetNextLevel();
    if (MyLevelText) {
        // The label shows the level being worked towards, not the one reached; -1 means there is
        // no further level. In that case nextPassConfig below keeps its last value.
        MyLevelText->SetText(next == -1 ? I18n::GetValueOr("HonorPass_Max", "Max") : std::to_string(next));
    }
    if (next != -1) {
        nextPassConfig = next;
    }
    if (ExpText) {
        ExpText->SetText(next == -1 ? I18n::GetValueOr("HonorPass_MaxExp", "Max/Max")
                                    : honorPassConfig->GetNextExpStr());
    }
    if (ProgressBarImage) {
        ProgressBarImage->SetFillAmount(honorPassConfig->GetSchedule());
    }
    if (honorPassConfig->isBuy) {
        if (PremiumButton) {
            PremiumButton->SetActive(true);
        }
        if (BuyButton2) {
            if (auto* image = BuyButton2->GetComponent<engine::Image>()) {
                image->SetEnabled(false);
            }
        }
    }
}

void HonorPassPannel::CreateReward()
{
    // Old rows go first and the list is emptied before the template is checked, so passRewardGos
    // holds no stale rows even when nothing can be built.
    for (const engine::Ref<engine::GameObject>& row : passRewardGos) {
        if (row) {
            engine::Destroy(*row);
        }
    }
    passRewardGos.clear();
    if (!PassReward || !RewardsFather) {
        return;
    }
    const std::int32_t count = honorPassConfig->LevelCount();
    for (std::int32_t i = 0; i < count; ++i) {
        engine::GameObject* row = engine::Instantiate(*PassReward, &RewardsFather->GetGameObject());
        if (row == nullptr) {
            continue;
        }
        // The name is the key GetPassRewardByLevel searches for; changing it would leave the
        // marker and the line fill without their rows.
        row->SetName(std::to_string(i));
        if (auto* rect = row->GetComponent<engine::RectTransform>()) {
            // Rows are placed by their middle: row 0 lies half a row height below the top and row
            // 2 two and a half. The content height set after the loop, one row height per level,
            // matches this.
            rect->SetAnchoredPosition({0.0f, -kRowHeight * (static_cast<float>(i) + 0.5f)});
        }
        row->SetActive(true);
        if (auto* reward = row->GetComponent<HonorPassReward>()) {
            reward->SetData(i, &GetTransform());
        }
        passRewardGos.emplace_back(*row);
    }
    if (auto* content = RewardsFather->GetGameObject().GetComponent<engine::RectTransform>()) {
        engine::Vector2 size = content->SizeDelta();
        size.y = kRowHeight * static_cast<float>(count);
        content->SetSizeDelta(size);
    }
    // The new rows were added after the marker, so it is moved to the end again to stay on top of
    // them.
    if (spineLine) {
        spineLine->GetTransform().SetAsLastSibling();
    }
}

// Plays one step per call. The tween's completion applies the step and calls this method again,
// until no points wait or the top level is reached, and then the line animation runs. With 1 point
// of 5 and a step of 2, the bar runs from 0.2 to 0.6.
void HonorPassPannel::PlayAnimation()
{
    HonorPassConfig& config = *honorPassConfig;
    LogTools::Log("当前等待增加的经验值为:" + std::to_string(config.waitAddExp));
    if (config.waitAddExp == 0 || config.IsMax()) {
        PlayLineAnimation();
        // Effects from several level-ups in a row gather under this parent and are removed
        // together one second after the last step.
        if (m_LevelUpEffect && m_LevelUpEffect->GetGameObject().ChildCount() > 0) {
            engine::Ref<engine::Transform> effects = m_LevelUpEffect;
            Delay([effects] { EngineExtension::DestroyAllChild(effects.Get()); }, 1.0f);
        }
        return;
    }
    const HonorPassLevelConfigItem* next = config.LevelAt(nextPassConfig);
    if (next == nullptr) {
        return;
    }
    const std::int32_t step = config.NextExpStep();
    // Copied out because the tween outlives this call, and a configuration refresh meanwhile can
    // replace the level list that next points into.
    const std::int32_t need = next->exp;
    engine::Ref<HonorPassPannel> self(this);
    engine::Tweens::Float(static_cast<float>(config.myExp), static_cast<float>(config.myExp + step), 0.5f,
                          [self, need](float value) {
                              if (!self) {
                                  return;
                              }
                              if (self->ProgressBarImage) {
                                  // A level that needs no points shows a full bar instead of
                                  // dividing by zero.
                                  self->ProgressBarImage->SetFillAmount(need > 0 ? value / static_cast<float>(need)
                                                                                 : 1.0f);
                              }
                              if (self->ExpText) {
                                  self->ExpText->SetText(std::to_string(static_cast<int>(std::floor(value + 1.0f))) +
                                                         "/" + std::to_string(need));
                              }
                          })
        .SetTarget(engine::Tweens::TargetOf(*this))
        .OnComplete([self, step] {
            // Points are applied only here, so a panel closed in the middle of a step leaves that
            // step waiting in the record for the next opening.
            if (!self) {
                return;
            }
            HonorPassConfig& live = *self->honorPassConfig;
            // ApplyExpStep has to stay first in this condition. Placed after the effect checks, it
            // would be skipped on a panel without an effect, and the call to PlayAnimation below
            // would repeat the same step without end.
            if (live.ApplyExpStep(step) && self->levelUpEffect && self->m_LevelUpEffect) {
                if (engine::GameObject* effect =
                        engine::Instantiate(*self->levelUpEffect, &self->m_LevelUpEffect->GetGameObject())) {
                    effect->SetActive(true);
                }
            }
            // Each step is saved by itself, so closing the panel later keeps the steps already
            // shown.
            HonorPassManager::Instance().Save();
            self->RefreshHeadUI();
            self->PlayAnimation();
            NotificationController::Instance().SendNotification(NotifyConst::HonorPassExpChange, {std::any(0)});
        });
}

void HonorPassPannel::PlayLineAnimation()
{
    if (currentLevel == newLevel) {
        return;
    }
    // Allows 0.2 seconds per level, held between 0.3 and 1.5: one level takes 0.3, three take 0.6
    // and ten take 1.5.
    const float timer = std::clamp(static_cast<float>(newLevel - currentLevel) * 0.2f, 0.3f, 1.5f);
    LogTools::Log("所有动画播放完毕  旧等级:" + std::to_string(currentLevel) + ",新等级:" + std::to_string(newLevel));
    if (HonorPassReward* row = GetPassRewardByLevel(currentLevel)) {
        row->PlayLineSpine(spineLine.Get(), true);
    }
    // Copies for the delayed callbacks, since RefreshHeadUI can change newLevel while they wait.
    const std::int32_t from = currentLevel;
    const std::int32_t to = newLevel;
    engine::Ref<HonorPassPannel> self(this);
    Delay(
        [self, from, to, timer] {
            if (!self) {
                return;
            }
            engine::Tweens::Float(static_cast<float>(from), static_cast<float>(to), timer,
                                  [self](float value) {
                                      if (self && self->ScrollRect) {
                                          self->ScrollRect->SetVerticalNormalizedPosition(
                                              self->GetScrollViewPosition(value));
                                      }
                                  })
                .SetEase(engine::Ease::InOutSine)
                .SetTarget(engine::Tweens::TargetOf(*self))
                .OnComplete([self, to] {
                    if (!self) {
                        return;
                    }
                    self->SetLineSpinePosition(to);
                    if (HonorPassReward* row = self->GetPassRewardByLevel(to)) {
                        row->PlayLineSpine(self->spineLine.Get(), false);
                    }
                    // The rebuild comes last because it destroys the rows still being animated.
                    // The fill below ends at 0.5 + 1.5 * timer and the rebuild comes at 1.6 +
                    // timer, so at the longest timer of 1.5 that is 2.75 against 3.1 seconds.
                    // Changing one of the delays can break this.
                    self->Delay(
                        [self] {
                            if (self) {
                                self->CreateReward();
                            }
                        },
                        0.8f);
                });
        },
        0.8f);
    // The line fills row by row meanwhile.
    engine::Sequence& fill = engine::Tweens::NewSequence();
    fill.SetEase(engine::Ease::InOutSine);
    fill.SetTarget(engine::Tweens::TargetOf(*this));
    fill.AppendInterval(0.5f);
    // Shares one and a half times the scroll time among the rows, counting both ends. From level 2
    // to 5 the timer is 0.6, so four rows share 0.9 seconds, 0.225 each.
    const float each = timer * 1.5f / static_cast<float>(to - from + 1);
    for (std::int32_t level = from; level <= to; ++level) {
        HonorPassReward* row = GetPassRewardByLevel(level);
        if (row != nullptr && row->Img_jdt_Value) {
            fill.Append(engine::Tweens::FillAmount(*row->Img_jdt_Value, 1.0f, each));
        }
    }
}

void HonorPassPannel::ShowRewardAni(AwardItem* item)
{
    if (item == nullptr) {
        return;
    }
    // Card bags have their own display, so they get neither the flying copy nor the particles.
    if (item->ItemId >= CardsCollect::kFirstBagId && item->ItemId <= CardsCollect::kLastBagId) {
        CardCollectManager::Instance().ShowCardBag(item->ItemId, engine::Vector3(), nullptr);
        return;
    }
    // The world position is kept because the copy gets another parent; it is also where the
    // particles play, even if no copy could be made.
    const engine::Vector3 at = item->GetTransform().Position();
    if (m_RewardRoot) {
        if (engine::GameObject* copy = engine::Instantiate(item->GetGameObject(), &m_RewardRoot->GetGameObject())) {
            copy->GetTransform().SetPosition(at);
            engine::Ref<engine::GameObject> flying(*copy);
            engine::FadeGroup* group = copy->GetComponent<engine::FadeGroup>();
            if (group == nullptr) {
                group = &copy->AddComponent<engine::FadeGroup>();
            }
            engine::Transform& t = copy->GetTransform();
            // The copy swells and shrinks back within 0.2 seconds, rises from 0.4 to 0.9 and fades
            // from 0.6 to 0.9. Both end together, so it is already invisible when the move's
            // completion destroys it.
            engine::Tweens::Scale(t, 1.25f, 0.1f).SetEase(engine::Ease::InCubic);
            engine::Tweens::Scale(t, 1.0f, 0.1f).SetDelay(0.1f).SetEase(engine::Ease::OutCubic);
            engine::Tweens::Fade(*group, 0.0f, 0.3f).SetDelay(0.6f);
            engine::Tweens::LocalMoveY(t, t.LocalPosition().y + 120.0f, 0.5f).SetDelay(0.4f).OnComplete([flying] {
                if (flying) {
                    engine::Destroy(*flying);
                }
            });
        }
    }
    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::HonorPassRewardEffect, at});
}

// Appends on each call, so a second call would list both names twice. A name added here also needs
// its branch in HandleNoti.
std::vector<std::uint32_t>& HonorPassPannel::AddNotify()
{
    notifyList.push_back(NotifyConst::HonorPassUnlockAnimation);
    notifyList.push_back(NotifyConst::HonorPassGetReward);
    return notifyList;
}

void HonorPassPannel::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::HonorPassGetReward) {
        // The pointer form of any_cast gives null for a parameter of another type instead of
        // throwing, and ShowRewardAni ignores a null item.
        const auto* item =
            notification.param.empty() ? nullptr : std::any_cast<AwardItem*>(&notification.param.front());
        ShowRewardAni(item != nullptr ? *item : nullptr);
    } else if (notification.name == NotifyConst::HonorPassUnlockAnimation) {
        engine::Ref<HonorPassPannel> self(this);
        // BuyVipSuccess has saved the purchase before it sends this, so the header and rows
        // rebuilt a second later show the premium track as owned.
        Delay(
            [self] {
                if (self) {
                    self->RefreshHeadUI();
                    self->CreateReward();
                }
            },
            1.0f);
    }
}

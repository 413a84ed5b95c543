/*
 * Takes a player from the sign-up dialog through a staged search to the race map, and fills the
 * in-level badge. HundredRaceApply records the entry at once, waits two seconds, then closes and
 * opens HundredRaceFindPanel. That panel runs a chain of tweens in which each stage starts the
 * next: frame parts, racers with the counter, then the last part. Two flags, _isApplying and
 * isPlayAni, hold the close buttons back while their stage is running.
 */
#include "events/hundred_race/HundredRaceApply.h"

#include "events/ActivityViewManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/timing/IEnumeratorHelper.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "services/UserData.h"

#include <algorithm>
#include <string>

// ----- the sign-up -----

void HundredRaceApply::ShowView()
{
    HundredRaceManager& manager = HundredRaceManager::Instance();
    if (HundredRaceApply* dialog = ActivityViewManager::GetABView<HundredRaceApply>(manager.PackageName, kPath)) {
        dialog->ShowEx();
    }
}

void HundredRaceApply::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* count = self.Find("Frame/CountDown")) {
        countDown = count->GetComponent<CountDown>();
    }
    Btn_Play = self.Find("Frame/Btn_Play");
    loadingRotate = self.Find("Frame/loadingRotate");
}

void HundredRaceApply::OnItemStart()
{
    if (engine::GameObject* close = GetGameObject().Find("Frame/Close")) {
        engine::Ref<HundredRaceApply> self(this);
        UIEventListener::Get(*close).onClick = [self](engine::GameObject&) {
            // Closing is refused once a sign-up has begun, as the delayed callback in OnPlay will
            // close the dialog itself.
            if (self && !self->_isApplying) {
                self->Close();
                NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
            }
        };
    }
    HundredRaceManager& manager = HundredRaceManager::Instance();
    hundredRaceData = &manager.HundredRaceData();
    if (countDown) {
        countDown->UpdateSecond(manager.HundredRaceConfig().endTime);
    }
    if (Btn_Play) {
        engine::Ref<HundredRaceApply> self(this);
        UIEventListener::Get(*Btn_Play).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnPlay();
            }
        };
    }
}

void HundredRaceApply::OnPlay()
{
    // Nothing in this class sets the flag back, so a second tap cannot call Joined again or queue
    // a second search panel. A new attempt needs a new dialog.
    if (_isApplying) {
        return;
    }
    _isApplying = true;
    // The record changes before the wait starts, so the two seconds are only for show and the
    // entry does not depend on the callback.
    HundredRaceManager::Instance().Joined();
    if (Btn_Play) {
        Btn_Play->SetActive(false);
    }
    if (loadingRotate) {
        loadingRotate->SetActive(true);
    }
    engine::Ref<HundredRaceApply> self(this);
    Nimbus::IEnumeratorHelper::Instance().DelayCallback(
        2.0f,
        [self] {
            // Only the closing depends on the dialog still existing; the search panel opens either
            // way.
            if (self) {
                self->Close();
            }
            HundredRaceFindPanel::ShowView(false, false);
        },
        1);
}

void HundredRaceApply::OneSecondExecute()
{
    if (!Btn_Play) {
        return;
    }
    if (HundredRaceManager::Instance().HundredRaceConfig().IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Play);
    } else {
        UITools::SetUIGray(*Btn_Play);
    }
}

void HundredRaceApply::OnItemDestroy() { ActivityViewManager::CloseView<HundredRaceApply>(); }

// ----- the matchmaking -----

void HundredRaceFindPanel::ShowView(bool /*autoClaim*/, bool /*sendReq*/)
{
    HundredRaceManager& manager = HundredRaceManager::Instance();
    if (HundredRaceFindPanel* dialog =
            ActivityViewManager::GetABView<HundredRaceFindPanel>(manager.PackageName, kPath)) {
        dialog->ShowEx();
    }
}

void HundredRaceFindPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    // Pointers to the five members let one loop fill them: index 0 looks for "Frame/tf1" and
    // writes tf1. A part that is not found leaves its Ref empty, which the later steps test for.
    engine::Ref<engine::Transform>* parts[] = {&tf1, &tf2, &tf3, &tf4, &tf5};
    for (int i = 0; i < 5; ++i) {
        if (engine::GameObject* part = self.Find("Frame/tf" + std::to_string(i + 1))) {
            *parts[i] = &part->GetTransform();
        }
    }
    if (engine::GameObject* count = self.Find("Frame/tf3/playerCountText")) {
        playerCountText = count->GetComponent<engine::Label>();
    }
}

void HundredRaceFindPanel::ShowCount()
{
    if (playerCountText) {
        playerCountText->SetText(std::to_string(playerCount) + "/100");
    }
}

void HundredRaceFindPanel::OnItemStart()
{
    if (engine::GameObject* close = GetGameObject().Find("Frame/Close")) {
        engine::Ref<HundredRaceFindPanel> self(this);
        UIEventListener::Get(*close).onClick = [self](engine::GameObject&) {
            if (self && !self->isPlayAni) {
                // This is the panel's way on to the race map, so isPlayAni has to be cleared at
                // the end of the show or the player stays here.
                self->Close();
                HundredRacePanel::ShowView(nullptr);
            }
        };
    }
    // BindRacers must run before PlayEntrance, whose last stage walks the playerTransforms
    // collected here. ShowCount puts up the starting "1/100" before the count begins.
    BindRacers();
    ShowCount();
    PlayEntrance();
}

void HundredRaceFindPanel::BindRacers()
{
    const std::vector<HundredRacePlayerData>& players = HundredRaceManager::Instance().HundredRaceData().Players;
    engine::Transform* holder = tf4.Get();
    if (holder == nullptr) {
        return;
    }
    // Runs downwards, so "PlayerItem (30)" gets players[0] and "PlayerItem (1)" gets players[29].
    // The racer index comes from n, not from the items found, so a missing item does not shift the
    // heads of the others.
    for (int n = kShownRacers; n >= 1; --n) {
        engine::GameObject* item = holder->GetGameObject().Find("PlayerItem (" + std::to_string(n) + ")");
        if (item == nullptr) {
            continue;
        }
        const auto racer = static_cast<std::size_t>(kShownRacers - n);
        if (engine::GameObject* icon = item->Find("Icon"); icon != nullptr && racer < players.size()) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                if (auto sprite = UserData::GetPlayerHeadSprite(players[racer].playerId)) {
                    image->SetSprite(sprite);
                }
            }
        }
        // Added even when no player or head picture was found, so the item still takes part in the
        // animation with the picture it already has.
        playerTransforms.emplace_back(&item->GetTransform());
    }
}

void HundredRaceFindPanel::PlayEntrance()
{
    // The entrance, each step when the one before ends.
    isPlayAni = true;
    engine::Ref<HundredRaceFindPanel> self(this);
    const engine::TweenTarget owner = engine::Tweens::TargetOf(GetGameObject());
    // Starts a sequence for a part. Without the part the delay is dropped too and the sequence
    // comes back empty, ready for the later steps to be appended.
    auto pop = [owner](engine::Transform* part, float delay) -> engine::Sequence& {
        engine::Sequence& step = engine::Tweens::NewSequence();
        step.SetTarget(owner);
        if (part != nullptr) {
            step.AppendInterval(delay);
            step.Append(engine::Tweens::Scale(*part, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
        }
        return step;
    };
    engine::Sequence& entrance = pop(tf1.Get(), 0.2f);
    if (tf2) {
        entrance.Append(engine::Tweens::Scale(*tf2, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    }
    if (tf3) {
        entrance.Append(engine::Tweens::Scale(*tf3, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    }
    // Appended whatever parts exist, so the show moves on even if some are missing. With all three
    // it fires after 0.2 + 3 × 0.5 = 1.7 seconds.
    entrance.AppendCallback([self] {
        if (self) {
            self->PlayRacersFound();
        }
    });
}

void HundredRaceFindPanel::PlayRacersFound()
{
    engine::Ref<HundredRaceFindPanel> self(this);
    const engine::TweenTarget owner = engine::Tweens::TargetOf(GetGameObject());
    float longest = 0.0f;
    for (std::size_t k = 0; k < playerTransforms.size(); ++k) {
        engine::Transform* item = playerTransforms[k].Get();
        if (item == nullptr) {
            continue;
        }
        float end = 1.0f;
        float wait = 0.0f;
        // The first item, normally "PlayerItem (30)", starts at once and grows to full size; the
        // rest stop at 0.6 to 0.7. Their waits rise by about 0.1 seconds each, with jitter: k = 10
        // waits 1.2 seconds on a draw of 0 and 1.1 on a draw of -1.
        if (k > 0) {
            end = engine::Random::Range(0.6f, 0.7f);
            wait = (static_cast<float>(k) + static_cast<float>(engine::Random::Range(-1, 1))) * 0.1f + 0.2f;
        }
        longest = std::max(longest, wait);
        engine::Sequence& avatar = engine::Tweens::NewSequence();
        avatar.SetTarget(owner);
        avatar.AppendInterval(wait);
        avatar.Append(engine::Tweens::ScaleX(*item, end, 0.15f));
        // Joined to the ScaleX tween, so both axes start together and the drop waits for the
        // longer one, 0.15 seconds.
        avatar.Join(engine::Tweens::ScaleY(*item, end, 0.1f));
        avatar.Append(engine::Tweens::LocalMoveY(*item, item->LocalPosition().y - 20.0f, 0.05f));
    }
    // The count lasts as long as the longest wait. Its own 0.2 second delay equals the 0.15 + 0.05
    // seconds an avatar needs after its wait, so the counter finishes with the last avatar. Change
    // one of these times and the others have to follow.
    engine::Tweens::Float(1.0f, 100.0f, longest,
                          [self](float value) {
                              if (self) {
                                  // The cast drops the fraction, so 57.9 shows as 57. The
                                  // completion handler therefore sets 100 outright.
                                  self->playerCount = static_cast<std::int32_t>(value);
                                  self->ShowCount();
                              }
                          })
        .SetDelay(0.2f)
        .SetTarget(owner)
        .OnComplete([self, owner] {
            if (!self) {
                return;
            }
            self->playerCount = 100;
            self->ShowCount();
            if (engine::Transform* last = self->tf5.Get()) {
                engine::Tweens::Scale(*last, 1.0f, 0.5f)
                    .SetEase(engine::Ease::OutBack)
                    .SetTarget(owner)
                    .OnComplete([self] {
                        if (self) {
                            self->isPlayAni = false;
                        }
                    });
            } else {
                // Without tf5 no final tween exists to clear the flag, so it is cleared here;
                // otherwise the close button would stay blocked.
                self->isPlayAni = false;
            }
        });
}

void HundredRaceFindPanel::OnItemDestroy() { ActivityViewManager::CloseView<HundredRaceFindPanel>(); }

// ----- the badge -----

void HundredRaceStatus::Awake()
{
    if (engine::GameObject* label = GetGameObject().Find("text")) {
        text = label->GetComponent<engine::Label>();
    }
    if (text) {
        // Read once when the badge wakes, so a later change of level does not show on it. Level 3
        // gives "3/7".
        text->SetText(std::to_string(HundredRaceManager::Instance().HundredRaceData().MyCurrentLevel) + "/7");
    }
}

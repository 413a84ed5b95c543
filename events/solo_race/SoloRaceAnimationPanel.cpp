/*
 * Plays the points of a won level as icons flying into the score bar, then closes itself and calls
 * back. The scored ShowView opens the panel and hands over to PlayFlyAnimation, which draws the
 * old score, books the points and queues one launch per point on a timed sequence. Each launch
 * starts its own flight, and each landing moves the bar on by one. The other ShowView goes through
 * ShowEx and fills the bar without flights or a timed close.
 */
#include "events/solo_race/SoloRaceAnimationPanel.h"

#include "events/ActivityViewManager.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/solo_race/SoloRaceProgress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace SoloRace {

void SoloRaceAnimationPanel::ShowView(std::int32_t score, std::function<void()> onComplete)
{
    SoloRaceAnimationPanel* panel = ActivityViewManager::GetView<SoloRaceAnimationPanel>(kPath);
    if (panel == nullptr) {
        // Without its screen the points still count.
        SoloRaceManage::Instance().AddProgress(score);
        if (onComplete) {
            onComplete();
        }
        return;
    }
    panel->DoShow(nullptr, true);
    panel->PlayFlyAnimation(score, std::move(onComplete));
}

void SoloRaceAnimationPanel::ShowView()
{
    if (SoloRaceAnimationPanel* panel = ActivityViewManager::GetView<SoloRaceAnimationPanel>(kPath)) {
        panel->ShowEx();
    }
}

void SoloRaceAnimationPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* bar = self.Find("Frame/SoloRaceProgress")) {
        soloRaceProgress = bar->GetComponent<SoloRaceProgress>();
    }
    if (engine::GameObject* centre = self.Find("Frame/Go_Centre_Pos")) {
        Go_Centre_Pos = centre;
    }
    if (engine::GameObject* target = self.Find("Frame/Go_Target_Pos")) {
        Go_Target_Pos = target;
    }
    if (engine::GameObject* icon = self.Find("Frame/Img_FlyIcon")) {
        Img_FlyIcon = icon->GetComponent<engine::Image>();
    }
}

void SoloRaceAnimationPanel::ShowEx()
{
    DialogBase::ShowEx();
    FillBar();
}

// IsJoin guards the dereferences below, so it must be true only while the sign-up reply and its
// pkUser are present.
void SoloRaceAnimationPanel::FillBar()
{
    const SoloRaceManage& manager = SoloRaceManage::Instance();
    if (!soloRaceProgress || !manager.IsJoin()) {
        return;
    }
    soloRaceProgress->SetSoloRaceProgress(*manager.PlayerDataSoloRace().RespSoloRaceSignUp->pkUser,
                                          manager.PlayerDataSoloRace().progress);
}

void SoloRaceAnimationPanel::PlayFlyAnimation(std::int32_t count, std::function<void()> complete)
{
    SoloRaceManage& manager = SoloRaceManage::Instance();
    // Has to run before AddProgress, so that the bar starts from the score before this level.
    FillBar();
    if (soloRaceProgress) {
        soloRaceProgress->SetWinnerHeadFrame(true);
    }
    onComplete = std::move(complete);
    engine::Log::Info("当前应该获取的数量：" + std::to_string(count));
    // Read before the points are added, as the landings count up from it. With 12 points and a
    // count of 3 they show 13, 14 and 15.
    const std::int32_t oldScore = manager.PlayerDataSoloRace().progress;
    manager.AddProgress(count);

    engine::Ref<SoloRaceAnimationPanel> self(this);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    // Launches are 0.1 s apart and a flight takes 0.5 s, so for a count of 3 the icons land at
    // about 0.6, 0.7 and 0.8 s. A count of zero queues no launch and leaves just the closing wait.
    for (std::int32_t i = 1; i <= count; ++i) {
        sequence.AppendInterval(0.1f);
        sequence.AppendCallback([self, i, oldScore] {
            if (!self || !self->Img_FlyIcon || !self->Go_Centre_Pos || !self->Go_Target_Pos) {
                return;
            }
            engine::GameObject& original = self->Img_FlyIcon->GetGameObject();
            engine::GameObject* parent = original.GetTransform().Parent() != nullptr
                                             ? &original.GetTransform().Parent()->GetGameObject()
                                             : nullptr;
            engine::GameObject* copy = engine::Instantiate(original, parent);
            if (copy == nullptr) {
                return;
            }
            // Local positions can be mixed here because the icon, its copies and both markers are
            // all direct children of "Frame". Moving one of them under another parent would shift
            // the flight.
            copy->GetTransform().SetLocalPosition(self->Go_Centre_Pos->GetTransform().LocalPosition());
            copy->SetActive(true);
            engine::Ref<engine::GameObject> flying(*copy);
            engine::Tweens::LocalMove(copy->GetTransform(), self->Go_Target_Pos->GetTransform().LocalPosition(), 0.5f)
                .OnComplete([self, flying, i, oldScore] {
                    if (self && self->soloRaceProgress) {
                        const SoloRaceManage& race = SoloRaceManage::Instance();
                        const auto& reply = race.PlayerDataSoloRace().RespSoloRaceSignUp;
                        // Read at landing time, so a change to the other player's score during the
                        // flight shows up; without a reply it counts as 0.
                        const std::int32_t theirs = reply && reply->pkUser ? reply->pkUser->progress : 0;
                        self->soloRaceProgress->UpdateProgress(oldScore + i, theirs);
                    }
                    // Outside the panel check, so the copy is removed even when the bar can no
                    // longer be updated.
                    if (flying) {
                        engine::Destroy(*flying.Get());
                    }
                });
        });
    }
    // Counted from the last launch, this wait outlasts the 0.5 s flight, so the last icon lands
    // before the panel starts to hide.
    sequence.AppendInterval(1.0f);
    sequence.OnComplete([self] {
        if (!self) {
            return;
        }
        self->DoHide(
            [self] {
                if (!self) {
                    return;
                }
                // Moved to a local first, since the member belongs to the panel destroyed on the
                // next line. The caller is therefore called back after the panel has been given
                // up.
                std::function<void()> done = std::move(self->onComplete);
                engine::Destroy(self->GetGameObject());
                if (done) {
                    done();
                }
            },
            true);
    });
}

void SoloRaceAnimationPanel::OnItemDestroy() { ActivityViewManager::CloseView<SoloRaceAnimationPanel>(); }

} // namespace SoloRace

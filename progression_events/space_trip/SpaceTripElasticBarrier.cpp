/*
 * Drives the visible parts of one barrier. Awake looks the parts up by child name, and the other
 * methods switch them on and off as they are called. The label and the ring take turns: showing
 * the ring hides the label, and ShowMult brings the label back. A part that was not found stays an
 * empty reference, which the methods skip.
 */
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <string>

void SpaceTripElasticBarrier::Awake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* pips = self.Find("Pips")) {
        for (std::size_t i = 0; i < pips->ChildCount(); ++i) {
            // The order of the children under "Pips" is the order in which they light up.
            scoreProgressObjs.emplace_back(pips->GetChild(i));
        }
    }
    if (engine::GameObject* label = self.Find("txt_score")) {
        txt_score = label->GetComponent<engine::Label>();
    }
    if (engine::GameObject* hit = self.Find("particleSystem_hit")) {
        particleSystem_hit = hit->GetComponent<engine::ParticleSystem>();
    }
    if (engine::GameObject* ring = self.Find("Skeleton_yuan")) {
        Skeleton_yuan = ring->GetComponent<engine::SkeletonGraphic>();
    }
}

// With n = 3, pips 0, 1 and 2 are on and the rest are off.
void SpaceTripElasticBarrier::ShowScoreProgress(std::int32_t n)
{
    for (std::size_t i = 0; i < scoreProgressObjs.size(); ++i) {
        if (scoreProgressObjs[i]) {
            scoreProgressObjs[i]->SetActive(static_cast<std::int32_t>(i) < n);
        }
    }
    if (n == 10 && txt_score) {
        // ShowMult may not have run yet, so 0 counts as 1. A multiplier of 5 gives "50".
        if (_mult == 0) {
            _mult = 1;
        }
        txt_score->SetText(std::to_string(10 * _mult));
    }
}

void SpaceTripElasticBarrier::ShowMult(std::int32_t m)
{
    _mult = m;
    if (txt_score) {
        txt_score->SetText(std::to_string(m));
        txt_score->GetGameObject().SetActive(true);
    }
}

void SpaceTripElasticBarrier::HideSocreProgress()
{
    for (const auto& pip : scoreProgressObjs) {
        if (pip) {
            pip->SetActive(false);
        }
    }
}

void SpaceTripElasticBarrier::PlayYuanAni()
{
    // A ring that already shows is left alone, so repeated calls do not restart its loop.
    if (!Skeleton_yuan || Skeleton_yuan->GetGameObject().ActiveSelf()) {
        return;
    }
    Skeleton_yuan->GetGameObject().SetActive(true);
    if (engine::AnimationState* state = Skeleton_yuan->GetAnimationState()) {
        state->SetAnimation(0, "idle", true);
    }
    if (txt_score) {
        txt_score->GetGameObject().SetActive(false);
    }
}

// Leaves the label hidden; ShowMult is what shows it again.
void SpaceTripElasticBarrier::StopYuanAni()
{
    if (Skeleton_yuan && Skeleton_yuan->GetGameObject().ActiveSelf()) {
        Skeleton_yuan->GetGameObject().SetActive(false);
    }
}

void SpaceTripElasticBarrier::PlayHit()
{
    if (particleSystem_hit) {
        // Activated first, since the effect's object may still be hidden.
        particleSystem_hit->GetGameObject().SetActive(true);
        particleSystem_hit->Play();
    }
}

/*
 * Plays the gain bar's slide and its added effect with tweens on children that Awake looks up.
 * PlayExpAni and PlayAddEffect do not depend on each other, and each returns without effect when a
 * child it needs is missing. Their callbacks hold Refs, because the objects may be destroyed
 * before a tween ends.
 */
#include "shop/ConvertStoreBar.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace {

// The bar's slide, out and back in.
constexpr float kUnit = 0.3f;
// Anchored x positions: the way back ends 200 units to the left of where the slide out stops.
constexpr float kOutX = -55.0f;
constexpr float kInX = -255.0f;

} // namespace

void ConvertStoreBar::Awake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* bar = self.Find("barRt")) {
        barRt = engine::RectTransform::Of(*bar);
    }
    if (engine::GameObject* text = self.Find("barRt/barText")) {
        barText = text->GetComponent<engine::Label>();
    }
    _addEffect = self.Find("AddEffect");
}

void ConvertStoreBar::PlayExpAni(std::int32_t exp)
{
    if (!barRt) {
        return;
    }
    barRt->GetGameObject().SetActive(false);
    if (barText) {
        barText->SetText("+" + std::to_string(exp));
    }
    engine::Ref<ConvertStoreBar> self(this);
    engine::Sequence& slide = engine::Tweens::NewSequence();
    slide.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    // Counted from the call, the bar appears at 0.5 s, is out at 0.8 s, and the sequence completes
    // at 1.0 s. The return then waits 1 s and takes 0.3 s, so the bar is hidden again at about 2.3
    // s.
    slide.AppendInterval(0.5f);
    slide.AppendCallback([self] {
        if (self && self->barRt) {
            self->barRt->GetGameObject().SetActive(true);
        }
    });
    slide.Append(engine::Tweens::AnchorPosX(*barRt, kOutX, kUnit).SetEase(engine::Ease::OutBack));
    slide.AppendInterval(0.2f);
    slide.OnComplete([self] {
        if (!self || !self->barRt) {
            return;
        }
        engine::Ref<engine::GameObject> shown(self->barRt->GetGameObject());
        engine::Tweens::AnchorPosX(*self->barRt, kInX, kUnit).SetDelay(1.0f).OnComplete([shown] {
            if (shown) {
                shown->SetActive(false);
            }
        });
    });
}

void ConvertStoreBar::PlayAddEffect()
{
    if (!_addEffect || !barText) {
        return;
    }
    engine::GameObject* effect = engine::Templates::Clone(*_addEffect, &GetGameObject());
    if (effect == nullptr) {
        return;
    }
    effect->SetActive(true);
    // Without a "centre" child the copy stays where cloning put it.
    if (engine::GameObject* centre = barText->GetGameObject().Find("centre")) {
        effect->GetTransform().SetPosition(centre->GetTransform().Position());
    }
    engine::Ref<engine::GameObject> made(*effect);
    // Removing the copy when the tween ends keeps repeated gains from piling up effects; the
    // template itself is kept.
    engine::Tweens::Scale(effect->GetTransform(), 1.0f, 2.0f).OnComplete([made] {
        if (made) {
            engine::Destroy(*made);
        }
    });
}

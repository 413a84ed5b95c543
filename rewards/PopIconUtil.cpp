/*
 * Plays a small icon's pop-in beside its button and its hop onto it, then bounces the button.
 * PlayPopAni chains the tweens and on landing calls PlayJumpInAni on the icon's parent. The static
 * Delay is shared by all callers and staggers successive pops, so a batch has to reset it first.
 */
#include "rewards/PopIconUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "shell/AppArchitecture.h"
#include "shell/ui/effects/ParticleEffects.h"

namespace {

using engine::Ease;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// Pops started in a row from Delay 0 begin at 0, 0.2 and 0.4 s and return 1.2, 1.4 and 1.6.
constexpr float kPopStep = 0.2f;
constexpr float kPopLength = 1.2f;
/// UI units the icon starts beside its button, towards the screen's middle.
constexpr float kSideOffset = 110.0f;

} // namespace

float PopIconUtil::PlayPopAni(engine::Transform* popTran, std::function<void()> cb)
{
    // With no icon cb is not called and Delay does not advance, so a caller waiting for cb has to
    // handle null itself.
    if (popTran == nullptr) {
        return 0.0f;
    }
    const float d = Delay;
    engine::Transform& icon = *popTran;
    Tweens::Kill(icon);
    icon.GetGameObject().SetActive(true);
    // The world x, read before the move, tells which half of the screen the icon is on: right of
    // the middle it starts 110 units to the left of its parent's origin, otherwise 110 to the
    // right.
    icon.SetLocalPosition(Vector3(icon.Position().x > 0.0f ? -kSideOffset : kSideOffset, 0.0f, 0.0f));
    if (auto* image = icon.GetGameObject().GetComponentInChildren<engine::Image>(true)) {
        Tweens::Kill(*image);
        image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        Tweens::Fade(*image, 1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(d);
    }
    const Vector3 scale = icon.LocalScale();
    // The icon starts wide and flat, reaches full size at d + 0.3, is squashed to 1.3 by 0.7
    // between d + 0.4 and d + 0.6, and is back at 1 by d + 0.75.
    icon.SetLocalScale(Vector3(1.7f, 0.3f, scale.z));
    Tweens::Scale(icon, 1.0f, 0.3f).SetEase(Ease::OutBack, 3.0f).SetDelay(d);
    Tweens::ScaleY(icon, 0.7f, 0.2f).SetEase(Ease::InBack).SetDelay(d + 0.4f);
    Tweens::ScaleX(icon, 1.3f, 0.2f).SetEase(Ease::InBack).SetDelay(d + 0.4f);
    Tweens::Scale(icon, 1.0f, 0.15f).SetEase(Ease::InSine).SetDelay(d + 0.6f);
    const engine::Ref<engine::Transform> alive(icon);
    // The rotation also serves as the timer for the hop, which starts at d + 0.55 and lands at d +
    // 0.95. That is 0.25 s before the returned time. If the icon is destroyed on the way, the
    // chain stops and cb does not run.
    Tweens::LocalRotate(icon, Vector3(0.0f, 0.0f, 0.0f), 0.55f).SetDelay(d).OnComplete([alive, cb]() {
        if (!alive) {
            return;
        }
        Tweens::LocalJump(*alive, Vector3(0.0f, 0.0f, 0.0f), 60.0f, 1, 0.4f)
            .SetEase(Ease::InSine)
            .OnComplete([alive, cb]() {
                if (!alive) {
                    return;
                }
                AppArchitecture::Interface().SendEvent(
                    EvtEffectParticle{ParticleEffects::PopAniEffect, alive->Position()});
                alive->GetGameObject().SetActive(false);
                PlayJumpInAni(alive->Parent());
                if (cb) {
                    cb();
                }
            });
    });
    Delay += kPopStep;
    return d + kPopLength;
}

void PopIconUtil::PlayJumpInAni(engine::Transform* iconTran)
{
    if (iconTran == nullptr) {
        return;
    }
    engine::Transform& icon = *iconTran;
    // Pops onto one parent can land 0.2 s apart while a bounce lasts 0.4 s, so the running bounce
    // is dropped before the next. The scales are absolute: the target finishes at 1 whatever scale
    // it had before.
    Tweens::Kill(icon);
    Tweens::Scale(icon, 1.05f, 0.15f).SetEase(Ease::InOutBack);
    Tweens::Scale(icon, 0.95f, 0.1f).SetEase(Ease::OutBack).SetDelay(0.15f);
    Tweens::Scale(icon, 1.02f, 0.1f).SetEase(Ease::OutBack).SetDelay(0.25f);
    Tweens::Scale(icon, 1.0f, 0.05f).SetEase(Ease::OutBack).SetDelay(0.35f);
}

/*
 * Runs a reward icon's flight as a chain of tweens, each started from the completion callback of
 * the one before. Both overloads share the start position, the flower effect and the landing, and
 * differ in timing, in the fade and in who disposes of the icon. The callbacks hold a Ref instead
 * of a pointer and test it at each stage. An icon found gone before the flight starts ends the
 * chain there, and onCallBack is not called.
 */
#include "foundation/components/ItemFlyAniHelper.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "rewards/UIParticalHelper.h"
#include "services/GameData.h"

namespace ItemFlyAniHelper {

namespace {

/// Where the icon starts: raised by 1 unit above a banner that can show.
engine::Vector3 StartPosition(const engine::Vector3& curPos)
{
    engine::Vector3 start = curPos;
    if (AdMediationManager::Instance().IsCanShowBanner()) {
        start.y += 1.0f;
    }
    return start;
}

void ShowFlower(engine::Transform& icon)
{
    const int order = GameData::CurScene == GameScene::Home ? 5 : 20;
    UIParticalHelper::ShowUIParticleEffect("Ef_Flower", icon.Position(), order, {}, nullptr, true);
}

/// The end of a flight: the callback, then the icon's tweens stopped and its scale back to 1.
void Land(const engine::Ref<engine::Transform>& icon, const std::function<void()>& onCallBack)
{
    // The callback runs even when the icon is gone. It comes before the icon is looked up, so an
    // icon that the callback itself destroys is not touched afterwards.
    if (onCallBack) {
        onCallBack();
    }
    if (engine::Transform* alive = icon.Get()) {
        // In the short form the shrink to 1 lasts 1 s but the hop and flight only 0.45 s, so it is
        // still running here and would go on changing the scale.
        engine::Tweens::Kill(*alive);
        alive->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
}

} // namespace

void ItemFlyAni(engine::Transform& t, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                std::function<void()> onCallBack)
{
    t.GetGameObject().SetActive(true);
    // Zero scale hides the icon between its activation and the first step of the pop.
    t.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    const engine::Vector3 start = StartPosition(curPos);
    t.SetPosition(start);
    // The hop is measured from the raised start: with curPos (0, 0, 0) and a banner, start is (0,
    // 1, 0) and hop is (-1.2, 2, 0).
    const engine::Vector3 hop = start + engine::Vector3(-1.2f, 1.0f, 0.0f);
    const engine::Ref<engine::Transform> icon(t);
    engine::Tweens::Scale(t, 1.4f, 0.8f).SetEase(engine::Ease::OutBack).OnComplete([icon, hop, targetPos, onCallBack] {
        engine::Transform* alive = icon.Get();
        if (alive == nullptr) {
            return;
        }
        ShowFlower(*alive);
        // The negative jump power makes the arc dip below the straight path instead of rising
        // above it.
        engine::Tweens::Jump(*alive, hop, -1.2f, 1, 0.2f)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([icon, targetPos, onCallBack] {
                if (engine::Transform* flying = icon.Get()) {
                    engine::Tweens::Move(*flying, targetPos, 0.25f)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete([icon, onCallBack] { Land(icon, onCallBack); });
                }
            });
        engine::Tweens::Scale(*alive, 1.0f, 1.0f);
    });
}

void ItemFlyAni(engine::Transform& t, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                std::function<void()> onCallBack, float f1, float /*f2*/)
{
    t.GetGameObject().SetActive(true);
    t.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    const engine::Vector3 start = StartPosition(curPos);
    t.SetPosition(start);
    const engine::Vector3 hop = start + engine::Vector3(-0.7f, 0.4f, 0.0f);
    const engine::Ref<engine::Transform> icon(t);
    // The fade is optional: an icon without an Image still pops and flies.
    if (auto* image = t.GetGameObject().GetComponent<engine::Image>()) {
        image->SetColor(image->GetColor().WithAlpha(0.0f));
        engine::Tweens::Fade(*image, 1.0f, f1);
    }
    engine::Tweens::Scale(t, 2.0f, f1)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([icon, hop, targetPos, onCallBack, f1] {
            engine::Transform* alive = icon.Get();
            if (alive == nullptr) {
                return;
            }
            // A second step of f1 seconds settles the scale from 2.0 to 1.8 before the flower
            // bursts, so with f1 = 0.2 the burst comes after 0.4 s.
            engine::Tweens::Scale(*alive, 1.8f, f1).OnComplete([icon, hop, targetPos, onCallBack] {
                engine::Transform* popped = icon.Get();
                if (popped == nullptr) {
                    return;
                }
                ShowFlower(*popped);
                engine::Tweens::Jump(*popped, hop, -0.6f, 1, 0.3f)
                    .SetEase(engine::Ease::InCubic)
                    .OnComplete([icon, targetPos, onCallBack] {
                        if (engine::Transform* flying = icon.Get()) {
                            engine::Tweens::Move(*flying, targetPos, 0.3f)
                                .SetEase(engine::Ease::OutQuad)
                                .OnComplete([icon, onCallBack] {
                                    Land(icon, onCallBack);
                                    // The Ref is read again because onCallBack, run inside Land,
                                    // may already have destroyed the icon.
                                    if (engine::Transform* landed = icon.Get()) {
                                        engine::Destroy(landed->GetGameObject());
                                    }
                                });
                        }
                    });
                // Runs beside the hop and flight, which take 0.6 s together, so the icon is back
                // at scale 1 about 0.1 s before it lands.
                engine::Tweens::Scale(*popped, 1.0f, 0.5f);
            });
        });
}

} // namespace ItemFlyAniHelper

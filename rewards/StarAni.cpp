/*
 * Plays the motions of a flying reward icon as chains of tweens on the icon's own transform. A
 * caller takes an icon with FromPool and starts one motion, through ShowStarGetAni or a Show
 * method directly; the method hides the pictures, turns on the one it needs, places the icon and
 * starts the first tween, whose completion starts the next leg. The usual last step is Finish,
 * which stops the tweens, runs the caller's callback and gives the icon back. ShowItemAni instead
 * leaves the icon standing until ItemJumpAni sends it off. A pooled icon can return with the scale
 * or alpha its last motion left, which is why several methods set these before they start.
 */
#include "rewards/StarAni.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "home/I18n.h"
#include "home/TaskManager.h"
#include "rewards/UIParticalHelper.h"
#include "services/GameData.h"
#include "services/UserData.h"

namespace {

using engine::Ease;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// These two item IDs can be drawn as player heads; see SetItemPicture for how the ID becomes a
// head number.
constexpr std::int32_t kHead15 = 60015;
constexpr std::int32_t kHead16 = 60016;

// Changes the alpha alone: the colour is read, altered and written back, so the tint set in the
// template survives.
void SetAlpha(engine::Graphic& graphic, float alpha)
{
    engine::Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
}

} // namespace

StarAni* StarAni::FromPool() { return PoolManager::Instance().GetOneFromPool<StarAni>(kPath, kPoolMin, kPoolMax); }

void StarAni::Awake()
{
    engine::Transform& root = GetTransform();
    Bind<engine::Transform>(starTrans, root, "starImg");
    Bind<engine::Transform>(coinTrans, root, "coinImg");
    Bind<engine::Transform>(flowerImg, root, "flowerImg");
    Bind<engine::Transform>(energyImg, root, "energyImg");
    Bind<engine::Image>(itemImg, root, "itemImg");
    Bind<engine::TextGraphic>(popTip, root, "popTipText");
}

// Clears what an earlier use of a pooled icon left visible. The Show methods call it themselves
// because they can be entered without ShowStarGetAni; a part that was not bound is skipped.
void StarAni::InitTrans()
{
    for (const engine::Ref<engine::Transform>& picture : {starTrans, coinTrans, flowerImg, energyImg}) {
        if (picture) {
            picture->GetGameObject().SetActive(false);
        }
    }
    if (itemImg) {
        itemImg->GetGameObject().SetActive(false);
    }
    if (popTip) {
        popTip->GetGameObject().SetActive(false);
    }
}

// Gives the full raise while a banner can be shown and 0 otherwise, so callers can add the result
// to y without a branch of their own.
float StarAni::BannerRaise(float raise) { return AdMediationManager::Instance().IsCanShowBanner() ? raise : 0.0f; }

void StarAni::Finish(const std::function<void()>& cb)
{
    // The tweens stop before the icon is given back, otherwise one still running would go on
    // moving it after its next user has taken it. The callback runs before Recycle, while the icon
    // is still at its end position.
    Tweens::Kill(GetTransform());
    if (cb) {
        cb();
    }
    Recycle();
}

void StarAni::Recycle()
{
    if (AutoRecycle) {
        PoolManager::Instance().Recyle(this);
    } else {
        engine::Destroy(GetGameObject());
    }
}

void StarAni::DipThenFly(const Vector3& start, const Vector3& targetPos, const std::function<void()>& cb)
{
    // The negative jump height makes the hop bend downwards. With the flight that follows, this
    // ending takes 0.5 + 0.6 = 1.1 seconds.
    Tweens::Jump(GetTransform(), Vector3(start.x - 0.4f, start.y, start.z), -0.4f, 1, 0.5f)
        .SetEase(Ease::InQuad)
        .OnComplete([this, targetPos, cb] {
            Tweens::Move(GetTransform(), targetPos, 0.6f).SetEase(Ease::OutCubic).OnComplete([this, cb] {
                Finish(cb);
            });
        });
}

void StarAni::ShowStarGetAni(const Vector3& curPos, const Vector3& targetPos, StarAniShowType type,
                             std::function<void()> cb, std::int32_t itemId, bool isStartPos)
{
    InitTrans();
    switch (type) {
    case StarAniShowType::CleanStar: ShowCleanStarAni(curPos, targetPos, std::move(cb), false); break;
    case StarAniShowType::TimeStar: ShowTimeStarAni(curPos, targetPos, std::move(cb)); break;
    case StarAniShowType::Coin: ShowCoinAni(curPos, targetPos, std::move(cb)); break;
    case StarAniShowType::Flower: ShowFlowerAni(curPos, targetPos, std::move(cb)); break;
    case StarAniShowType::EnergyTime:
    case StarAniShowType::PopTip: ShowEnergyAni(curPos, targetPos, std::move(cb)); break;
    case StarAniShowType::UseItem:
        // With isStartPos the item flies from curPos to targetPos and is recycled. Without it
        // targetPos is not used: the item pops in at curPos and stays there.
        if (isStartPos) {
            ShowItemStartPosAni(itemId, curPos, targetPos, std::move(cb));
        } else {
            ShowItemAni(itemId, curPos, std::move(cb));
        }
        break;
    // Only the hiding has happened for None: cb is not run and the icon is not given back.
    case StarAniShowType::None: break;
    }
}

void StarAni::ShowCleanStarAni(const Vector3& curPos, const Vector3& targetPos, std::function<void()> cb, bool isCoin)
{
    InitTrans();
    if (engine::Transform* picture = isCoin ? coinTrans.Get() : starTrans.Get()) {
        picture->GetGameObject().SetActive(true);
    }
    engine::Transform& icon = GetTransform();
    icon.SetPosition(curPos);
    // The hop to the left (0.5 s) and the flight to the target (0.6 s) together last as long as
    // the scale tween below, 1.1 s.
    Tweens::Jump(icon, Vector3(curPos.x - 0.8f, curPos.y, curPos.z), -0.8f, 1, 0.5f)
        .SetEase(Ease::InCubic)
        .OnComplete([this, targetPos] { Tweens::Move(GetTransform(), targetPos, 0.6f).SetEase(Ease::OutCubic); });
    // The end of the motion hangs on the scale tween, not on the flight. Changing the length of
    // either leg means changing this 1.1 too, or Finish would cut the flight short or come late.
    Tweens::Scale(icon, 0.8f, 1.1f).SetEase(Ease::InOutBack).OnComplete([this, cb] { Finish(cb); });
}

void StarAni::ShowTimeStarAni(const Vector3& curPos, const Vector3& targetPos, std::function<void()> cb)
{
    InitTrans();
    if (starTrans) {
        starTrans->GetGameObject().SetActive(true);
    }
    engine::Transform& icon = GetTransform();
    icon.SetPosition(curPos);
    // One downward arc goes straight to the target, with no second leg; it shares its 0.6 s with
    // the scale tween that ends the motion.
    Tweens::Jump(icon, targetPos, -0.8f, 1, 0.6f).SetEase(Ease::InCubic);
    Tweens::Scale(icon, 0.8f, 0.6f).SetEase(Ease::InOutBack).OnComplete([this, cb] { Finish(cb); });
}

void StarAni::ShowCoinAni(const Vector3& curPos, const Vector3& targetPos, std::function<void()> cb)
{
    InitTrans();
    // The raise goes into start, so the later dip begins from the raised height as well.
    const Vector3 start(curPos.x, curPos.y + BannerRaise(0.6f), curPos.z);
    engine::Transform& icon = GetTransform();
    // The random offset of up to 0.2 on x and y spreads icons launched together. It is not part of
    // start, so they draw together again in the dip: from start (1, 2.6) an icon appears between
    // 0.8 and 1.2 on x and dips to x 0.6.
    icon.SetPosition(start + Vector3(engine::Random::Range(-0.2f, 0.2f), engine::Random::Range(-0.2f, 0.2f), 0.0f));
    if (coinTrans) {
        coinTrans->GetGameObject().SetActive(true);
        if (auto* image = coinTrans->GetGameObject().GetComponent<engine::Image>()) {
            SetAlpha(*image, 0.0f);
            Tweens::Fade(*image, 1.0f, 0.4f).SetEase(Ease::InQuad);
        }
        // The coin picture grows from nothing while it fades in. The scale is set on the child,
        // not on the icon, whose transform carries the movement.
        coinTrans->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    }
    auto fly = [this, start, targetPos, cb] { DipThenFly(start, targetPos, cb); };
    if (coinTrans) {
        Tweens::Scale(*coinTrans, 0.28f, 0.4f).OnComplete(fly);
    } else {
        // Without a coin picture the flight still starts after the same 0.4 s, so the callback
        // comes on time. Tying the delay to the icon's target lets a Kill on its transform cancel
        // it.
        Tweens::DelayedCall(0.4f, fly).SetTarget(Tweens::TargetOf(icon));
    }
}

void StarAni::ShowFlowerAni(const Vector3& curPos, const Vector3& targetPos, std::function<void()> cb)
{
    InitTrans();
    engine::Transform& icon = GetTransform();
    // The whole icon starts at scale 0 here, since the pop-in tween below runs on the icon and not
    // on the flower picture.
    icon.SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    const Vector3 start(curPos.x, curPos.y + BannerRaise(1.0f), curPos.z);
    icon.SetPosition(start);
    if (flowerImg) {
        flowerImg->GetGameObject().SetActive(true);
        if (auto* image = flowerImg->GetGameObject().GetComponent<engine::Image>()) {
            SetAlpha(*image, 0.0f);
            Tweens::Fade(*image, 1.0f, 0.2f);
        }
    }
    // Three legs follow one another: pop-in 0.2 s, a short slide to the lower left 0.2 s, and the
    // curved flight 0.5 s, 0.9 s in all.
    Tweens::Scale(icon, 1.5f, 0.2f).SetEase(Ease::OutBack).OnComplete([this, start, targetPos, cb] {
        engine::Transform& self = GetTransform();
        // The burst appears where the flower has just popped in, before the slide begins; it is
        // sorted at 5 in the Home scene and at 20 elsewhere.
        UIParticalHelper::ShowUIParticleEffect("Ef_Flower", self.Position(),
                                               GameData::CurScene == GameScene::Home ? 5 : 20);
        Tweens::Move(self, Vector3(start.x - 0.3f, start.y - 0.2f, start.z), 0.2f)
            .SetEase(Ease::Linear)
            .OnComplete([this, targetPos, cb] {
                engine::Transform& at = GetTransform();
                const Vector3 p = at.Position();
                // The bend is the midpoint pushed 1.0 right and 0.5 down. From (-0.3, -0.2) to (2,
                // 4) the midpoint is (0.85, 1.9) and the bend (1.85, 1.4).
                const Vector3 mid((p.x + targetPos.x) / 2.0f + 1.0f, (p.y + targetPos.y) / 2.0f - 0.5f,
                                  (p.z + targetPos.z) / 2.0f);
                // The path starts from the current position P, through the bend, to the target.
                Tweens::Path(at, {mid, targetPos}, 0.5f, engine::PathType::CatmullRom, 10)
                    .SetEase(Ease::InQuad)
                    .OnComplete([this, cb] {
                        if (cb) {
                            cb();
                        }
                        // This ending is written out instead of calling Finish because the scale
                        // must be set between the Kill and the Recycle. The Kill also stops the
                        // shrink that runs beside the path, so the scale is put to 1 by hand.
                        Tweens::Kill(GetTransform());
                        GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
                        Recycle();
                    });
                // Shrinking and turning last as long as the path, so the flower arrives at scale 1
                // after a quarter turn.
                Tweens::Scale(at, 1.0f, 0.5f).SetEase(Ease::InQuad);
                Tweens::Rotate(at, Vector3(0.0f, 0.0f, 90.0f), 0.5f, engine::RotateMode::FastBeyond360)
                    .SetEase(Ease::InQuad);
            });
    });
}

void StarAni::ShowEnergyAni(const Vector3& curPos, const Vector3& targetPos, std::function<void()> cb)
{
    InitTrans();
    if (energyImg) {
        energyImg->GetGameObject().SetActive(true);
    }
    engine::Transform& icon = GetTransform();
    icon.SetPosition(curPos);
    // This motion ends at scale 0.7, so a reused icon needs its full size back before it grows.
    icon.SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    // Growing and shrinking take 0.4 s each and so fill the 0.8 s of the move, which is the tween
    // that ends the motion.
    Tweens::Scale(icon, 1.1f, 0.4f).OnComplete([this] {
        Tweens::Scale(GetTransform(), 0.7f, 0.4f).SetEase(Ease::InExpo);
    });
    Tweens::Move(icon, targetPos, 0.8f).SetEase(Ease::InExpo).OnComplete([this, cb] { Finish(cb); });
}

// Sets the sprite and the two optional children of the item picture. Both children are set on each
// call where they exist, since a reused icon may still show them from its last item. Without an
// item picture nothing is set, but the caller's motion goes on.
void StarAni::SetItemPicture(std::int32_t itemId, bool headsAsAvatars)
{
    if (!itemImg) {
        return;
    }
    engine::GameObject& item = itemImg->GetGameObject();
    item.SetActive(true);
    engine::GameObject* badge = item.ChildCount() > 0 ? item.GetChild(0) : nullptr;
    engine::GameObject* marker = item.ChildCount() > 1 ? item.GetChild(1) : nullptr;
    bool timed = false;
    if (itemId == TaskManager::kTaskItemId) {
        itemImg->SetSprite(SpritesTool::GetSpriteByName(TaskManager::Instance().TaskIcon(), "ImgAtlas", true));
        if (marker != nullptr) {
            marker->SetActive(true);
        }
    } else {
        // A head item is drawn as an avatar only on request, which ShowItemStartPosAni makes:
        // 60015 - 60000 asks for head 15. Otherwise it gets its ordinary item sprite.
        if (headsAsAvatars && (itemId == kHead15 || itemId == kHead16)) {
            itemImg->SetSprite(UserData::GetPlayerHeadSprite(itemId - 60000));
        } else {
            itemImg->SetSprite(UserData::GetItemSprite(itemId, true));
        }
        // Only the flag of the returned pair is used, to decide on the first child; the amount 0
        // passed in is not shown here. A task item skips this and keeps timed false.
        timed = UserData::GetItemNumTxt(itemId, 0).second;
        if (marker != nullptr) {
            marker->SetActive(false);
        }
    }
    if (badge != nullptr) {
        badge->SetActive(timed);
    }
    // Comes after the sprite is chosen, because the native size is taken from the sprite.
    itemImg->SetNativeSize();
}

void StarAni::ShowItemStartPosAni(std::int32_t itemId, const Vector3& curPos, const Vector3& targetPos,
                                  std::function<void()> cb)
{
    InitTrans();
    SetItemPicture(itemId, true);
    engine::Transform& icon = GetTransform();
    icon.SetPosition(curPos);
    Tweens::Move(icon, targetPos, 0.4f).SetEase(Ease::Linear).OnComplete([this, cb] { Finish(cb); });
}

void StarAni::ShowItemAni(std::int32_t itemId, const Vector3& curPos, std::function<void()> cb)
{
    InitTrans();
    SetItemPicture(itemId, false);
    engine::Transform& icon = GetTransform();
    icon.SetPosition(curPos);
    Tweens::Scale(icon, 0.8f, 0.2f).SetEase(Ease::InOutBack).OnComplete([this, cb] {
        if (cb) {
            cb();
        }
        // The icon is not recycled, so its caller must later send it off with ItemJumpAni. That
        // call has to come after cb has returned, since this Kill stops any tween cb has started
        // on the transform.
        Tweens::Kill(GetTransform());
    });
}

void StarAni::ItemJumpAni(const Vector3& targetPos, std::function<void()> cb)
{
    // InitTrans is left out on purpose of the flow: it would hide the item picture that is meant
    // to fly. The move starts from wherever the icon stands.
    Tweens::Move(GetTransform(), targetPos, 0.8f).SetEase(Ease::Linear).OnComplete([this, cb] { Finish(cb); });
}

void StarAni::ShowItemAni1(std::int32_t itemId, const Vector3& curPos, const Vector3& targetPos,
                           std::function<void()> cb)
{
    InitTrans();
    SetItemPicture(itemId, false);
    engine::Transform& icon = GetTransform();
    icon.SetPosition(curPos);
    Tweens::Scale(icon, 0.8f, 1.1f).SetEase(Ease::InOutBack);
    // A positive height and offset make the item hop up and to the right. Hop and flight take 1.1
    // s, like the scale tween, but here the flight is what ends the motion.
    Tweens::Jump(icon, Vector3(curPos.x + 0.8f, curPos.y, curPos.z), 0.8f, 1, 0.5f)
        .SetEase(Ease::InCubic)
        .OnComplete([this, targetPos, cb] {
            Tweens::Move(GetTransform(), targetPos, 0.6f).SetEase(Ease::OutCubic).OnComplete([this, cb] {
                Finish(cb);
            });
        });
}

void StarAni::ShowItemAni2(std::int32_t itemId, const Vector3& curPos, const Vector3& targetPos,
                           std::function<void()> cb)
{
    InitTrans();
    SetItemPicture(itemId, false);
    const Vector3 start(curPos.x, curPos.y + BannerRaise(0.6f), curPos.z);
    engine::Transform& icon = GetTransform();
    icon.SetPosition(start + Vector3(engine::Random::Range(-0.2f, 0.2f), engine::Random::Range(-0.2f, 0.2f), 0.0f));
    auto fly = [this, start, targetPos, cb] { DipThenFly(start, targetPos, cb); };
    if (itemImg) {
        SetAlpha(*itemImg, 0.0f);
        Tweens::Fade(*itemImg, 1.0f, 0.4f).SetEase(Ease::InQuad);
        itemImg->GetTransform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
        // The coin's entrance with an item picture, grown to full size instead of 0.28. DipThenFly
        // starts when the growth is done, after the fade of equal length.
        Tweens::Scale(itemImg->GetTransform(), 1.0f, 0.4f).OnComplete(fly);
    } else {
        Tweens::DelayedCall(0.4f, fly).SetTarget(Tweens::TargetOf(icon));
    }
}

void StarAni::ShowPopTipAni(const Vector3& curPos, const Vector3& /*targetPos*/, std::function<void()> cb)
{
    InitTrans();
    engine::Transform& icon = GetTransform();
    engine::Outline* outline = nullptr;
    if (popTip) {
        popTip->GetGameObject().SetActive(true);
        const std::string text = I18n::GetValue("Star_PopTip");
        popTip->SetText(text.empty() ? kPopTipFallback : text);
        // The previous run faded the text and its outline to 0, so both alphas go back to 1;
        // otherwise a reused tip would stay invisible.
        SetAlpha(*popTip, 1.0f);
        outline = popTip->GetGameObject().GetComponent<engine::Outline>();
        if (outline != nullptr) {
            engine::Color color = outline->EffectColor();
            color.a = 1.0f;
            outline->SetEffectColor(color);
        }
    }
    // Only the height of curPos counts: x and z are set to 0. With y 1.5 the tip rises to 1.9 in
    // 1.8 s and then fades for 0.2 s.
    icon.SetPosition(Vector3(0.0f, curPos.y, 0.0f));
    icon.SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    Tweens::Scale(icon, 1.0f, 0.1f);
    const float y = icon.Position().y;
    // The outline is needed again 1.8 s later, so the callback keeps a Ref it can test instead of
    // a raw pointer.
    const engine::Ref<engine::Outline> keptOutline(outline);
    Tweens::Move(icon, Vector3(0.0f, y + 0.4f, 0.0f), 1.8f).OnComplete([this, keptOutline, cb] {
        auto done = [this, cb] {
            if (cb) {
                cb();
            }
            Tweens::Kill(GetTransform());
            // The text fade has the text as its target, so stopping the tweens of the transform
            // does not cover it.
            if (popTip) {
                Tweens::Kill(*popTip);
            }
            Recycle();
        };
        if (keptOutline) {
            Tweens::Fade(*keptOutline, 0.0f, 0.2f);
        }
        if (popTip) {
            // The fade of the text decides the end. With no text there is nothing to wait for, and
            // the tip finishes at once.
            Tweens::Fade(*popTip, 0.0f, 0.2f).OnComplete(done);
        } else {
            done();
        }
    });
}

/*
 * Builds tweens for UI components and materials on the tween manager. Value tweens of components
 * go through ValueOf, which passes on a getter, a setter, an end value and a duration; typed text,
 * jumps, punches and shakes go through Plugged, which passes on a plugin instead. Both set the
 * component as target, and the callbacks test a Ref on each call, so once the component is gone
 * they read a default and write nothing. Material tweens call the manager directly and set no
 * target.
 */
#include "engine/tween/UiTweens.h"

#include "engine/render/Material.h"
#include "engine/tween/TweenPlugins.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"

namespace engine::Tweens {
namespace {

// Seeds of the shakes (see Tweens.cpp): their own sequence, apart from the game's random source.
std::uint32_t g_ShakeCount = 0;

// V has to be named at the call, as in ValueOf<float>, because it cannot be deduced from a lambda
// passed for a std::function parameter.
template <class V, class T>
Tweener& ValueOf(T& target, std::function<V()> get, std::function<void(const V&)> set, const V& end, float duration)
{
    return Manager().To<V>(std::move(get), std::move(set), end, duration).SetTarget(TargetOf(target));
}

// Takes ownership of the plugin and hands it to the manager. The plugin brings its own accessors,
// so only the target and the duration are needed beside it.
Tweener& Plugged(Object& target, float duration, std::unique_ptr<TweenPlugin> plugin)
{
    return Manager().Custom(duration, std::move(plugin)).SetTarget(TargetOf(target));
}

// The alpha of a colour read and written through a component; the other channels stay as they are at
// each step.
template <class T>
Tweener& AlphaOf(T& target, Color (*get)(const T&), void (*set)(T&, const Color&), float alpha, float duration)
{
    // The lambdas capture this Ref by value, not the reference parameter, since the tween calls
    // them after this function has returned.
    const Ref<T> ref(target);
    return ValueOf<float>(
        target, [ref, get] { return ref ? get(*ref).a : 0.f; },
        [ref, get, set](const float& a) {
            if (ref) {
                set(*ref, get(*ref).WithAlpha(a));
            }
        },
        alpha, duration);
}

// Writes the whole colour at each step, alpha included, so beside a Fade on the same component the
// alpha is whatever the later of the two wrote.
template <class T>
Tweener& ColorOf(T& target, Color (*get)(const T&), void (*set)(T&, const Color&), const Color& to, float duration)
{
    const Ref<T> ref(target);
    return ValueOf<Color>(
        target, [ref, get] { return ref ? get(*ref) : Color(); },
        [ref, set](const Color& c) {
            if (ref) {
                set(*ref, c);
            }
        },
        to, duration);
}

Color GraphicColor(const Graphic& g) { return g.GetColor(); }
void SetGraphicColor(Graphic& g, const Color& c) { g.SetColor(c); }
Color OutlineColor(const Outline& o) { return o.EffectColor(); }
void SetOutlineColor(Outline& o, const Color& c) { o.SetEffectColor(c); }

// Makes the anchored-position getter and setter that the move, jump, punch and shake tweens share.
struct RectAccess {
    Ref<RectTransform> ref;
    std::function<Vector2()> Anchored() const
    {
        // Copies the Ref into the lambda, because the RectAccess is a local of its caller while
        // the function object lives on in the tween.
        return [r = ref] { return r ? r->AnchoredPosition() : Vector2(); };
    }
    std::function<void(const Vector2&)> SetAnchored() const
    {
        return [r = ref](const Vector2& v) {
            if (r) {
                r->SetAnchoredPosition(v);
            }
        };
    }
};

// Tweens one component by reading the whole position, replacing that component and writing it
// back. From (10, 20), a step to 5 on axis 1 writes (10, 5). The other axis is read afresh at each
// step, so an X and a Y tween can run on one rectangle together.
Tweener& AnchorAxis(RectTransform& rect, int axis, float to, float duration)
{
    const RectAccess access{rect};
    const auto get = access.Anchored();
    const auto set = access.SetAnchored();
    return ValueOf<float>(
        rect, [get, axis] { return get()[axis]; },
        [get, set, axis](const float& value) {
            Vector2 v = get();
            v[axis] = value;
            set(v);
        },
        to, duration);
}

} // namespace

Tweener& Fade(Graphic& graphic, float alpha, float duration)
{
    return AlphaOf<Graphic>(graphic, GraphicColor, SetGraphicColor, alpha, duration);
}

Tweener& ColorTo(Graphic& graphic, const Color& color, float duration)
{
    return ColorOf<Graphic>(graphic, GraphicColor, SetGraphicColor, color, duration);
}

Tweener& FillAmount(Image& image, float amount, float duration)
{
    const Ref<Image> ref(image);
    return ValueOf<float>(
        image, [ref] { return ref ? ref->FillAmount() : 0.f; },
        [ref](const float& v) {
            if (ref) {
                ref->SetFillAmount(v);
            }
        },
        amount, duration);
}

// Needs no read-modify-write as the Graphic and Outline overloads do, because the group's alpha is
// a value of its own.
Tweener& Fade(FadeGroup& group, float alpha, float duration)
{
    const Ref<FadeGroup> ref(group);
    return ValueOf<float>(
        group, [ref] { return ref ? ref->Alpha() : 0.f; },
        [ref](const float& v) {
            if (ref) {
                ref->SetAlpha(v);
            }
        },
        alpha, duration);
}

Tweener& Fade(Outline& outline, float alpha, float duration)
{
    return AlphaOf<Outline>(outline, OutlineColor, SetOutlineColor, alpha, duration);
}

Tweener& ColorTo(Outline& outline, const Color& color, float duration)
{
    return ColorOf<Outline>(outline, OutlineColor, SetOutlineColor, color, duration);
}

// The plugin gets a setter and no getter, so the label's present text is not read here. The new
// text is taken by value and moved into the plugin, so the caller need not keep its string.
Tweener& Text(TextGraphic& label, std::string text, float duration, bool richText)
{
    const Ref<TextGraphic> ref(label);
    return Plugged(label, duration,
                   std::make_unique<TypedTextPlugin>(
                       [ref](const std::string& t) {
                           if (ref) {
                               ref->SetText(t);
                           }
                       },
                       std::move(text), richText));
}

Tweener& AnchorPos(RectTransform& rect, const Vector2& to, float duration)
{
    const RectAccess access{rect};
    return ValueOf<Vector2>(rect, access.Anchored(), access.SetAnchored(), to, duration);
}

Tweener& AnchorPosX(RectTransform& rect, float to, float duration) { return AnchorAxis(rect, 0, to, duration); }

Tweener& AnchorPosY(RectTransform& rect, float to, float duration) { return AnchorAxis(rect, 1, to, duration); }

Tweener& SizeDelta(RectTransform& rect, const Vector2& to, float duration)
{
    const Ref<RectTransform> ref(rect);
    return ValueOf<Vector2>(
        rect, [ref] { return ref ? ref->SizeDelta() : Vector2(); },
        [ref](const Vector2& v) {
            if (ref) {
                ref->SetSizeDelta(v);
            }
        },
        to, duration);
}

// The arc direction is fixed to Vector2::Up(), so the sign of power decides whether the hops go up
// or down.
Tweener& JumpAnchorPos(RectTransform& rect, const Vector2& end, float power, int jumps, float duration)
{
    const RectAccess access{rect};
    return Plugged(rect, duration,
                   std::make_unique<JumpPlugin<Vector2>>(access.Anchored(), access.SetAnchored(), end, Vector2::Up(),
                                                         power, jumps));
}

Tweener& PunchAnchorPos(RectTransform& rect, const Vector2& punch, float duration, int vibrato, float elasticity)
{
    const RectAccess access{rect};
    return Plugged(
        rect, duration,
        std::make_unique<PunchPlugin<Vector2>>(access.Anchored(), access.SetAnchored(), punch, vibrato, elasticity));
}

Tweener& ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato, float randomness,
                        bool snapping, bool fadeOut)
{
    const RectAccess access{rect};
    // The count rises before it is used, so the first multiplier is 1. The product wraps at 32
    // bits: the second shake gets 0x0BD794D6. As the constant is odd, no seed repeats until the
    // count itself wraps around.
    return Plugged(rect, duration,
                   std::make_unique<ShakePlugin<Vector2>>(access.Anchored(), access.SetAnchored(), duration,
                                                          Vector2(strength, strength), vibrato, randomness, snapping,
                                                          fadeOut, 0x85EBCA6Bu * ++g_ShakeCount));
}

Tweener& NormalizedPos(ScrollRect& scroll, const Vector2& to, float duration)
{
    const Ref<ScrollRect> ref(scroll);
    return ValueOf<Vector2>(
        scroll, [ref] { return ref ? ref->NormalizedPosition() : Vector2(); },
        [ref](const Vector2& v) {
            if (ref) {
                ref->SetNormalizedPosition(v);
            }
        },
        to, duration);
}

// Writes one axis through the scroll view's own setter, so unlike AnchorPosX it has no vector to
// rebuild.
Tweener& HorizontalNormalizedPos(ScrollRect& scroll, float to, float duration)
{
    const Ref<ScrollRect> ref(scroll);
    return ValueOf<float>(
        scroll, [ref] { return ref ? ref->HorizontalNormalizedPosition() : 0.f; },
        [ref](const float& v) {
            if (ref) {
                ref->SetHorizontalNormalizedPosition(v);
            }
        },
        to, duration);
}

Tweener& VerticalNormalizedPos(ScrollRect& scroll, float to, float duration)
{
    const Ref<ScrollRect> ref(scroll);
    return ValueOf<float>(
        scroll, [ref] { return ref ? ref->VerticalNormalizedPosition() : 0.f; },
        [ref](const float& v) {
            if (ref) {
                ref->SetVerticalNormalizedPosition(v);
            }
        },
        to, duration);
}

// Both lambdas copy the shared pointer and the property name, so the caller need not keep either.
// A null material reads as 0 and is not written.
Tweener& MaterialFloat(std::shared_ptr<Material> material, std::string property, float to, float duration)
{
    return Manager().To<float>([material, property] { return material ? material->GetFloat(property) : 0.f; },
                               [material, property](const float& v) {
                                   if (material) {
                                       material->SetFloat(property, v);
                                   }
                               },
                               to, duration);
}

Tweener& MaterialColor(std::shared_ptr<Material> material, std::string property, const Color& to, float duration)
{
    return Manager().To<Color>([material, property] { return material ? material->GetColor(property) : Color(); },
                               [material, property](const Color& c) {
                                   if (material) {
                                       material->SetColor(property, c);
                                   }
                               },
                               to, duration);
}

// Reads the colour afresh at each step and swaps in the new alpha, so a change made meanwhile to
// the other channels survives.
Tweener& MaterialFade(std::shared_ptr<Material> material, float alpha, float duration)
{
    return Manager().To<float>([material] { return material ? material->GetColor().a : 0.f; },
                               [material](const float& a) {
                                   if (material) {
                                       material->SetColor(material->GetColor().WithAlpha(a));
                                   }
                               },
                               alpha, duration);
}

} // namespace engine::Tweens

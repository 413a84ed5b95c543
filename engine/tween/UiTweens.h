#pragma once
// Tween shortcuts for the UI toolkit and materials, on the running application's tween manager (see
// Tweens.h). Each targets the component it animates.
//
//     Tweens::Fade(maskImage, 0.f, 0.3f).OnComplete([this] { OnClosed(); });
//     Tweens::AnchorPosY(rect, 0.f, 0.3f).SetEase(Ease::OutBack);

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweener.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FadeGroup;
class Graphic;
class Image;
class Material;
class Outline;
class RectTransform;
class ScrollRect;
class TextGraphic;

namespace Tweens {

/// A graphic's (image, raw image, label, UI skeleton) colour alpha to `alpha`.
Tweener& Fade(Graphic& graphic, float alpha, float duration);
/// A graphic's whole colour.
Tweener& ColorTo(Graphic& graphic, const Color& color, float duration);
/// An image's fill amount.
Tweener& FillAmount(Image& image, float amount, float duration);
/// A fade group's alpha.
Tweener& Fade(FadeGroup& group, float alpha, float duration);
/// An outline's effect colour alpha, and its whole effect colour.
Tweener& Fade(Outline& outline, float alpha, float duration);
Tweener& ColorTo(Outline& outline, const Color& color, float duration);
/// Types a label's text out to `text` (rich-text tags appear whole when richText).
Tweener& Text(TextGraphic& label, std::string text, float duration, bool richText = true);

/// A rectangle's anchored position, whole or along one axis.
Tweener& AnchorPos(RectTransform& rect, const Vector2& to, float duration);
Tweener& AnchorPosX(RectTransform& rect, float to, float duration);
Tweener& AnchorPosY(RectTransform& rect, float to, float duration);
/// A rectangle's size delta.
Tweener& SizeDelta(RectTransform& rect, const Vector2& to, float duration);
/// Hops the anchored position to `end` in `jumps` arcs of `power` units (negative: down).
Tweener& JumpAnchorPos(RectTransform& rect, const Vector2& end, float power, int jumps, float duration);
/// Knocks the anchored position by `punch` and swings back.
Tweener& PunchAnchorPos(RectTransform& rect, const Vector2& punch, float duration, int vibrato = 10,
                        float elasticity = 1.f);
/// Shakes the anchored position around its start and ends on it.
Tweener& ShakeAnchorPos(RectTransform& rect, float duration, float strength = 100.f, int vibrato = 10,
                        float randomness = 90.f, bool snapping = false, bool fadeOut = true);

/// A scroll view's normalised positions.
Tweener& NormalizedPos(ScrollRect& scroll, const Vector2& to, float duration);
Tweener& HorizontalNormalizedPos(ScrollRect& scroll, float to, float duration);
Tweener& VerticalNormalizedPos(ScrollRect& scroll, float to, float duration);

/// A material's float or colour property. A material is not a scene object: give the tween the target
/// it belongs with (`.SetTarget(Tweens::TargetOf(transform))`); the tween keeps the material alive.
Tweener& MaterialFloat(std::shared_ptr<Material> material, std::string property, float to, float duration);
Tweener& MaterialColor(std::shared_ptr<Material> material, std::string property, const Color& to, float duration);
/// A material's "_Color" alpha.
Tweener& MaterialFade(std::shared_ptr<Material> material, float alpha, float duration);

} // namespace Tweens
} // namespace engine

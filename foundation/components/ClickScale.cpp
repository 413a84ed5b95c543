/*
 * Scales the object up on press and back on release, killing the running tween first so that two
 * never drive the same scale.
 */
#include "foundation/components/ClickScale.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ClickScale::OnPointerDown(engine::PointerEventData& /*data*/)
{
    engine::Tweens::Kill(GetTransform());
    engine::Tweens::Scale(GetTransform(), 1.2f, 0.2f);
}

void ClickScale::OnPointerUp(engine::PointerEventData& /*data*/)
{
    engine::Tweens::Kill(GetTransform());
    engine::Tweens::Scale(GetTransform(), 1.0f, 0.1f);
}

void ClickScale::OnDisable() { engine::Tweens::Kill(GetTransform()); }

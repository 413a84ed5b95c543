/*
 * Uses a scale tween to 1 as a timer; its completion deactivates the object if the Ref still finds
 * it.
 */
#include "foundation/pools/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

void AutoDestroy::SetDelete(float time)
{
    engine::Ref<engine::GameObject> object = &GetGameObject();
    engine::Tweens::Scale(GetTransform(), 1.0f, time).OnComplete([object] {
        if (engine::GameObject* target = object.Get()) {
            target->SetActive(false);
        }
    });
}

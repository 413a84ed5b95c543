/*
 * Colours a key, moves it with tweens and destroys its object at the end of its journey. A flight
 * or a shrink first kills whatever tween runs on the transform, so the latest call decides where
 * the key goes. Completion callbacks hold references instead of raw pointers, because the key or
 * the lock may be gone by the time they run.
 */
#include "ant_view/pixel/AntKeyClusterView.h"

#include "ant_view/box/LockItemView.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

#include <string>

void AntKeyClusterView::Init(std::int32_t keyId, std::int32_t colorId, const engine::Vector3& centre)
{
    KeyId = keyId;
    ColorId = colorId;
    // A template without the child or its renderer is passed over silently, and a missing material
    // is logged while the old one stays; the key is placed in all these cases.
    if (engine::GameObject* child = GetGameObject().FindChild("KeyColor")) {
        if (auto* renderer = child->GetComponent<engine::MeshRenderer>()) {
            if (const auto material = AntAssets::LoadMaterial("Ant/PixelMat/Key_" + std::to_string(colorId))) {
                renderer->SetSharedMaterial(material);
            } else {
                engine::Log::Error(engine::Format("[Ant] 钥匙材质加载失败:Resources/Ant/PixelMat/Key_{0}(colorId={1})",
                                                  colorId, colorId));
            }
        }
    }
    GetTransform().SetPosition(centre);
}

void AntKeyClusterView::FlyToLock(LockItemView* lockView, float delay)
{
    if (lockView == nullptr) {
        Eliminate();
        return;
    }
    // The lock hears of the key before the move begins, so its count covers keys still waiting out
    // their delay.
    lockView->NotifyKeyInbound();
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    const engine::Ref<LockItemView> lock(lockView);
    const engine::Ref<AntKeyClusterView> self(this);
    // The lock's position is read once, here; a lock that moves later is not followed.
    engine::Tweens::Move(transform, lockView->GetTransform().Position(), FlyDuration)
        .SetEase(engine::Ease::InOutQuad)
        .SetDelay(delay)
        .OnComplete([self, lock] {
            if (!self) {
                return;
            }
            if (lock) {
                // From here the lock decides what becomes of the key; this class does not destroy
                // it on this path.
                lock->OnKeyArrived(self.Get());
            } else {
                self->Eliminate();
            }
        });
}

void AntKeyClusterView::FlyToStaging(const engine::Vector3& slotWorldPos, std::function<void()> onArrived)
{
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    const engine::Ref<AntKeyClusterView> self(this);
    engine::Tweens::Move(transform, slotWorldPos, FlyDuration)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([self, onArrived = std::move(onArrived)] {
            // onArrived runs even if the key object is already gone, so the callback must check
            // its own targets, as PickupKeyCluster's does.
            if (onArrived) {
                onArrived();
            }
            if (self) {
                engine::Destroy(self->GetGameObject());
            }
        });
}

void AntKeyClusterView::Eliminate() { EliminateTogether(EliminateDuration); }

// InBack swells the key slightly before it shrinks to zero; the object is destroyed only after
// that.
void AntKeyClusterView::EliminateTogether(float duration)
{
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    const engine::Ref<AntKeyClusterView> self(this);
    engine::Tweens::Scale(transform, 0.0f, duration).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (self) {
            engine::Destroy(self->GetGameObject());
        }
    });
}

void AntKeyClusterView::OnDestroy() { engine::Tweens::Kill(GetTransform()); }

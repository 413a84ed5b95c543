#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

class LockItemView;

// A key lying on the picture until the ants reach it; then it flies to the lock of its colour or to the
// HUD's row of waiting keys.
class AntKeyClusterView : public engine::Component {
public:
    static constexpr float FlyDuration = 0.45f;
    static constexpr float EliminateDuration = 0.2f;

    AntKeyClusterView() = default;
    AntKeyClusterView(const AntKeyClusterView& other) : engine::Component(other) {}

    void Init(std::int32_t keyId, std::int32_t colorId, const engine::Vector3& centre);
    // Counts the key on the lock now, lands on it after delay + FlyDuration; vanishes when the lock is gone.
    void FlyToLock(LockItemView* lockView, float delay);
    // Flies to the row's icon; onArrived runs as the key object goes (the icon takes its place).
    void FlyToStaging(const engine::Vector3& slotWorldPos, std::function<void()> onArrived);
    void Eliminate();
    void EliminateTogether(float duration);

    std::int32_t KeyId = 0;
    std::int32_t ColorId = 0;

protected:
    void OnDestroy() override;
};

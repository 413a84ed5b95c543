#pragma once

#include "ant_view/box/PlaceholderItemView.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

class AntKeyClusterView;

namespace engine {
class SceneTextLabel;
} // namespace engine

// A lock of a colour standing in a box column. Keys landing on it count its number down; it leaves its
// column only once the model has opened it and the keys then flying to it have landed.
class LockItemView : public PlaceholderItemView {
public:
    static constexpr float EliminateDuration = 0.25f;

    LockItemView() = default;
    LockItemView(const LockItemView& other) : PlaceholderItemView(other) {}

    void Setup(std::int32_t col, std::int32_t colorId, std::int32_t keyCount, const engine::Vector3& worldPos);

    std::int32_t ColorId() const { return _colorId; }
    std::int32_t Remaining() const { return _remaining; }
    std::int32_t Inbound() const { return _inbound; }
    // Keys still needed beyond those already on their way, never below 0.
    std::int32_t KeysOutstanding() const;
    engine::SceneTextLabel* Number() const { return _lockNumber.Get(); }
    bool IsScalingAway() const { return _scalingAway; }

    void NotifyKeyInbound();
    void OnKeyArrived(AntKeyClusterView* key);
    // The model opened the lock: it is leaving (skipped by searches) and runs onEliminated when gone.
    void BeginOpen(std::function<void()> onEliminated);
    // From now on the lock waits only for the keys flying to it: with none it scales away at once.
    void FinishOpen();

protected:
    void OnDestroy() override;

private:
    void ShowRemaining();
    void ScaleAway();

    bool _waitsForInbound = false;
    bool _scalingAway = false;
    std::int32_t _colorId = 0;
    std::int32_t _remaining = 0;
    std::int32_t _inbound = 0;
    engine::Ref<engine::SceneTextLabel> _lockNumber;
};

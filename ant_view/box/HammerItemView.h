#pragma once

#include "ant_view/box/PlaceholderItemView.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

// A hammer standing in a box column. With a wooden block to strike it leaves its column at once while a
// flying copy plays the strike; without one it smashes in place.
class HammerItemView : public PlaceholderItemView {
public:
    static constexpr float LegacySmashDuration = 0.34f;

    HammerItemView() = default;
    HammerItemView(const HammerItemView& other) : PlaceholderItemView(other) {}

    void Setup(std::int32_t col, const engine::Vector3& worldPos);

    void BeginLegacySmash(std::function<void()> onImpactFrame, std::function<void()> onEliminated);
    void BeginConsumeHide(std::function<void()> onEliminated);
    void Eliminate();

protected:
    void OnDestroy() override;
};

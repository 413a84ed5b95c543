#pragma once
// SlotItem: one parking slot of the row above the board. It holds the car that left the grid while
// its passengers board, shows the car's fill as a coloured bar and a percentage, or a lock with the
// level at which it opens, and sends a full car away. Its rule state is CarRules::SlotState.

#include "car_playtest/rules/SlotRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "shell/level/SlotConfig.h"

#include <functional>
#include <optional>

namespace engine {
class Image;
class RectTransform;
class TextGraphic;
} // namespace engine

class BlockItem;

class SlotItem : public engine::Component, public CarRules::SlotState {
public:
    SlotItem() = default;
    SlotItem(const SlotItem& other) : engine::Component(other), CarRules::SlotState(other) {}

    /// The car held, or none.
    engine::Ref<BlockItem> Block;
    engine::Ref<engine::TextGraphic> countText;
    engine::Ref<engine::TextGraphic> levelText;
    engine::Ref<engine::GameObject> grid1;
    engine::Ref<engine::GameObject> grid2;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> board;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Image> progressImage;

    /// Height of the progress bar.
    static constexpr float kBarHeight = 21.0f;

    bool IsSlotAvailable() const { return CarRules::IsSlotAvailable(*this); }
    bool IsSlotEnable() const { return CarRules::IsSlotEnable(*this); }
    bool IsComplete() const { return CarRules::IsComplete(*this); }

    /// Shown and locked from the slot table's entry; without one, open and shown.
    void RefreshSlot(int myLevel, const std::optional<SlotConfig>& slotConfig);
    /// Back to an empty slot: no car, nothing committed or shown, the board and lock hidden.
    void ClearSlot();
    /// Claims the slot for a car on its way (the car takes the slot's layer).
    void AddBlockItem(BlockItem& car);
    void ShowProgress();
    /// Where the car lands and its ropes end.
    engine::Vector3 GetNodePosition() const;
    /// value more of the car's load is shown.
    void AddProgress(float value);
    /// Sends the car away ("CarFull"); onComplete(true) when its departure ends, at once without a car.
    /// The slot is cleared at once.
    void BlockRemoveOut(std::function<void(bool)> onComplete);

protected:
    void Awake() override;

private:
    void SetBarWidth(float width);
};

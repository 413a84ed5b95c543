#pragma once
// StorageItem: a storage that releases its stored cars, one per parking, into the cell it faces when
// the car standing there parks. It shows the cars left on the text of the side it faces; after its last
// release it stays on its cell as an obstacle that nothing taps.

#include "car_playtest/pieces/BlockItemBase.h"

#include <array>

namespace engine {
class SceneTextLabel;
} // namespace engine

/// A storage of cars.
class StorageItem : public BlockItemBase, public CarRules::StorageState {
public:
    StorageItem() = default;
    StorageItem(const StorageItem& other) : BlockItemBase(other), CarRules::StorageState(other) {}

    engine::Ref<engine::GameObject> entity;
    engine::Ref<engine::GameObject> bodyDirection;
    engine::Ref<engine::SceneTextLabel> countTextUp;
    engine::Ref<engine::SceneTextLabel> countTextDown;
    engine::Ref<engine::SceneTextLabel> countTextLeft;
    engine::Ref<engine::SceneTextLabel> countTextRight;

    void RefreshItem() override;
    bool ClickAble() override { return false; }
    void OnOtherBlockOnSlot(BlockItemBase& otherBlock, const Action& action) override;
    /// Gives one count text its own font material in the storage's look.
    static void SetupText(engine::SceneTextLabel& text);

protected:
    void Awake() override;

private:
    std::array<engine::Ref<engine::SceneTextLabel>, 4> Texts() const;
    void ShowCount(int count);
    int StoredCount() const;
};

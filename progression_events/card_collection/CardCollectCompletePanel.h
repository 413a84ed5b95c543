#pragma once
// CardCollectCompletePanel (".../CardsCollect/Prefabs/CardCollectCompletePanel"): a completion dialog of
// the whole collection: a tap opens the box, which jumps, opens and pays completeRewards as reward
// cells (while the reward is still due); the next tap closes it. Nothing in the game opens it.

#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class SkeletonGraphic;
class Transform;
} // namespace engine
class BoxItem;

class CardCollectCompletePanel : public DialogBase {
public:
    static constexpr const char* kScreen = "CardCollectCompletePanel";

    CardCollectCompletePanel() = default;
    CardCollectCompletePanel(const CardCollectCompletePanel& other) : DialogBase(other) {}

    static void ShowView();
    void OnMask();
    bool IsOpen() const { return isOpen; }
    bool CanClose() const { return canClose; }
    const std::vector<engine::Ref<BoxItem>>& Cells() const { return _boxItems; }

    engine::Ref<engine::GameObject> Go_mask;
    engine::Ref<engine::SkeletonGraphic> skeleton_box;
    engine::Ref<engine::Transform> m_ItemRoot;
    engine::Ref<engine::Transform> m_StartPos;
    engine::Ref<engine::GameObject> m_ItemPrefab;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void OpenBox();
    void ShowCells();

    bool isOpen = false;
    bool canClose = false;
    std::vector<engine::Ref<BoxItem>> _boxItems;
    std::uint64_t m_CompleteListener = 0;
};

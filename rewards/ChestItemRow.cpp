/*
 * Creates one ChestItem per reward and starts two tweens on each, growing it from nothing while it
 * moves from a shared point to its own place in a row. It returns at once with the items made,
 * while the tweens run on and report each landing through the callback.
 */
#include "rewards/ChestItemRow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "rewards/ChestItem.h"

namespace {

constexpr float kSpreadSeconds = 0.5f;

} // namespace

std::vector<engine::Ref<ChestItem>> ChestItemRow::Spread(const std::vector<ChestItemInfo>& rewards,
                                                         engine::Transform& parent, const engine::Vector3& start,
                                                         float left, float right, const engine::Vector3& row,
                                                         std::function<void(std::size_t, engine::Transform&)> landed)
{
    std::vector<engine::Ref<ChestItem>> items;
    const float w = right - left;
    const std::size_t n = rewards.size();
    for (std::size_t i = 1; i <= n; ++i) {
        const ChestItemInfo& reward = rewards[i - 1];
        ChestItem* item = TemplateLoadManager::CreateFromTemplate<ChestItem>(ChestItem::kPath, &parent.GetGameObject());
        if (item == nullptr) {
            // A failed item leaves its place empty, since the others are still spaced by the full
            // reward count. The returned list is then shorter, so its positions no longer match
            // reward indices.
            continue;
        }
        item->Init(reward.Id, reward.Num);
        engine::Transform& trans = item->GetTransform();
        trans.SetLocalPosition(start);
        trans.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        // Only the width counts, and the row is centred on local x 0: with left -300, right 300
        // and three rewards the places are -150, 0 and 150.
        const float x = w / static_cast<float>(n + 1) * static_cast<float>(i) - w / 2.0f;
        engine::Tweens::Scale(trans, 1.0f, kSpreadSeconds).SetEase(engine::Ease::OutBack);
        // A Ref rather than a pointer, so the callback can tell when the item was destroyed before
        // its move ended.
        engine::Ref<engine::Transform> moved(&trans);
        // The index into rewards, counted from 0, which stays right even when an earlier item
        // could not be made.
        const std::size_t index = i - 1;
        engine::Tweens::LocalMove(trans, engine::Vector3(x, row.y, row.z), kSpreadSeconds)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([landed, moved, index] {
                if (landed && moved) {
                    landed(index, *moved);
                }
            });
        items.emplace_back(item);
    }
    return items;
}

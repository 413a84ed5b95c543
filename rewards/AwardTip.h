#pragma once
// AwardTip: the reward tooltip at the root of the template "UIManager/Common/award_tip". This header
// holds only what the screen base uses; the reward presentation fills in the grid layout fix and the
// hide-on-tap.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

/// Lists rewards in a row of items under its item root.
class AwardTip : public engine::Component {
public:
    /// Layout kinds: as laid out, or three items per row.
    enum class FixType : std::int32_t { Default = 0, ThreeOneRow = 1 };

    AwardTip() = default;
    AwardTip(const AwardTip& other);

    /// Stores the layout kind, shows the tip and replaces its items with one per entry of the reward text
    /// (entries "id,count" joined by ";"), without the new-item flag. A malformed text shows no items.
    void ShowAwardsNoFlag(const std::string& rewards, FixType fix);
    /// Sets the local x position of the item root.
    void SetContentXOffset(float offsetX);
    /// The total item height: 150 whatever the number of items.
    float GetItemTotalHeight() const { return 150.0f; }

    FixType GetFixType() const { return mFixType; }
    /// The item root, or null.
    engine::Transform* ItemRoot() const { return m_ItemRoot.Get(); }

    /// Template fields: "itemRoot" (path of the item root below the tip), "itemPrefab" (template path of
    /// one item: an object whose child "Icon" has an image and "Num" a label).
    static void ReadTemplate(engine::TemplateReader& reader, AwardTip& tip);

protected:
    void Awake() override;

private:
    std::string m_ItemRootPath = "ItemRoot";
    std::string m_ItemPrefab = "UIManager/Common/award_item";
    engine::Ref<engine::Transform> m_ItemRoot;
    FixType mFixType = FixType::Default;
};

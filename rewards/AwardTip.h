#pragma once
// AwardTip: a tooltip that lists rewards in a row of items, built from a list or from the flat reward
// text ("id,count" pairs joined by ";"), and hides itself on the next press anywhere on screen. The
// screen base builds it from "UIManager/Common/award_tip" to preview the rewards of a box or rank.

#include "engine/arch/Delegate.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "rewards/AwardItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GridLayoutGroup;
class TemplateReader;
class Transform;
} // namespace engine

/// What a template sets on an AwardTip (see ReadTemplate).
struct AwardTipFields {
    std::string m_ItemRootPath = "ItemRoot";
    std::string m_ItemPrefab = "UIManager/Common/award_item";

    bool operator==(const AwardTipFields&) const = default;
};

/// Layout kinds of an AwardTip: as laid out, or three items in one row.
enum class AwardTipFixType : std::int32_t { Default = 0, ThreeOneRow = 1 };

/// What an AwardTip binds and remembers while it shows; a copy starts without it.
struct AwardTipRuntime {
    engine::Ref<engine::Transform> m_ItemRoot;
    engine::Ref<engine::GridLayoutGroup> m_GridLayout;
    AwardTipFixType mFixType = AwardTipFixType::Default;
    std::int32_t mAwardFlag = -1;
    std::int32_t mFixFlag = 0;
    engine::Delegate<void()> m_ClickListener;
    bool m_Listening = false;
};

/// Lists rewards in a row of items under its item root.
class AwardTip : public engine::Component, private AwardTipFields, private engine::RuntimeOnly<AwardTipRuntime> {
public:
    using FixType = AwardTipFixType;
    using Fields = AwardTipFields;

    AwardTip() = default;
    AwardTip(const AwardTip& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Shows the tip with one item per entry; the same flag as the last build keeps the items.
    void ShowAwards(const std::vector<AwardInfo>& awards, std::int32_t flag, FixType fix);
    /// The same from the flat reward text; a part without a comma gives id 0 and count 0.
    void ShowAwards(const std::string& rewards, std::int32_t flag, FixType fix);
    /// Shows the tip and always rebuilds its items from the text; the flag stays.
    void ShowAwardsNoFlag(const std::string& rewards, FixType fix);
    /// Activates the tip; the item root appears one frame later, once the layout has settled.
    void ShowTip();
    void HideTip();
    /// Number of items.
    std::int32_t GetItemCout() const;
    /// The total item height: 150 whatever the number of items (one row).
    float GetItemTotalHeight() const { return 150.0f; }
    /// Sets the local x position of the item root.
    void SetContentXOffset(float offsetX);

    FixType GetFixType() const { return mFixType; }
    /// The item root, or null.
    engine::Transform* ItemRoot() const { return m_ItemRoot.Get(); }
    /// The grid layout of the items, or null.
    engine::GridLayoutGroup* GridLayout() const { return m_GridLayout.Get(); }

    /// The flat reward text as pairs.
    static std::vector<AwardInfo> ParseAwards(const std::string& rewards);

    /// Template fields: "itemRoot" (path of the item root below the tip), "itemPrefab" (template path of
    /// one item: an AwardItem, or an object whose child "Icon" has an image and "Num" a label).
    static void ReadTemplate(engine::TemplateReader& reader, AwardTip& tip);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Rebuild(const std::vector<AwardInfo>& awards);
    engine::Routine RevealItems();
    void OnGlobalClick();
};

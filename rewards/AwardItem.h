#pragma once
// AwardItem: a light reward icon cell, placed in templates by hand or built by the reward tooltip;
// any of its roots may be missing from a template.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
struct Sprite;
class TemplateReader;
class TextGraphic;
} // namespace engine

/// A reward pair: item id and count.
struct AwardInfo {
    std::int32_t ItemId = 0;
    std::int32_t ItemNum = 0;
};

/// What a template sets on an AwardItem (see ReadTemplate): the paths of its parts.
struct AwardItemFields {
    std::array<std::string, 10> m_Paths;

    bool operator==(const AwardItemFields&) const = default;
};

/// A reward icon with its amount.
class AwardItem : public engine::Component, private AwardItemFields {
public:
    using Fields = AwardItemFields;

    /// The settings a copy takes (see ReadTemplate); a copy keeps the parts too, and binds its own again.
    const Fields& TemplateFields() const { return *this; }

    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::GameObject> m_InfiniteRoot;
    engine::Ref<engine::TextGraphic> m_TxtInfinite;
    engine::Ref<engine::TextGraphic> m_TxtNum;
    engine::Ref<engine::GameObject> m_CardRoot;
    engine::Ref<engine::TextGraphic> m_TxtCard;
    engine::Ref<engine::GameObject> m_DoubleRoot;
    engine::Ref<engine::TextGraphic> m_DoubleValue1;
    engine::Ref<engine::TextGraphic> m_DoubleValue2;
    engine::Ref<engine::GameObject> m_XSign;
    std::int32_t ItemId = 0;

    /// Shows the item with its amount text; in a tooltip a separate "x" sign replaces the text's "x".
    virtual void Init(std::int32_t itemId, std::int32_t itemNum, bool isTipAward);
    /// Sets the count text's outline colour when the text is shown and has an outline.
    void SetOutlineColor(const engine::Color& color);
    /// Shows a bare icon: no duration root, an empty count.
    void ShowIcon(std::shared_ptr<const engine::Sprite> sprite, bool nativeSize);

    /// Template fields: paths below the item of "imgIcon", "infiniteRoot", "txtInfinite", "txtNum",
    /// "cardRoot", "txtCard", "doubleRoot", "doubleValue1", "doubleValue2", "xSign".
    static void ReadTemplate(engine::TemplateReader& reader, AwardItem& item);

protected:
    void Awake() override;
};

#pragma once
// ChestItem ("UIManager/BattleUI/ChestItem"): one reward slot of the chest dialog and the scene reward
// dialog: the item's icon and its count.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class TemplateReader;
class TextGraphic;
} // namespace engine

/// What a template sets on a ChestItem (see ReadTemplate).
struct ChestItemFields {
    std::string m_IconPath;
    std::string m_NumPath;

    bool operator==(const ChestItemFields&) const = default;
};

/// What a ChestItem binds in Awake; a copy starts without it.
struct ChestItemRuntime {
    engine::Ref<engine::Image> ImgIcon;
    engine::Ref<engine::TextGraphic> TxtNum;
};

/// One reward slot of a chest.
class ChestItem : public engine::Component, private ChestItemFields, public engine::RuntimeOnly<ChestItemRuntime> {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/ChestItem";

    ChestItem() = default;
    using Fields = ChestItemFields;
    ChestItem(const ChestItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Shows the item: a box-opening cell on the same object does it, else the icon and the count (lives
    /// time as a duration).
    void Init(std::int32_t itemId, std::int32_t itemNum);

    static void ReadTemplate(engine::TemplateReader& reader, ChestItem& item);

protected:
    void Awake() override;
};

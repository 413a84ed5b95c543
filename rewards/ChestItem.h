#pragma once
// ChestItem ("UIManager/BattleUI/ChestItem"): one reward slot of the chest dialog and the scene reward
// dialog: the item's icon and its count.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class TemplateReader;
class TextGraphic;
} // namespace engine

/// One reward slot of a chest.
class ChestItem : public engine::Component {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/ChestItem";

    ChestItem() = default;
    ChestItem(const ChestItem& other)
        : engine::Component(other), m_IconPath(other.m_IconPath), m_NumPath(other.m_NumPath)
    {}

    /// Shows the item: a box-opening cell on the same object does it, else the icon and the count (lives
    /// time as a duration).
    void Init(std::int32_t itemId, std::int32_t itemNum);

    static void ReadTemplate(engine::TemplateReader& reader, ChestItem& item);

    engine::Ref<engine::Image> ImgIcon;
    engine::Ref<engine::TextGraphic> TxtNum;

protected:
    void Awake() override;

private:
    std::string m_IconPath;
    std::string m_NumPath;
};

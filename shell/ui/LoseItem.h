#pragma once
// LoseItem: a cell of the loss warning pages: an item icon and a count.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Label;
struct Sprite;
class TemplateReader;
} // namespace engine

/// An icon and a number.
class LoseItem : public engine::Component {
public:
    LoseItem() = default;
    LoseItem(const LoseItem& other);

    void ShowNum(int count);
    void ShowSprite(std::shared_ptr<const engine::Sprite> sprite);
    engine::Label* TxtNum() const { return m_TxtNum.Get(); }

    /// Template fields: "m_ImgIcon", "m_TxtNum" (paths below the cell).
    static void ReadTemplate(engine::TemplateReader& reader, LoseItem& item);

protected:
    void Awake() override;

    std::string m_IconPath = "Icon";
    std::string m_NumPath = "Num";
    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::Label> m_TxtNum;
};

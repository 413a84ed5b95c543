#pragma once
// LoseItem: a cell of the loss warning pages: an item icon and a count.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Label;
struct Sprite;
class TemplateReader;
} // namespace engine

/// What a template sets on a LoseItem (see ReadTemplate).
struct LoseItemFields {
    std::string m_IconPath = "Icon";
    std::string m_NumPath = "Num";

    bool operator==(const LoseItemFields&) const = default;
};

/// What a LoseItem shares with its subclasses while it runs; a copy starts without it.
struct LoseItemSharedRuntime {
    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::Label> m_TxtNum;
};

/// An icon and a number.
class LoseItem : public engine::Component,
                 private LoseItemFields,
                 protected engine::RuntimeOnly<LoseItemSharedRuntime> {
public:
    LoseItem() = default;
    using Fields = LoseItemFields;
    LoseItem(const LoseItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void ShowNum(int count);
    void ShowSprite(std::shared_ptr<const engine::Sprite> sprite);
    engine::Label* TxtNum() const { return m_TxtNum.Get(); }

    /// Template fields: "m_ImgIcon", "m_TxtNum" (paths below the cell).
    static void ReadTemplate(engine::TemplateReader& reader, LoseItem& item);

protected:
    void Awake() override;
};

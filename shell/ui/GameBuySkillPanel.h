#pragma once
// GameBuySkillPanel ("GameUI/GameBuySkillPanel"): sells a pack of one prop for coins from the prop bar.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Label;
class TemplateReader;
} // namespace engine

/// The buy-prop dialog.
class GameBuySkillPanel : public DialogBase {
public:
    GameBuySkillPanel() = default;
    GameBuySkillPanel(const GameBuySkillPanel& other) : DialogBase(other) {}

    /// Shows the prop's name, description, price and pack size, and loads its logo.
    void SetSkillId(int skillId);
    int SkillId() const { return _skillId; }
    /// Children the dialog asks for that its template lacks.
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    static void ReadTemplate(engine::TemplateReader&, GameBuySkillPanel&) {}

protected:
    void OnItemAwake() override;
    void OnItemStart() override {}

private:
    void OnBuy();

    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_buy;
    engine::Ref<engine::Label> text_price;
    engine::Ref<engine::Label> text_count;
    engine::Ref<engine::Label> text_des;
    engine::Ref<engine::Image> img_logo;
    engine::Ref<engine::Label> text_title;
    int _skillId = 0;
    std::vector<std::string> m_Missing;
};

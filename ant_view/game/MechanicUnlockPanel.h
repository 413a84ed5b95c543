#pragma once

#include "ant_logic/level/MechanicIntroScan.h"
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

// MechanicUnlockPanel ("GameUI/MechanicUnlockPanel"): the pop-up that introduces a mechanic the player
// meets for the first time: title, one line, a picture and "OK". Showing it marks the mechanic as seen.
class MechanicUnlockPanel : public DialogBase {
public:
    static constexpr const char* kTemplatePath = "GameUI/MechanicUnlockPanel";

    MechanicUnlockPanel() = default;
    MechanicUnlockPanel(const MechanicUnlockPanel& other) : DialogBase(other) {}

    void SetMechanic(MechanicIntroKind kind);
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    static void ReadTemplate(engine::TemplateReader&, MechanicUnlockPanel&) {}

protected:
    void OnItemAwake() override;

private:
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_claim;
    engine::Ref<engine::Label> text_title;
    engine::Ref<engine::Label> text_des;
    engine::Ref<engine::Label> text_button;
    engine::Ref<engine::Image> img_logo;
    std::vector<std::string> m_Missing;
};

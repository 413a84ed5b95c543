#pragma once
// PropUnlockPanel ("GameUI/PropUnlockPanel"): the one-time gift of a prop on the level it unlocks; on
// closing, the HUD flies the prop into its button.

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

/// The prop-unlock dialog.
class PropUnlockPanel : public DialogBase {
public:
    PropUnlockPanel() = default;
    PropUnlockPanel(const PropUnlockPanel& other) : DialogBase(other) {}

    /// Marks the prop's gift as given and grants one at once, then shows its description and logo.
    void SetSkillId(int skillId);
    int SkillId() const { return mSkillId; }
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// The key that marks a prop's gift as given.
    static std::string UnlockKey(int skillId);

    static void ReadTemplate(engine::TemplateReader&, PropUnlockPanel&) {}

protected:
    void OnItemAwake() override;
    void OnItemStart() override {}

private:
    void OnClaim();

    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_claim;
    engine::Ref<engine::Label> text_des;
    engine::Ref<engine::Image> img_logo;
    int mSkillId = 0;
    std::vector<std::string> m_Missing;
};

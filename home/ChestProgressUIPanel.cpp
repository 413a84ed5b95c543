/*
 * Finds its bar, label and closing buttons on awake; each Show then updates the bar and label and
 * opens the panel. Missing template pieces are logged, and the remaining ones are still used.
 */
#include "home/ChestProgressUIPanel.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <string>

void ChestProgressUIPanel::OnItemAwake()
{
    isMaskClose = true;
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* fill = self.Find("Frame/ImgProgress/ImgFill")) {
        m_ImgFill = fill->GetComponent<engine::Image>();
    }
    if (engine::GameObject* text = self.Find("Frame/ImgProgress/TxtFill")) {
        m_TxtFill = text->GetComponent<engine::TextGraphic>();
    }
    // The handlers hold a Ref and test it on each click, so a click arriving after the panel is
    // gone does nothing.
    engine::Ref<ChestProgressUIPanel> panel(this);
    for (const char* name : {"Frame/ButContinue", "Frame/ButClose"}) {
        engine::GameObject* object = self.Find(name);
        if (object == nullptr) {
            engine::Log::Warning("[" + self.Name() + "] the template lacks " + name);
            continue;
        }
        object->GetOrAddComponent<engine::Button>().OnClick().Subscribe([panel] {
            if (ChestProgressUIPanel* open = panel.Get()) {
                open->Close();
            }
        });
    }
    if (!m_ImgFill || !m_TxtFill) {
        engine::Log::Warning("[" + self.Name() + "] the template lacks Frame/ImgProgress/ImgFill or TxtFill");
    }
}

void ChestProgressUIPanel::Show(std::int32_t curNum, std::int32_t totalNum)
{
    // For 3 of 12 the bar is filled to 0.25 and the label reads "3/12"; without the float casts,
    // integer division would give 0.
    if (engine::Image* fill = m_ImgFill.Get()) {
        // Chest costs are positive; a zero total shows an empty bar rather than dividing by it.
        fill->SetFillAmount(totalNum > 0 ? static_cast<float>(curNum) / static_cast<float>(totalNum) : 0.0f);
    }
    if (engine::TextGraphic* text = m_TxtFill.Get()) {
        text->SetText(std::to_string(curNum) + "/" + std::to_string(totalNum));
    }
    // Opened last, so the panel appears with the new numbers already set.
    DoShow(nullptr, false);
}

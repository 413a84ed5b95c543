/*
 * Shows the time left until EndSecond on a child label. OnItemStart binds the label, and from then
 * on OneSecondExecute and UpdateSecond rewrite its text and set isEnd from it.
 */
#include "foundation/components/CountDown.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "foundation/tools/DateToolsExtend.h"

void CountDown::ReadTemplate(engine::TemplateReader& reader, CountDown& countDown)
{
    reader("showTodayResidueTime",
           countDown.showTodayResidueTime)("Is_RichText", countDown.Is_RichText)("EndSecond", countDown.EndSecond);
}

void CountDown::OnItemStart()
{
    // Only the kind chosen by Is_RichText is bound, so switching that flag later leaves no label
    // to write to.
    if (engine::GameObject* label = GetGameObject().FindChild("label time")) {
        if (Is_RichText) {
            m_Runtime.labelTimeRich = label->GetComponent<engine::RichLabel>();
        } else {
            m_Runtime.labelTimeText = label->GetComponent<engine::Label>();
        }
    }
    SetText(DateToolsExtend::TimeToEnd(EndSecond));
    if (showTodayResidueTime) {
        // Midnight replaces the template's EndSecond, so the text written just above is refreshed
        // at once.
        EndSecond = DateTools::GetToWeeHoursTimestamp();
        OneSecondExecute();
    }
}

void CountDown::OneSecondExecute()
{
    const bool found =
        Is_RichText ? static_cast<bool>(m_Runtime.labelTimeRich) : static_cast<bool>(m_Runtime.labelTimeText);
    if (!found) {
        // Without a label isEnd keeps its last value too, since it is derived only from text that
        // was shown.
        return;
    }
    const std::string text = DateToolsExtend::TimeToEnd(EndSecond);
    SetText(text);
    isEnd = text == "End";
}

void CountDown::UpdateSecond(std::int64_t time)
{
    EndSecond = time;
    OneSecondExecute();
}

void CountDown::SetText(const std::string& text)
{
    if (Is_RichText) {
        if (m_Runtime.labelTimeRich) {
            m_Runtime.labelTimeRich->SetText(text);
        }
    } else if (m_Runtime.labelTimeText) {
        m_Runtime.labelTimeText->SetText(text);
    }
}

#include "foundation/components/CountDown.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "foundation/tools/DateToolsExtend.h"

CountDown::CountDown(const CountDown& other)
    : ItemBase(other),
      EndSecond(other.EndSecond),
      showTodayResidueTime(other.showTodayResidueTime),
      Is_RichText(other.Is_RichText)
{}

void CountDown::ReadTemplate(engine::TemplateReader& reader, CountDown& countDown)
{
    reader("showTodayResidueTime",
           countDown.showTodayResidueTime)("Is_RichText", countDown.Is_RichText)("EndSecond", countDown.EndSecond);
}

void CountDown::OnItemStart()
{
    if (engine::GameObject* label = GetGameObject().FindChild("label time")) {
        if (Is_RichText) {
            LabelTimeLabel_RichText = label->GetComponent<engine::RichLabel>();
        } else {
            LabelTimeLabel_Text = label->GetComponent<engine::Label>();
        }
    }
    SetText(DateToolsExtend::TimeToEnd(EndSecond));
    if (showTodayResidueTime) {
        EndSecond = DateTools::GetToWeeHoursTimestamp();
        OneSecondExecute();
    }
}

void CountDown::OneSecondExecute()
{
    const bool found =
        Is_RichText ? static_cast<bool>(LabelTimeLabel_RichText) : static_cast<bool>(LabelTimeLabel_Text);
    if (!found) {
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
        if (LabelTimeLabel_RichText) {
            LabelTimeLabel_RichText->SetText(text);
        }
    } else if (LabelTimeLabel_Text) {
        LabelTimeLabel_Text->SetText(text);
    }
}

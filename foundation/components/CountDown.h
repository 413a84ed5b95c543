#pragma once
// CountDown: a label that shows the time left until an end time (or until the next local midnight),
// refreshed once a second, on the child "label time".

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>

namespace engine {
class Label;
class RichLabel;
class TemplateReader;
} // namespace engine

/// The time-left label of an event or offer.
class CountDown : public ItemBase {
public:
    CountDown() = default;
    CountDown(const CountDown& other);

    /// Sets the end (unix seconds) and refreshes the label at once.
    void UpdateSecond(std::int64_t time);

    /// The end time, unix seconds (UTC).
    std::int64_t EndSecond = 0;
    /// Count down to the next local midnight instead of EndSecond (set in the template).
    bool showTodayResidueTime = false;
    /// True while the text shows "End".
    bool isEnd = false;
    /// Whether "label time" carries a rich-text label (else a plain one); set before the item starts.
    bool Is_RichText = true;

    void OnItemStart() override;
    void OneSecondExecute() override;

    /// Template fields: "showTodayResidueTime", "Is_RichText", "EndSecond".
    static void ReadTemplate(engine::TemplateReader& reader, CountDown& countDown);

private:
    void SetText(const std::string& text);

    engine::Ref<engine::RichLabel> LabelTimeLabel_RichText;
    engine::Ref<engine::Label> LabelTimeLabel_Text;
};

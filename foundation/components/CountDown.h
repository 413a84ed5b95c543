#pragma once
// CountDown: a label that shows the time left until an end time (or until the next local midnight),
// refreshed once a second, on the child "label time".

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>

namespace engine {
class Label;
class RichLabel;
class TemplateReader;
} // namespace engine

/// What a template sets on a CountDown (a base, so that its settings stay public members).
struct CountDownFields {
    /// The end time, unix seconds (UTC).
    std::int64_t EndSecond = 0;
    /// Count down to the next local midnight instead of EndSecond (set in the template).
    bool showTodayResidueTime = false;
    /// Whether "label time" carries a rich-text label (else a plain one); set before the item starts.
    bool Is_RichText = true;

    bool operator==(const CountDownFields&) const = default;
};

/// The time-left label of an event or offer.
class CountDown : public ItemBase, public CountDownFields {
public:
    using Fields = CountDownFields;
    CountDown() = default;
    CountDown(const CountDown& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Sets the end (unix seconds) and refreshes the label at once.
    void UpdateSecond(std::int64_t time);

    /// True while the text shows "End".
    engine::RuntimeOnly<bool> isEnd;

    void OnItemStart() override;
    void OneSecondExecute() override;

    /// Template fields: "showTodayResidueTime", "Is_RichText", "EndSecond".
    static void ReadTemplate(engine::TemplateReader& reader, CountDown& countDown);

private:
    void SetText(const std::string& text);

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        engine::Ref<engine::RichLabel> labelTimeRich;
        engine::Ref<engine::Label> labelTimeText;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};

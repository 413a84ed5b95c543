#pragma once
// The recycling list's row layout: entries side by side along x.

#include "foundation/scroll_list/LoopHorizontalOrVerticalLayout.h"

/// Entries left to right.
class HorizontalLoopLayoutGroup final : public LoopHorizontalOrVerticalLayout {
public:
    HorizontalLoopLayoutGroup() : LoopHorizontalOrVerticalLayout(false) {}
    HorizontalLoopLayoutGroup(const HorizontalLoopLayoutGroup& other) = default;

    /// Template fields: those of the row and column groups.
    static void ReadTemplate(engine::TemplateReader& reader, HorizontalLoopLayoutGroup& layout)
    {
        engine::HorizontalOrVerticalLayoutGroup::ReadTemplate(reader, layout);
    }
};

#pragma once
// The recycling list's column layout: entries one below the other along y.

#include "foundation/scroll_list/LoopHorizontalOrVerticalLayout.h"

/// Entries top to bottom.
class VerticalLoopLayoutGroup final : public LoopHorizontalOrVerticalLayout {
public:
    VerticalLoopLayoutGroup() : LoopHorizontalOrVerticalLayout(true) {}
    VerticalLoopLayoutGroup(const VerticalLoopLayoutGroup& other) = default;

    /// Template fields: those of the row and column groups.
    static void ReadTemplate(engine::TemplateReader& reader, VerticalLoopLayoutGroup& layout)
    {
        engine::HorizontalOrVerticalLayoutGroup::ReadTemplate(reader, layout);
    }
};

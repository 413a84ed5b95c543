#pragma once
// WinItem: the win panel's reward cell.

#include "shell/ui/LoseItem.h"

/// The win panel's reward cell: a LoseItem with the item id and a root.
class WinItem : public LoseItem {
public:
    WinItem() = default;
    WinItem(const WinItem& other) = default;

    int m_ItemID = 0;

    /// Template fields: those of LoseItem and "m_ItemID".
    static void ReadTemplate(engine::TemplateReader& reader, WinItem& item);
};

/*
 * Reads a reward cell's template fields, the base cell's before its own.
 */
#include "shell/ui/WinItem.h"

#include "engine/resources/ComponentRegistry.h"

void WinItem::ReadTemplate(engine::TemplateReader& reader, WinItem& item)
{
    LoseItem::ReadTemplate(reader, item);
    reader("m_ItemID", item.m_ItemID);
}

/*
 * Shows one chest reward as an icon and a count. Awake finds the two parts from the template
 * paths, and Init fills them unless a BoxItem sits on the same object, in which case that cell
 * does all the work. A part with an empty path or no match stays null and is skipped.
 */
#include "rewards/ChestItem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "rewards/BoxItem.h"

void ChestItem::ReadTemplate(engine::TemplateReader& reader, ChestItem& item)
{
    reader("ImgIcon", item.m_IconPath)("TxtNum", item.m_NumPath);
}

void ChestItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* icon = m_IconPath.empty() ? nullptr : root.Find(m_IconPath)) {
        ImgIcon = icon->GetComponent<engine::Image>();
    }
    if (engine::GameObject* text = m_NumPath.empty() ? nullptr : root.Find(m_NumPath)) {
        TxtNum = text->GetComponent<engine::TextGraphic>();
    }
}

void ChestItem::Init(std::int32_t itemId, std::int32_t itemNum)
{
    if (auto* cell = GetGameObject().GetComponent<BoxItem>()) {
        cell->Init(itemId, itemNum);
        return;
    }
    if (engine::Image* icon = ImgIcon.Get()) {
        // The sprite name is built from the id, so item 12 looks up "Items_12" in "ImgAtlas".
        icon->SetSprite(SpritesTool::GetSpriteByName("Items_" + std::to_string(itemId), "ImgAtlas", true));
    }
    if (engine::TextGraphic* text = TxtNum.Get()) {
        // Id 99993 has its amount formatted by GetEnergyVIP; any other id shows the bare number.
        text->SetText(itemId == 99993 ? StringTools::GetEnergyVIP(itemNum) : std::to_string(itemNum));
    }
}

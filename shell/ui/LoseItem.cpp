/*
 * Fills one cell with an icon and a count. ReadTemplate supplies the child paths, Awake resolves
 * them, and the two Show methods write to whatever was found.
 */
#include "shell/ui/LoseItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

void LoseItem::Awake()
{
    if (engine::GameObject* icon = GetGameObject().Find(m_IconPath)) {
        m_ImgIcon = icon->GetComponent<engine::Image>();
    }
    if (engine::GameObject* num = GetGameObject().Find(m_NumPath)) {
        m_TxtNum = num->GetComponent<engine::Label>();
    }
}

// A cell without its label ignores the call, as ShowSprite does without its image.
void LoseItem::ShowNum(int count)
{
    if (engine::Label* label = m_TxtNum.Get()) {
        label->SetText(std::to_string(count));
    }
}

void LoseItem::ShowSprite(std::shared_ptr<const engine::Sprite> sprite)
{
    if (engine::Image* image = m_ImgIcon.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

void LoseItem::ReadTemplate(engine::TemplateReader& reader, LoseItem& item)
{
    reader("m_ImgIcon", item.m_IconPath)("m_TxtNum", item.m_NumPath);
}

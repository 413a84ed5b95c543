/*
 * Binds an image and a label from template paths in Awake, then fills them with an item's sprite
 * and amount text in SetData. Either may be missing, and the other is still filled.
 */
#include "foundation/components/PreviewProps.h"

#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/UserData.h"

void PreviewProps::SetData(std::int32_t propId, std::int32_t PropNum)
{
    if (engine::Image* image = propsSprite.Get()) {
        image->SetSprite(UserData::GetItemSprite(propId, true));
        // Must follow SetSprite, because the native size comes from the sprite.
        image->SetNativeSize();
    }
    if (engine::Label* label = amoutLabel.Get()) {
        label->SetText(UserData::GetItemNumTxt(propId, PropNum).first);
    }
}

void PreviewProps::ReadTemplate(engine::TemplateReader& reader, PreviewProps& props)
{
    reader("propsSprite", props.m_SpritePath)("amoutLabel", props.m_LabelPath);
}

void PreviewProps::Awake()
{
    // An empty path leaves the reference already held untouched.
    if (!m_SpritePath.empty()) {
        propsSprite = engine::ResolveComponentPath<engine::Image>(*this, m_SpritePath, "icon image");
    }
    if (!m_LabelPath.empty()) {
        amoutLabel = engine::ResolveComponentPath<engine::Label>(*this, m_LabelPath, "amount label");
    }
}

/*
 * Turns a key's text into a sprite path, loads that sprite and puts it on the object's Image; the
 * I18n base calls ApplyValue on waking and on language or key changes.
 */
#include "home/I18nImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "foundation/tools/SpritesTool.h"

engine::Image* I18nImage::Img()
{
    if (!mImg) {
        mImg = GetGameObject().GetComponent<engine::Image>();
    }
    return mImg.Get();
}

void I18nImage::ApplyValue()
{
    const std::string path = I18n::GetValue(mKey);
    engine::Image* img = Img();
    if (path.empty() || img == nullptr) {
        return;
    }
    std::shared_ptr<const engine::Sprite> sprite = SpritesTool::GetApriteFromResources(path);
    if (!sprite) {
        return;
    }
    img->SetSprite(sprite);
    if (IsNativeSize) {
        // Comes after SetSprite, since the native size is that of the sprite now set.
        img->SetNativeSize();
    }
}

void I18nImage::ReadTemplate(engine::TemplateReader& reader, I18nImage& label)
{
    I18n::ReadTemplate(reader, label);
    reader("isNativeSize", label.IsNativeSize);
}

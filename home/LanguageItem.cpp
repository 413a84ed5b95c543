/*
 * Binds the four pictures of a language entry on waking and fills them once the entry is told its
 * language. Awake has to run before Init, because Init writes through the references Awake binds
 * and SetPicture passes over those that are still null. Selection and separator are then switched
 * on from outside, as Init leaves both hidden.
 */
#include "home/LanguageItem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "home/SetLanguage.h"

namespace {

void SetPicture(engine::Image* image, const std::string& sprite, bool show, bool nativeSize)
{
    if (image == nullptr) {
        return;
    }
    image->SetSprite(SpritesTool::GetSpriteByName(sprite, LanguageItem::kAtlas, true));
    if (nativeSize) {
        // Takes the size from the sprite just set, so it has to follow SetSprite.
        image->SetNativeSize();
    }
    image->SetEnabled(show);
}

} // namespace

void LanguageItem::ReadTemplate(engine::TemplateReader& reader, LanguageItem& item)
{
    reader("imgClick", item.m_ImgClickPath)("imgTxt", item.m_ImgTxtPath)("imgSel", item.m_ImgSelPath)(
        "imgLine", item.m_ImgLinePath);
}

void LanguageItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    Bind<engine::Image>(ImgClick, root, m_ImgClickPath, kAtPath);
    Bind<engine::Image>(ImgTxt, root, m_ImgTxtPath, kAtPath);
    Bind<engine::Image>(ImgSel, root, m_ImgSelPath, kAtPath);
    Bind<engine::Image>(ImgLine, root, m_ImgLinePath, kAtPath);
    // Blank until Init says which language the entry is.
    for (const engine::Ref<engine::Image>& image : {ImgClick, ImgTxt, ImgSel, ImgLine}) {
        if (image) {
            image->SetSprite(nullptr);
            image->SetEnabled(false);
        }
    }
    if (ImgClick) {
        if (auto* button = ImgClick->GetGameObject().GetComponent<engine::Button>()) {
            // LanType is read when the tap comes, not when the handler is subscribed, so Init can
            // set or change it later. A tap before Init would pass LanguageType::NO.
            button->OnClick().Subscribe([this] { ::SetLanguage::SelectLanguage(LanType); });
        }
    }
}

void LanguageItem::Init(LanguageType lan, const std::string& code)
{
    LanType = lan;
    SetPicture(ImgClick.Get(), "img_white", true, false);
    // With code "en" the sprite asked for is "en_txt".
    SetPicture(ImgTxt.Get(), code + "_txt", true, true);
    SetPicture(ImgSel.Get(), "cur_sel", false, false);
    SetPicture(ImgLine.Get(), "split_line", false, false);
}

void LanguageItem::SetSelect(bool selected)
{
    if (ImgSel) {
        ImgSel->SetEnabled(selected);
    }
}

void LanguageItem::ShowLine(bool show)
{
    if (ImgLine) {
        ImgLine->SetEnabled(show);
    }
}

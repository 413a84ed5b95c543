#include "home/LanguageItem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/tools/SpritesTool.h"
#include "home/SetLanguage.h"

namespace {

engine::Image* ImageAt(engine::GameObject& root, const std::string& path)
{
    engine::GameObject* child = root.Find(path);
    return child != nullptr ? child->GetComponent<engine::Image>() : nullptr;
}

void SetPicture(engine::Image* image, const std::string& sprite, bool show, bool nativeSize)
{
    if (image == nullptr) {
        return;
    }
    image->SetSprite(SpritesTool::GetSpriteByName(sprite, LanguageItem::kAtlas, true));
    if (nativeSize) {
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
    ImgClick = ImageAt(root, m_ImgClickPath);
    ImgTxt = ImageAt(root, m_ImgTxtPath);
    ImgSel = ImageAt(root, m_ImgSelPath);
    ImgLine = ImageAt(root, m_ImgLinePath);
    // Blank until Init says which language the entry is.
    for (const engine::Ref<engine::Image>& image : {ImgClick, ImgTxt, ImgSel, ImgLine}) {
        if (image) {
            image->SetSprite(nullptr);
            image->SetEnabled(false);
        }
    }
    if (ImgClick) {
        if (auto* button = ImgClick->GetGameObject().GetComponent<engine::Button>()) {
            button->OnClick().Subscribe([this] { ::SetLanguage::SelectLanguage(LanType); });
        }
    }
}

void LanguageItem::Init(LanguageType lan, const std::string& code)
{
    LanType = lan;
    SetPicture(ImgClick.Get(), "img_white", true, false);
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

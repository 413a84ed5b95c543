#pragma once
// One entry of the language picker: the language's name as a picture, a selected mark and a
// separator line; a tap chooses the language.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "home/I18n.h"

#include <string>

namespace engine {
class Image;
class TemplateReader;
} // namespace engine

/// A language entry of the picker.
class LanguageItem : public engine::Component {
public:
    /// Atlas of the entry's pictures.
    static constexpr const char* kAtlas = "LanAtlas";

    engine::Ref<engine::Image> ImgClick;
    engine::Ref<engine::Image> ImgTxt;
    engine::Ref<engine::Image> ImgSel;
    engine::Ref<engine::Image> ImgLine;
    LanguageType LanType = LanguageType::NO;

    /// Fills the entry for lan: background, the "{code}_txt" name picture, hidden mark and line.
    void Init(LanguageType lan, const std::string& code);
    /// Shows or hides the selected mark.
    void SetSelect(bool selected);
    /// Shows or hides the separator line.
    void ShowLine(bool show);

    /// Template fields: "imgClick", "imgTxt", "imgSel", "imgLine" (paths below the entry; the click
    /// image's object carries the entry's button).
    static void ReadTemplate(engine::TemplateReader& reader, LanguageItem& item);

protected:
    void Awake() override;

private:
    std::string m_ImgClickPath = "ImgClick";
    std::string m_ImgTxtPath = "ImgTxt";
    std::string m_ImgSelPath = "ImgSel";
    std::string m_ImgLinePath = "ImgLine";
};

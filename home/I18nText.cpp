/*
 * Shows a key's text on the object's TextGraphic, with escapes resolved and format arguments
 * filled in; the arguments are kept, so a language change formats the new text with them too.
 */
#include "home/I18nText.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/TextGraphic.h"

#include <span>

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // Searching goes on behind the inserted text, so a replacement is not itself replaced.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

engine::TextGraphic* I18nText::Txt()
{
    if (!mTxt) {
        mTxt = GetGameObject().GetComponent<engine::TextGraphic>();
    }
    return mTxt.Get();
}

void I18nText::ApplyFormat(std::optional<std::vector<engine::FormatArg>> args)
{
    fmtArgs = std::move(args);
    // Passing no value clears the arguments but leaves the shown text until the next apply.
    if (fmtArgs) {
        ApplyValue();
    }
}

void I18nText::ApplyValue()
{
    if (engine::TextGraphic* txt = Txt()) {
        txt->SetText(GetValue());
    }
}

std::string I18nText::GetValue() const
{
    std::string text = I18n::GetValue(mKey);
    if (text.empty()) {
        // A missing text shows the key itself, unformatted.
        return mKey;
    }
    // Done before formatting, so a backslash sequence inside an argument stays as given.
    text = ReplaceAll(ReplaceAll(std::move(text), "\\n", "\n"), "\\r", "\r");
    if (fmtArgs) {
        return engine::FormatComposite(text, std::span<const engine::FormatArg>(fmtArgs->data(), fmtArgs->size()));
    }
    return text;
}

void I18nText::ReadTemplate(engine::TemplateReader& reader, I18nText& label) { I18n::ReadTemplate(reader, label); }

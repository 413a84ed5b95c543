#pragma once
// A text label bound to a language-table key.

#include "engine/core/Ref.h"
#include "engine/text/Format.h"
#include "home/I18n.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class TextGraphic;
}

/// Shows the text of its key in the current language on the text control of its object.
class I18nText : public I18n {
public:
    /// The text control on the same object (found on first use), or null.
    engine::TextGraphic* Txt();
    /// Stores format arguments and re-applies; none only clears them.
    void ApplyFormat(std::optional<std::vector<engine::FormatArg>> args);
    void ApplyValue() override;
    /// The table text of the key with "\n" and "\r" turned into line breaks and the stored arguments
    /// filled in; the key itself, unformatted, when the table has no text for it.
    std::string GetValue() const;

    static void ReadTemplate(engine::TemplateReader& reader, I18nText& label);

private:
    engine::Ref<engine::TextGraphic> mTxt;
    std::optional<std::vector<engine::FormatArg>> fmtArgs;
};

#pragma once
// The languages: the current language and its text table, and the base of the localised labels that
// show a table entry for their key and re-apply it when the language changes. The state is one per
// running application (a process runs one application), shared by every label.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class TemplateReader;
}

/// The languages the game ships tables for; NO until one is loaded.
enum class LanguageType : std::int32_t {
    NO = 0,
    EN = 1,
    DE = 2,
    ES = 3,
    JP = 4,
    FR = 5,
    KR = 6,
    PT = 7,
    IN = 8,
    RU = 9
};

/// The current language's texts, and the base of the localised labels.
class I18n : public engine::Component {
public:
    /// Save key of the chosen language.
    static constexpr const char* kSaveKey = "i18n";
    /// Resource folder of the text tables.
    static constexpr const char* kTablePath = "Configs/Language/";

    /// A boot step: the saved language, else the device's, then SetLanguage.
    static void Init();
    /// Switches to lan: saves it, loads its table and re-applies every label; nothing when lan is
    /// the current language. A table that fails to load is logged and the previous one stays.
    static void SetLanguage(LanguageType lan);
    /// The text of key in the loaded table; empty for an empty key, without a table or a missing key.
    static std::string GetValue(std::string_view key);
    /// The text of key in the loaded table, or fallback when GetValue gives the empty text (no table yet,
    /// or a table without the key): the words a screen sets from code, with its English as the fallback.
    static std::string GetValueOr(std::string_view key, std::string_view fallback);
    /// The table code of lan ("en", "de" ...); "en" for any other value.
    static std::string GetLanguageName(LanguageType lan);
    /// The nine languages in picker order.
    static std::vector<LanguageType> GetLanguages();
    /// The current language.
    static LanguageType CurLan();
    /// Whether a table is loaded.
    static bool HasTable();

    /// The label's key.
    const std::string& Key() const { return mKey; }
    /// Stores a new, non-empty key and applies it at once; the same or an empty key does nothing.
    void SetKey(std::string key);
    /// Shows the value of the key; nothing in the base.
    virtual void ApplyValue() {}

    /// Template field: "key".
    static void ReadTemplate(engine::TemplateReader& reader, I18n& label);

protected:
    void Awake() override;
    void OnDestroy() override;

    std::string mKey;
};

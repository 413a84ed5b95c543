/*
 * Keeps the current language, its text table and the list of live labels in one shared state, and
 * serves texts from it by key. Init picks a language at start and hands it to SetLanguage, which
 * loads the table, swaps it in whole and has each label apply itself again. Labels join the list
 * in Awake and leave it in OnDestroy, so a language change reaches them without their asking.
 */
#include "home/I18n.h"

#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "services/EncryptSet.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kIndiaRegionGeoId = 113;

struct I18nState {
    LanguageType CurLan = LanguageType::NO;
    std::vector<engine::Ref<I18n>> mI18nList;
    // No value until a first table has loaded, which HasTable reports; an empty table still counts
    // as loaded.
    std::optional<std::unordered_map<std::string, std::string>> CurLanMap;
};

I18nState& State()
{
    if (engine::Application* app = engine::Application::Instance()) {
        return app->Attachment<I18nState>();
    }
    // Without a running application the state lives here; nothing copies it into the application's
    // state later.
    static I18nState detached;
    return detached;
}

LanguageType LanguageOfDevice()
{
    static const std::vector<std::pair<std::string_view, LanguageType>> kByName = {
        {"English", LanguageType::EN},  {"French", LanguageType::FR}, {"German", LanguageType::DE},
        {"Japanese", LanguageType::JP}, {"Korean", LanguageType::KR}, {"Portuguese", LanguageType::PT},
        {"Russian", LanguageType::RU},  {"Spanish", LanguageType::ES}};
    const std::string system = engine::Device::SystemLanguage();
    for (const auto& [name, lan] : kByName) {
        if (system == name) {
            return lan;
        }
    }
    // Reached only when no name matched: in region 113 a device set to English still gets EN,
    // while one set to a language outside the list gets IN.
    return engine::Device::RegionGeoId() == kIndiaRegionGeoId ? LanguageType::IN : LanguageType::EN;
}

} // namespace

void I18n::Init()
{
    LanguageType lan = LanguageType::EN;
    if (EncryptSet::HasKey(kSaveKey)) {
        const int saved = EncryptSet::GetInt(kSaveKey, static_cast<int>(LanguageType::EN));
        // The number is checked before the cast: 9 gives RU, while 12 or -1 lies outside the enum
        // and gives EN.
        lan = saved >= static_cast<int>(LanguageType::NO) && saved <= static_cast<int>(LanguageType::RU)
                  ? static_cast<LanguageType>(saved)
                  : LanguageType::EN;
    } else {
        // SetLanguage saves this choice, so later starts read it back instead of asking the
        // device.
        lan = LanguageOfDevice();
    }
    SetLanguage(lan);
}

void I18n::SetLanguage(LanguageType lan)
{
    I18nState& state = State();
    if (lan == state.CurLan) {
        return;
    }
    // Set and saved before the table is read: if loading fails below, the new language stands
    // while the old texts remain.
    state.CurLan = lan;
    EncryptSet::SetInt(kSaveKey, static_cast<int>(lan));
    const std::string path = kTablePath + GetLanguageName(lan);
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("[I18n] " + path + ": the language table is missing");
        return;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(*text);
    if (!parsed || !parsed.value.is_object()) {
        engine::Log::Error("[I18n] " + path + ": the language table is not a JSON object" +
                           (parsed ? std::string() : ": " + parsed.error));
        return;
    }
    // Filled aside and moved in only once complete, so one non-string entry leaves the old table
    // untouched.
    std::unordered_map<std::string, std::string> table;
    for (const auto& [key, value] : parsed.value.items()) {
        if (!value.is_string()) {
            engine::Log::Error("[I18n] " + path + ": the text of \"" + key + "\" is not a string");
            return;
        }
        table.emplace(key, value.get<std::string>());
    }
    state.CurLanMap = std::move(table);
    // A label may be destroyed or made while labels apply: walk the list as it stood.
    const std::vector<engine::Ref<I18n>> labels = state.mI18nList;
    for (const engine::Ref<I18n>& label : labels) {
        // A label made during this walk is not in the copy, but its Awake has already applied the
        // new table.
        if (label) {
            label->ApplyValue();
        }
    }
}

std::string I18n::GetValue(std::string_view key)
{
    const I18nState& state = State();
    if (key.empty() || !state.CurLanMap) {
        return {};
    }
    const auto it = state.CurLanMap->find(std::string(key));
    return it != state.CurLanMap->end() ? it->second : std::string();
}

std::string I18n::GetValueOr(std::string_view key, std::string_view fallback)
{
    std::string text = GetValue(key);
    // An entry whose text is empty also gives the fallback, just like a missing key.
    return text.empty() ? std::string(fallback) : text;
}

std::string I18n::GetLanguageName(LanguageType lan)
{
    switch (lan) {
    case LanguageType::EN: return "en";
    case LanguageType::DE: return "de";
    case LanguageType::ES: return "es";
    case LanguageType::JP: return "jp";
    case LanguageType::FR: return "fr";
    case LanguageType::KR: return "kr";
    case LanguageType::PT: return "pt";
    case LanguageType::IN: return "in";
    case LanguageType::RU: return "ru";
    case LanguageType::NO: break;
    }
    return "en";
}

std::vector<LanguageType> I18n::GetLanguages()
{
    return {LanguageType::EN, LanguageType::DE, LanguageType::ES, LanguageType::JP, LanguageType::FR,
            LanguageType::KR, LanguageType::PT, LanguageType::IN, LanguageType::RU};
}

LanguageType I18n::CurLan() { return State().CurLan; }

bool I18n::HasTable() { return State().CurLanMap.has_value(); }

void I18n::SetKey(std::string key)
{
    if (key.empty() || key == mKey) {
        return;
    }
    mKey = std::move(key);
    ApplyValue();
}

// Writes the key without applying it; the label shows it when Awake calls ApplyValue.
void I18n::ReadTemplate(engine::TemplateReader& reader, I18n& label) { reader("key", label.mKey); }

void I18n::Awake()
{
    State().mI18nList.emplace_back(this);
    ApplyValue();
}

void I18n::OnDestroy()
{
    auto& list = State().mI18nList;
    // Drops this label along with any Ref that has gone empty.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Ref<I18n>& label) { return !label || label.Get() == this; }),
               list.end());
}

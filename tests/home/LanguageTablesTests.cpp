// The nine language tables against what uses them: the tables hold exactly the feature sources'
// texts, no table holds the English where a translation belongs, every key that a template or the code
// shows is in every table, and every word a template shows by itself goes through a key.

#include "ant_view/game/MechanicIntroTable.h"
#include "engine/json/Json.h"
#include "home/I18n.h"
#include "services/ConfigModels.h"
#include "shell/ui/PropTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both roots come from the build. The source root holds the feature texts and the code to scan,
// the resource root the shipped tables, templates and configs.
const fs::path kSource = ANT_SOURCE_DIR;
const fs::path kResources = ANT_RESOURCES_DIR;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no failure
// here.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A parse error is recorded as a failure with the path, and an empty value is returned so that the
// caller can go on and report more.
engine::Json ReadJson(const fs::path& path)
{
    engine::JsonParseResult parsed = engine::ParseJson(ReadFile(path));
    EXPECT_TRUE(parsed) << path << ": " << parsed.error;
    return parsed ? std::move(parsed.value) : engine::Json();
}

// The codes come from I18n and double as the table file names, so a language added there is
// checked by these tests without a change here.
std::vector<std::string> Codes()
{
    std::vector<std::string> codes;
    for (const LanguageType lan : I18n::GetLanguages()) {
        codes.push_back(I18n::GetLanguageName(lan));
    }
    return codes;
}

/// The tables as shipped: code -> key -> text.
const std::map<std::string, std::map<std::string, std::string>>& Tables()
{
    // Read once, on first use, and shared by the tests that follow; they must treat the tables as
    // read-only.
    static const auto tables = [] {
        std::map<std::string, std::map<std::string, std::string>> result;
        for (const std::string& code : Codes()) {
            const engine::Json table = ReadJson(kResources / "Configs" / "Language" / (code + ".json"));
            for (const auto& [key, text] : table.items()) {
                // A value that is not a string becomes an empty text, which ExpectInEveryTable
                // reports like a missing one. A language whose file holds no rows gets no entry,
                // so Tables().at(code) throws for it.
                result[code][key] = text.is_string() ? text.get<std::string>() : std::string();
            }
        }
        return result;
    }();
    return tables;
}

/// The feature sources under content/language: key -> its entry, and the file it came from.
struct Source {
    std::string file;
    // Holds one text per language code and optionally "sameAsEn", an array of the codes whose text
    // may equal the English.
    engine::Json entry;
};

// Merges the .json files of the folder into one map, so a key must be unique across features.
std::map<std::string, Source> Sources()
{
    std::map<std::string, Source> sources;
    for (const fs::directory_entry& file : fs::directory_iterator(kSource / "content" / "language")) {
        if (file.path().extension() != ".json") {
            continue;
        }
        const engine::Json entries = ReadJson(file.path());
        for (const auto& [key, entry] : entries.items()) {
            // emplace keeps the first entry when the key exists already, so sources[key] still
            // names the earlier file and the message can show both.
            const bool fresh = sources.emplace(key, Source{file.path().filename().string(), entry}).second;
            EXPECT_TRUE(fresh) << key << " is in " << sources[key].file << " and " << file.path().filename();
        }
    }
    return sources;
}

// An empty key counts as blank too, since all_of is true for an empty range. The unsigned char
// matters because isspace is undefined for the negative values that bytes of UTF-8 text can have.
bool IsBlank(const std::string& key)
{
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// Whether a key shows a text in every language.
void ExpectInEveryTable(const std::string& key, const std::string& where)
{
    for (const std::string& code : Codes()) {
        const auto& table = Tables().at(code);
        const auto it = table.find(key);
        // A key that is present with an empty text fails just like an absent one.
        EXPECT_TRUE(it != table.end() && !it->second.empty())
            << where << ": \"" << key << "\" has no " << code << " text";
    }
}

// A missing key gives a stand-out text instead of an exception, so the comparison in the caller
// fails with a readable message.
std::string English(const std::string& key)
{
    const auto& en = Tables().at("en");
    const auto it = en.find(key);
    return it != en.end() ? it->second : "<no English text>";
}

// ----- code points: what counts as a word on a label -----

std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> points;
    // The loop has no step of its own, because each character moves i by its own length in bytes.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the first byte. For C3 A9 the length is 2, the mask 0xFF >> 3
        // is 0x1F and the start value 3; the next byte adds 0x29, which makes 0xE9, the letter é.
        char32_t point = length == 1 ? byte : byte & (0xFF >> (length + 1));
        // The second condition stops at the end of the text when the last character is cut short.
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// Covers Latin with its accented letters, Greek and Cyrillic, kana, Chinese characters and Hangul.
// 0xD7 and 0xF7 are the multiplication and division signs inside the Latin range. Digits and
// punctuation are no letters, so a label such as "5/10" needs no key.
bool IsLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F) ||
           (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF);
}

/// A text that needs a language: one with a letter, other than an amount ("x3").
bool HoldsAWord(const std::string& text)
{
    static const std::regex amount("^x[0-9]+$");
    // The whole text must match, so "x3" is let through while "x3 coins" is still examined for
    // letters.
    if (std::regex_match(text, amount)) {
        return false;
    }
    const std::vector<char32_t> points = CodePoints(text);
    return std::any_of(points.begin(), points.end(), IsLetter);
}

// ----- templates -----

struct TemplateLabel {
    std::string file; // resource path of the template, without ".json"
    std::string path; // object path inside it
    std::string text; // the label's own text
    std::string key;  // its I18nText key, empty without one
    // Kept apart from key, because an I18nText with a blank key also counts as keyed.
    bool keyed = false;
};

// Walks the object tree depth first. An object yields at most one label, while its nonblank
// I18nText and I18nImage keys are collected even when it has no label.
void CollectLabels(const engine::Json& node, const std::string& file, const std::string& path,
                   std::vector<TemplateLabel>& labels, std::vector<std::pair<std::string, std::string>>& keys)
{
    const engine::Json* components = engine::FindMember(node, "components");
    std::optional<TemplateLabel> label;
    if (components != nullptr && components->is_array()) {
        for (const engine::Json& component : *components) {
            const std::string type = component.value("type", "");
            if (type == "Label" || type == "RichLabel" || type == "SceneTextLabel") {
                // If an object had several label components, the last one would be kept.
                label = TemplateLabel{file, path, component.value("text", ""), "", false};
            }
            if (type == "I18nText" || type == "I18nImage") {
                const std::string key = component.value("key", "");
                // A blank key names no text, so it is not looked up in the tables.
                if (!IsBlank(key)) {
                    keys.emplace_back(file + ": " + path, key);
                }
            }
        }
        // A second pass is needed because the I18nText may stand before the label in the list,
        // when there would be no label to mark yet.
        for (const engine::Json& component : *components) {
            if (label && component.value("type", "") == "I18nText") {
                label->keyed = true;
                label->key = component.value("key", "");
            }
        }
    }
    if (label) {
        labels.push_back(*label);
    }
    if (const engine::Json* children = engine::FindMember(node, "children");
        children != nullptr && children->is_array()) {
        for (const engine::Json& child : *children) {
            // Paths grow from the root's name, for example "GameUIPanel" and then
            // "GameUIPanel/btn_shot"; the exemption list below relies on this form.
            CollectLabels(child, file, path + "/" + child.value("name", ""), labels, keys);
        }
    }
}

struct TemplateTexts {
    std::vector<TemplateLabel> labels;
    std::vector<std::pair<std::string, std::string>> keys; // where, key
};

const TemplateTexts& Templates()
{
    // The walk over the resources runs once, and the two template tests share its result.
    static const TemplateTexts texts = [] {
        TemplateTexts result;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(kResources)) {
            fs::path relative = fs::relative(file.path(), kResources);
            // The first part of the relative path is compared, so the whole Configs folder is left
            // out, the language tables included.
            if (file.path().extension() != ".json" || *relative.begin() == "Configs") {
                continue;
            }
            const engine::JsonParseResult parsed = engine::ParseJson(ReadFile(file.path()));
            if (!parsed || !parsed.value.is_object() || engine::FindMember(parsed.value, "name") == nullptr) {
                continue; // not a template (sprite sheets, materials, skeletons)
            }
            // Gives names such as "GameUI/GameUIPanel", with forward slashes on each platform, as
            // the lists of tools and exemptions write them. replace_extension changes relative
            // itself, which is not used afterwards.
            const std::string name = relative.replace_extension().generic_string();
            CollectLabels(parsed.value, name, parsed.value.value("name", ""), result.labels, result.keys);
        }
        return result;
    }();
    return texts;
}

// ----- the code -----

/// The string literal that starts at `at` (just after its opening quote), unescaped.
std::string Literal(const std::string& text, std::size_t at, std::size_t* end = nullptr)
{
    std::string value;
    std::size_t i = at;
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            // Only \n is translated; another escaped character stands for itself, so \" adds a
            // quote to the value and does not end the literal.
            value += text[i] == 'n' ? '\n' : text[i];
        } else {
            value += text[i];
        }
    }
    // Receives the index of the closing quote, or the length of the text when the literal is never
    // closed.
    if (end != nullptr) {
        *end = i;
    }
    return value;
}

// One call found in the sources: the file it is in, its key and, where readable, its fallback
// text.
struct CodeKey {
    std::string where;
    std::string key;
    std::optional<std::string> fallback; // GetValueOr's English, when given as a literal
};

// Searches the text of the sources and does not parse them, so it finds only keys written as a
// literal right after the bracket. Keys put together at run time need a check of their own, as the
// airship phases have.
std::vector<CodeKey> CodeKeys()
{
    std::vector<CodeKey> keys;
    // The opening quote is part of each pattern, so declarations and calls with a variable do not
    // match. "GetValue(" also does not match inside "GetValueOr(", so such a call is listed once.
    const std::vector<std::string> calls = {"GetValue(\"", "GetValueOr(\"", "TextOr(\"", "SetKey(\""};
    // A folder named here must exist, since the directory iterator throws when it cannot open it.
    for (const char* folder : {"foundation", "services", "ads_analytics", "shell", "ant_view", "rewards", "home",
                               "shop", "events", "progression_events", "car_playtest", "car_editor", "debug"}) {
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string extension = file.path().extension().string();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            const std::string text = ReadFile(file.path());
            for (const std::string& call : calls) {
                for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                    std::size_t end = 0;
                    CodeKey found{fs::relative(file.path(), kSource).generic_string(),
                                  Literal(text, at + call.size(), &end), std::nullopt};
                    // For GetValueOr("A", "B"), end is the closing quote of A, next the comma and
                    // quote the opening quote of B. Newlines are skipped as well, so a call
                    // wrapped over two lines is still read.
                    const std::size_t next = text.find_first_not_of(" \n", end + 1);
                    if (call == "GetValueOr(\"" && next != std::string::npos && text[next] == ',') {
                        const std::size_t quote = text.find_first_not_of(" \n", next + 1);
                        // When the second argument is no literal, fallback stays empty and only
                        // the key is checked.
                        if (quote != std::string::npos && text[quote] == '"') {
                            found.fallback = Literal(text, quote + 1);
                        }
                    }
                    keys.push_back(std::move(found));
                }
            }
        }
    }
    return keys;
}

// ----- the tests -----

TEST(LanguageTables, HoldExactlyTheTextsOfTheFeatureSources)
{
    const std::map<std::string, Source> sources = Sources();
    // Gives one clear failure for an empty source folder, where the reverse check below would
    // report each key of the tables.
    ASSERT_FALSE(sources.empty());
    for (const std::string& code : Codes()) {
        SCOPED_TRACE(code);
        const auto& table = Tables().at(code);
        for (const auto& [key, source] : sources) {
            const auto it = table.find(key);
            ASSERT_TRUE(it != table.end())
                << key << " of " << source.file << " is missing: rerun scripts/write-language-tables";
            // A language that the source entry lacks reads as an empty text, so the table must be
            // empty there too.
            EXPECT_EQ(it->second, source.entry.value(code, "")) << key << " of " << source.file;
        }
        // The reverse direction: a key removed from its source must also leave the tables.
        for (const auto& [key, text] : table) {
            EXPECT_TRUE(sources.count(key) == 1) << key << " is in no source under content/language";
        }
    }
}

TEST(LanguageTables, NoTableHoldsTheEnglishWhereATranslationBelongs)
{
    const std::map<std::string, Source> sources = Sources();
    const auto& en = Tables().at("en");
    // Matches {0} as well as a form with a format, such as {0:N2}.
    const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
    // A multiset ignores the order but keeps the number, so a translation may turn "{0} of {1}"
    // round but may not drop one of two {0}.
    auto placeholders = [&placeholder](const std::string& text) {
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
             ++it) {
            found.insert(it->str());
        }
        return found;
    };
    for (const std::string& code : Codes()) {
        if (code == "en") {
            continue;
        }
        SCOPED_TRACE(code);
        for (const auto& [key, english] : en) {
            const auto found = Tables().at(code).find(key);
            if (found == Tables().at(code).end()) {
                // Recorded without ending the test, so that one run reports the other keys as
                // well.
                ADD_FAILURE() << key << " is missing";
                continue;
            }
            const std::string& text = found->second;
            std::set<std::string> same;
            // Collects the languages for which this key is allowed to read like the English.
            if (const auto source = sources.find(key); source != sources.end()) {
                if (const engine::Json* list = engine::FindMember(source->second.entry, "sameAsEn")) {
                    for (const engine::Json& listed : *list) {
                        same.insert(listed.get<std::string>());
                    }
                }
            }
            if (same.count(code) == 0) {
                EXPECT_NE(text, english) << key << " is the English text";
            }
            // Checked for the exempt languages too, since a lost placeholder would drop a value
            // from the shown text.
            EXPECT_EQ(placeholders(text), placeholders(english)) << key << ": \"" << text << "\"";
        }
    }
}

TEST(LanguageTables, EveryKeyATemplateShowsIsInEveryTable)
{
    // With no keys collected the loop below would pass without checking anything.
    ASSERT_FALSE(Templates().keys.empty());
    for (const auto& [where, key] : Templates().keys) {
        ExpectInEveryTable(key, where);
    }
}

TEST(LanguageTables, EveryWordATemplateShowsByItselfGoesThroughAKey)
{
    // Screens of the makers' tools and test scenes, which players never see.
    const std::vector<std::string> tools = {"BlockEdit/", "UIManager/AdDemo/", "UIManager/ScrollLoopDemo/"};
    // Labels a player never reads, with why.
    const std::map<std::string, std::string> exempt = {
        {"GameUI/GameUIPanel: GameUIPanel/btn_shot/Text", "the screenshot button shows in the editor's play-test only"},
        {"GameUI/GameUIPanel: GameUIPanel/Trans_top/step_frame/text_step", "the car play-test's move counter"},
    };
    std::size_t checked = 0;
    for (const TemplateLabel& label : Templates().labels) {
        // rfind from position 0 that returns 0 is a test for the prefix, so a tool's folder
        // excludes the templates below it.
        const bool tool = std::any_of(tools.begin(), tools.end(),
                                      [&label](const std::string& folder) { return label.file.rfind(folder, 0) == 0; });
        // The exemption is looked up by file and path together, so another template's label of the
        // same name is still checked.
        if (tool || exempt.count(label.file + ": " + label.path) != 0 || label.keyed) {
            continue;
        }
        ++checked;
        // An unkeyed "x3" or "12/30" passes, while "Claim" fails because it would stay English.
        EXPECT_FALSE(HoldsAWord(label.text))
            << label.file << ": " << label.path << " shows \"" << label.text << "\" in every language; give it a key";
    }
    // Guards against a walk that finds hardly any labels, which would pass the loop trivially.
    EXPECT_GT(checked, 100u);
}

TEST(LanguageTables, EveryKeyTheCodeShowsIsInEveryTableWithTheCodesEnglish)
{
    const std::vector<CodeKey> keys = CodeKeys();
    // A low number would mean that the scan no longer finds the calls, not that the code has few
    // keys.
    ASSERT_GT(keys.size(), 20u);
    for (const CodeKey& key : keys) {
        if (IsBlank(key.key)) {
            continue; // a label cleared on purpose
        }
        ExpectInEveryTable(key.key, key.where);
        // The fallback in the code and the English table are two copies of one text, and this
        // keeps them from drifting apart.
        if (key.fallback) {
            EXPECT_EQ(English(key.key), *key.fallback) << key.where << ": the fallback of \"" << key.key << "\"";
        }
    }
}

// Covers keys that stand in data or are built at run time, which the scans of templates and
// sources cannot see.
TEST(LanguageTables, EveryKeyTheTablesOfTheGameNameIsInEveryTable)
{
    // The mechanic intros: the table holds the English, the language tables every language.
    for (const auto& [kind, entry] : MechanicIntroTable::Rows()) {
        SCOPED_TRACE(ToString(kind));
        ExpectInEveryTable(MechanicIntroTable::TitleKey(kind), "mechanic intro");
        ExpectInEveryTable(MechanicIntroTable::BodyKey(kind), "mechanic intro");
        EXPECT_EQ(English(MechanicIntroTable::TitleKey(kind)), entry.Title);
        EXPECT_EQ(English(MechanicIntroTable::BodyKey(kind)), entry.Body);
        // ButtonKey is one key for all the intros, so each row's Button must hold the same English
        // text.
        EXPECT_EQ(English(MechanicIntroTable::ButtonKey), entry.Button);
    }
    // The props of the buy-props table.
    const engine::Json props = ReadJson(kResources / "Configs" / "BuyProps.json");
    ASSERT_TRUE(props.is_array());
    for (const engine::Json& prop : props) {
        // A row without an id reads as 0, so the lookups below run with the key for 0.
        const std::int32_t id = prop.value("Prop_Id", 0);
        SCOPED_TRACE(id);
        ExpectInEveryTable(PropTexts::NameKey(id), "Configs/BuyProps");
        ExpectInEveryTable(PropTexts::DescKey(id), "Configs/BuyProps");
        EXPECT_EQ(English(PropTexts::NameKey(id)), prop.value("Prop_Name", ""));
        EXPECT_EQ(English(PropTexts::DescKey(id)), prop.value("Prop_Desc", ""));
    }
    // The guidance tips and the collect task's title and description.
    const engine::Json guidance = ReadJson(kResources / "Configs" / "Guidance.json");
    // The member name must be spelled as in the file, because at() throws when it is absent.
    for (const engine::Json& step : guidance.at("Guiance")) {
        const std::string key = step.value("m_strKey", "");
        ExpectInEveryTable(key, "Configs/Guidance");
        EXPECT_EQ(English(key), step.value("m_strDesc", "")) << key;
    }
    const engine::Json task = ReadJson(kResources / "Configs" / "TaskModel.json");
    ExpectInEveryTable(task.value("Title", ""), "Configs/TaskModel");
    ExpectInEveryTable(task.value("Desc", ""), "Configs/TaskModel");
    // The airship race's title and caption of each phase, made from the phase number.
    for (int phase = 1; phase <= 3; ++phase) {
        // The number is appended to the key: phase 2 asks for AirShipRace_Title_2, whose English
        // must be "Airship Race 2", and for AirShipRace_Stage_2 with "Stage 2".
        ExpectInEveryTable("AirShipRace_Title_" + std::to_string(phase), "airship race phase");
        ExpectInEveryTable("AirShipRace_Stage_" + std::to_string(phase), "airship race phase");
        EXPECT_EQ(English("AirShipRace_Title_" + std::to_string(phase)), "Airship Race " + std::to_string(phase));
        EXPECT_EQ(English("AirShipRace_Stage_" + std::to_string(phase)), "Stage " + std::to_string(phase));
    }
}

// The test above only compares the config with the tables, so both could carry the same wrong
// name; here the three names are fixed in the test itself.
TEST(LanguageTables, TheThreeAntPropsSayWhatTheyDoInEveryLanguage)
{
    // 10011 adds a slot, 10012 picks a box, 10013 vacuums a colour: named for that, not for the old props.
    const std::map<std::int32_t, std::string> names = {{10011, "Add Slot"}, {10012, "Pick Box"}, {10013, "Vacuum"}};
    const engine::Json props = ReadJson(kResources / "Configs" / "BuyProps.json");
    for (const auto& [id, name] : names) {
        const auto prop = std::find_if(props.begin(), props.end(),
                                       [id = id](const engine::Json& p) { return p.value("Prop_Id", 0) == id; });
        // Must be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(prop, props.end()) << id;
        EXPECT_EQ(prop->value("Prop_Name", ""), name);
        EXPECT_EQ(English(PropTexts::NameKey(id)), name);
    }
    EXPECT_EQ(English("GameLoseBnt"), "Continue");
}

} // namespace

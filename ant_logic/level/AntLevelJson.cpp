/*
 * Converts level JSON text into an AntLevelConfig and back. Read parses the text into a tree with
 * FirstKeyWinsBuilder, then RecordReader copies the known fields into the record and stops at the
 * first wrong type; size limits are checked last. Keys the reader never asked for become warnings,
 * and those of the top object are also kept in the record so that Write can put them back.
 * RecordReader holds pointers into the builder's tree, so the tree must outlive it and must not
 * change in between.
 */
#include "ant_logic/level/AntLevelJson.h"

#include "ant_logic/level/AntLevelLimits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Builds the JSON tree keeping the first value of a repeated key (the stock DOM parser keeps the last).
class FirstKeyWinsBuilder : public nlohmann::json_sax<Json> {
public:
    // Complete only when sax_parse has returned true; a parse that stops early leaves a partial
    // tree here.
    Json Root;
    std::string Error;

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(number_integer_t v) override { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
    bool string(string_t& v) override { return Add(Json(std::move(v))); }
    // JSON text has no binary values, so this exists only because the interface demands it.
    bool binary(binary_t&) override { return Add(Json(nullptr)); }

    // The depth is checked before anything is placed, and returning false stops the parse.
    // Containers inside a dropped value are counted too, so the limit holds there as well.
    bool start_object(std::size_t) override { return Nest() && Open(Json::object()); }
    bool start_array(std::size_t) override { return Nest() && Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override
    {
        // Keys inside a dropped container belong to no object on m_Stack, so they must not be
        // looked up there or set m_SkipNext.
        if (m_SkipDepth > 0) {
            return true;
        }
        // In {"a":1,"a":2} the second "a" sets the flag and the 2 is dropped. The lookup has to
        // come before k is moved from.
        m_SkipNext = m_Stack.back()->contains(k);
        m_Key = std::move(k);
        return true;
    }

    // Syntax errors arrive here instead of being thrown; returning false makes sax_parse return
    // false, and Read then takes the message from Error.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        Error = "level JSON does not parse at byte " + std::to_string(position) + ": " + ex.what();
        return false;
    }

private:
    // A file from outside must not nest deep enough to exhaust the stack of whatever walks the tree.
    bool Nest()
    {
        // The outermost container counts as level 1, so exactly MaxDepth nested levels are
        // accepted.
        if (++m_Depth <= AntLevelJson::MaxDepth) {
            return true;
        }
        Error = "level JSON is nested deeper than " + std::to_string(AntLevelJson::MaxDepth) + " levels";
        return false;
    }

    // Places a finished value; returns where it now lives, or null when it is dropped.
    Json* Place(Json value)
    {
        if (m_Stack.empty()) {
            Root = std::move(value);
            return &Root;
        }
        Json& top = *m_Stack.back();
        if (top.is_array()) {
            // Growing the array may move its earlier entries, but those are closed and off m_Stack
            // by now, so no kept pointer breaks. The same goes for the members of an object below,
            // which ordered_json also stores in a vector.
            top.push_back(std::move(value));
            return &top.back();
        }
        top[m_Key] = std::move(value);
        return &top[m_Key];
    }

    bool Add(Json value)
    {
        if (m_SkipDepth > 0) {
            return true;
        }
        // Reading the flag also clears it, so it covers one value only: in {"a":1,"a":2,"b":3} the
        // 2 is dropped and the 3 is kept.
        if (std::exchange(m_SkipNext, false)) {
            return true;
        }
        Place(std::move(value));
        return true;
    }

    bool Open(Json empty)
    {
        // A dropped container is counted instead of pushed, and so is each container within it.
        // For a repeated "a":{"x":[1]} the count goes to 1 at the brace and 2 at the bracket, then
        // back to 0 at the closing brace, where building resumes.
        if (m_SkipDepth > 0 || std::exchange(m_SkipNext, false)) {
            ++m_SkipDepth;
            return true;
        }
        m_Stack.push_back(Place(std::move(empty)));
        return true;
    }

    bool Close()
    {
        --m_Depth;
        // Mirrors Open: a container that was counted is uncounted, and one that was pushed is
        // popped.
        if (m_SkipDepth > 0) {
            --m_SkipDepth;
        } else {
            m_Stack.pop_back();
        }
        return true;
    }

    // The containers still open, outermost first, as pointers into Root.
    std::vector<Json*> m_Stack;
    // The key whose value comes next. A nested object overwrites it, but by then Place has already
    // used it.
    std::string m_Key;
    bool m_SkipNext = false;
    int m_SkipDepth = 0;
    int m_Depth = 0;
};

// Reads the tree into the record, stopping at the first value of the wrong type. It notes every key it
// asks each object for, so that the keys it never asked for can be named afterwards.
class RecordReader {
public:
    std::string Error;

    // A missing key is no error: out keeps the record's default, such as -1 for ConnectCol. A null
    // is not missing and fails as a non-integer.
    bool Int(const Json& obj, const char* key, std::int32_t& out, const std::string& path)
    {
        const Json* v = Find(obj, key);
        if (v == nullptr) {
            return true;
        }
        std::int64_t value = 0;
        // The unsigned case must be asked first, since is_number_integer is also true for unsigned
        // values. Read as signed, 18446744073709551615 would turn into -1 and be accepted.
        if (v->is_number_unsigned()) {
            if (v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return Fail(path + key, "does not fit in a 32-bit integer");
            }
            value = static_cast<std::int64_t>(v->get<std::uint64_t>());
        } else if (v->is_number_integer()) {
            value = v->get<std::int64_t>();
        } else {
            // Numbers written as 5.0 or 1e3 are parsed as floating point and end here, and so do
            // integers too long for 64 bits.
            return Fail(path + key, "is not an integer");
        }
        // Only the lower bound is left to check: the parser stores a number as signed only when it
        // has a minus sign, and the unsigned branch has checked the upper bound.
        if (value < std::numeric_limits<std::int32_t>::min()) {
            return Fail(path + key, "does not fit in a 32-bit integer");
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }

    bool Bool(const Json& obj, const char* key, bool& out, const std::string& path)
    {
        const Json* v = Find(obj, key);
        if (v == nullptr) {
            return true;
        }
        // The numbers 0 and 1 are refused, and so is null.
        if (!v->is_boolean()) {
            return Fail(path + key, "is not true or false");
        }
        out = v->get<bool>();
        return true;
    }

    bool Text(const Json& obj, const char* key, std::optional<std::string>& out, const std::string& path)
    {
        const Json* v = Find(obj, key);
        // Unlike in Int and Bool, null counts as absent here.
        if (v == nullptr || v->is_null()) {
            return true;
        }
        if (!v->is_string()) {
            return Fail(path + key, "is not a text");
        }
        out = v->get<std::string>();
        return true;
    }

    // A list of records: null for the whole list means absent, null entries are kept.
    template <class T, class F>
    bool List(const Json& obj, const char* key, RecordList<T>& out, const std::string& path, F readOne)
    {
        return Walk(obj, key, path, out, [&](const Json& entry, const std::string& where) {
            if (entry.is_null()) {
                // Keeping a place for the null leaves the later entries at the same index as in
                // the file. Walk has already created the list, so out can be dereferenced.
                out->emplace_back(std::nullopt);
                return true;
            }
            if (!entry.is_object()) {
                return Fail(where, "is not an object");
            }
            // Registered so that UnknownKeys later looks through this entry as well.
            Visit(entry, where);
            T record;
            // The dot continues the path, so an error inside an entry reads like "pixels[3].color
            // is not an integer".
            if (!readOne(entry, record, where + ".")) {
                return false;
            }
            out->emplace_back(std::move(record));
            return true;
        });
    }

    bool Cells(const Json& obj, const char* key, PixelRefList& out, const std::string& path)
    {
        return Walk(obj, key, path, out, [&](const Json& entry, const std::string& where) {
            if (!entry.is_object()) {
                // A null entry fails here too, unlike in List, because a PixelRefList has no way
                // to hold one.
                return Fail(where, "is not a cell reference {r, c}");
            }
            Visit(entry, where);
            PixelRef cell;
            if (!Int(entry, "r", cell.r, where + ".") || !Int(entry, "c", cell.c, where + ".")) {
                return false;
            }
            out->push_back(cell);
            return true;
        });
    }

    // Remembers an object whose keys are checked once the whole record is read.
    void Visit(const Json& obj, std::string where) { m_Objects.emplace_back(&obj, std::move(where)); }

    // The keys no reading asked for, one remark each; the top object's go into unknown.
    std::vector<std::string> UnknownKeys(std::vector<std::pair<std::string, std::string>>& unknown) const
    {
        // Call this only after Level has succeeded: a key counts as unknown when no read has asked
        // for it yet. Remarks follow the order in which objects were visited, and file order
        // within each object.
        std::vector<std::string> remarks;
        for (const auto& [obj, where] : m_Objects) {
            // An object that was never asked for a key has no entry, and then all its keys are
            // unknown.
            const auto asked = m_Asked.find(obj);
            for (const auto& item : obj->items()) {
                if (asked != m_Asked.end() && asked->second.contains(item.key())) {
                    continue;
                }
                std::string remark =
                    (where.empty() ? std::string() : where + ": ") + "unknown key \"" + item.key() + "\"";
                if (asked != m_Asked.end()) {
                    for (const std::string& known : asked->second) {
                        // A key that differs only in case gets a hint: "ishidden" in a pixel
                        // suggests "IsHidden".
                        if (SameIgnoringCase(known, item.key())) {
                            remark += " (did you mean \"" + known + "\"?)";
                            break;
                        }
                    }
                }
                remarks.push_back(std::move(remark));
                // A key that is not UTF-8 could not be written back as it stands.
                if (where.empty() && IsUtf8(item.key())) {
                    // Only the top object's keys are kept; an unknown key in a nested object gets
                    // its remark but is lost when the level is written. Invalid UTF-8 inside the
                    // value is replaced, where the default handler would throw.
                    unknown.emplace_back(item.key(), item.value().dump(-1, ' ', false, Json::error_handler_t::replace));
                }
            }
        }
        return remarks;
    }

    // Shared by the picture's pixels and the hiddenPixels of big blocks and keys, so all of them
    // accept the same fields.
    bool Pixel(const Json& j, PixelEntry& p, const std::string& at)
    {
        return Int(j, "r", p.r, at) && Int(j, "c", p.c, at) && Int(j, "color", p.color, at) &&
               Bool(j, "IsHidden", p.IsHidden, at);
    }

    bool Level(const Json& j, AntLevelConfig& l)
    {
        const std::string at;
        auto pixel = [this](const Json& e, PixelEntry& p, const std::string& w) { return Pixel(e, p, w); };
        // One chain of && in which the first failure ends the reading, with Error set and l partly
        // filled. Asking for a key is also what makes it known, so a new record field needs a read
        // here and a line in Write; without the read, its key is reported as unknown.
        return Int(j, "levelId", l.levelId, at) && Int(j, "pixelRows", l.pixelRows, at) &&
               Int(j, "pixelCols", l.pixelCols, at) && List(j, "pixels", l.pixels, at, pixel) &&
               List(j, "palette", l.palette, at,
                    [this](const Json& e, PaletteEntry& p, const std::string& w) {
                        return Int(e, "id", p.id, w) && Int(e, "r", p.r, w) && Int(e, "g", p.g, w) &&
                               Int(e, "b", p.b, w);
                    }) &&
               Int(j, "boxColumns", l.boxColumns, at) &&
               List(j, "boxes", l.boxes, at,
                    [this](const Json& e, AntBoxConfig& b, const std::string& w) {
                        return Int(e, "col", b.col, w) && Int(e, "antCount", b.antCount, w) &&
                               Int(e, "color", b.color, w) && Bool(e, "IsQuestionMark", b.IsQuestionMark, w) &&
                               Int(e, "ConnectCol", b.ConnectCol, w) && Int(e, "ConnectIdx", b.ConnectIdx, w) &&
                               Int(e, "specialStatus", b.specialStatus, w) && Int(e, "frozenCount", b.frozenCount, w) &&
                               Bool(e, "initSwitch", b.initSwitch, w) && Int(e, "swapTargetX", b.swapTargetX, w) &&
                               Int(e, "swapTargetY", b.swapTargetY, w);
                    }) &&
               List(j, "iceBlocks", l.iceBlocks, at,
                    [this](const Json& e, IceBlockConfig& b, const std::string& w) {
                        return Int(e, "id", b.id, w) && Int(e, "hp", b.hp, w) &&
                               Cells(e, "coveredPixels", b.coveredPixels, w);
                    }) &&
               List(j, "woodenBlocks", l.woodenBlocks, at,
                    [this](const Json& e, WoodenBlockConfig& b, const std::string& w) {
                        return Int(e, "id", b.id, w) && Int(e, "hp", b.hp, w) &&
                               Cells(e, "coveredPixels", b.coveredPixels, w);
                    }) &&
               List(j, "locks", l.locks, at,
                    [this](const Json& e, LockConfig& k, const std::string& w) {
                        return Int(e, "col", k.col, w) && Int(e, "position", k.position, w) &&
                               Int(e, "color", k.color, w) && Int(e, "keyCount", k.keyCount, w);
                    }) &&
               List(j, "hammers", l.hammers, at,
                    [this](const Json& e, HammerConfig& h, const std::string& w) {
                        return Int(e, "col", h.col, w) && Int(e, "position", h.position, w);
                    }) &&
               List(j, "clamps", l.clamps, at,
                    [this](const Json& e, ClampConfig& c, const std::string& w) {
                        return Int(e, "col", c.col, w) && Int(e, "position", c.position, w);
                    }) &&
               List(j, "bigBlocks", l.bigBlocks, at,
                    [this, pixel](const Json& e, BigBlockConfig& b, const std::string& w) {
                        return Int(e, "id", b.id, w) && Int(e, "hp", b.hp, w) && Int(e, "color", b.color, w) &&
                               Cells(e, "cells", b.cells, w) && List(e, "hiddenPixels", b.hiddenPixels, w, pixel);
                    }) &&
               List(j, "pipes", l.pipes, at,
                    [this](const Json& e, PipeConfig& p, const std::string& w) {
                        return Int(e, "col", p.col, w) && Int(e, "startPosition", p.startPosition, w) &&
                               Int(e, "boxCount", p.boxCount, w);
                    }) &&
               List(j, "keys", l.keys, at,
                    [this, pixel](const Json& e, KeyClusterConfig& k, const std::string& w) {
                        return Int(e, "color", k.color, w) && Int(e, "id", k.id, w) && Cells(e, "cells", k.cells, w) &&
                               List(e, "hiddenPixels", k.hiddenPixels, w, pixel);
                    }) &&
               List(j, "caves", l.caves, at,
                    [this](const Json& e, CaveConfig& c, const std::string& w) {
                        return Int(e, "id", c.id, w) && Cells(e, "cells", c.cells, w) &&
                               List(e, "items", c.items, w,
                                    [this](const Json& ie, CaveItemConfig& item, const std::string& iw) {
                                        return Int(ie, "color", item.color, iw) && Int(ie, "amount", item.amount, iw);
                                    });
                    }) &&
               Text(j, "unsupportedMechanics", l.unsupportedMechanics, at);
    }

private:
    // Returns false in every case, so a reader can record the problem and stop in one return
    // statement.
    bool Fail(const std::string& where, const char* what)
    {
        Error = "level JSON: " + where + " " + what;
        return false;
    }

    const Json* Find(const Json& obj, const char* key)
    {
        // Noted even when the key is absent. That is what lets a misspelt "antcount" be matched
        // with "antCount", which the object does not have.
        m_Asked[&obj].insert(key);
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // Walks the list under key into out: absent or null leaves out absent, anything else but a list
    // fails; readEntry appends what an entry holds and returns false to stop.
    template <class Entries, class ReadEntry>
    bool Walk(const Json& obj, const char* key, const std::string& path, std::optional<Entries>& out,
              ReadEntry readEntry)
    {
        const Json* list = Find(obj, key);
        if (list == nullptr || list->is_null()) {
            // Returning before the emplace below keeps the difference between lists: a missing or
            // null one stays std::nullopt, while [] becomes a present list with no entries.
            return true;
        }
        if (!list->is_array()) {
            return Fail(path + key, "is not a list");
        }
        out.emplace();
        out->reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The index goes into the path, nested lists included, as in "caves[0].items[2]".
            if (!readEntry((*list)[i], path + key + "[" + std::to_string(i) + "]")) {
                return false;
            }
        }
        return true;
    }

    static bool IsUtf8(const std::string& text)
    {
        try {
            (void)Json(text).dump();
            // The dump serves only as a test: with its default error handler it throws type_error
            // for text that is not valid UTF-8.
            return true;
        } catch (const Json::type_error&) {
            return false;
        }
    }

    static bool SameIgnoringCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // std::tolower is undefined for negative values, which a plain char can hold
                   // for non-ASCII bytes, hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    // The keys asked of each object, identified by its address in the tree, so the tree must not
    // be changed or moved while the reader is in use.
    std::map<const Json*, std::set<std::string>> m_Asked;
    // Visited objects with their paths; the empty path marks the top object.
    std::vector<std::pair<const Json*, std::string>> m_Objects;
};

Json CellsJson(const std::vector<PixelRef>& cells)
{
    Json out = Json::array();
    for (const PixelRef& cell : cells) {
        // The library makes an object of a brace list whose items are all pairs that start with a
        // string, so this gives {"r":..,"c":..} and not nested arrays.
        out.push_back(Json{{"r", cell.r}, {"c", cell.c}});
    }
    return out;
}

Json PixelJson(const PixelEntry& p)
{
    return Json{{"r", p.r}, {"c", p.c}, {"color", p.color}, {"IsHidden", p.IsHidden}};
}

template <class T, class F>
void PutList(Json& obj, const char* key, const RecordList<T>& list, F toJson)
{
    // An absent list writes no key at all and a present empty one writes [], so Read gets back the
    // same distinction.
    if (!list) {
        return;
    }
    Json out = Json::array();
    for (const std::optional<T>& entry : *list) {
        // Null entries are written as null, which keeps the positions of the others.
        out.push_back(entry ? toJson(*entry) : Json(nullptr));
    }
    obj[key] = std::move(out);
}

void PutCells(Json& obj, const char* key, const PixelRefList& cells)
{
    // As in PutList, absent cells leave the key out.
    if (cells) {
        obj[key] = CellsJson(*cells);
    }
}

} // namespace

namespace AntLevelJson {

// Level is filled only at the very end, so each early return carries an Error and no partly read
// record.
AntLevelReadResult Read(std::string_view text)
{
    AntLevelReadResult result;
    // The parser takes a NUL byte for the end of the text and would ignore whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        result.Error = "level JSON holds a NUL byte at byte " + std::to_string(nul) + ", which JSON text never does";
        return result;
    }
    FirstKeyWinsBuilder builder;
    bool parsed = false;
    try {
        // Syntax and depth errors come back as false with builder.Error set; the catch turns a
        // standard exception that is still thrown into an ordinary error result.
        parsed = Json::sax_parse(text, &builder);
    } catch (const std::exception& ex) {
        result.Error = std::string("level JSON does not parse: ") + ex.what();
        return result;
    }
    if (!parsed) {
        result.Error = builder.Error.empty() ? "level JSON does not parse" : builder.Error;
        return result;
    }
    // Text such as [] or 5 is valid JSON and gets this far, but the reader needs an object to look
    // keys up in.
    if (!builder.Root.is_object()) {
        result.Error = "level JSON: the text is not a JSON object";
        return result;
    }
    AntLevelConfig level;
    RecordReader reader;
    // The top object is registered by hand because List and Cells register only the entries they
    // walk.
    reader.Visit(builder.Root, "");
    if (!reader.Level(builder.Root, level)) {
        result.Error = reader.Error;
        return result;
    }
    if (auto tooLarge = AntLevelLimits::PictureTooLarge(level.pixelRows, level.pixelCols)) {
        result.Error = std::move(*tooLarge);
        return result;
    }
    if (auto tooWide = AntLevelLimits::TooManyColumns(level.boxColumns)) {
        result.Error = std::move(*tooWide);
        return result;
    }
    // Must run before the record is moved away on the next line, since it fills level.UnknownKeys,
    // and while builder still holds the tree.
    result.Warnings = reader.UnknownKeys(level.UnknownKeys);
    result.Level = std::move(level);
    return result;
}

std::string Write(const AntLevelConfig& l)
{
    // An ordered_json object keeps insertion order, so the order of the statements below is the
    // key order of the written text.
    Json j = Json::object();
    j["levelId"] = l.levelId;
    j["pixelRows"] = l.pixelRows;
    j["pixelCols"] = l.pixelCols;
    PutList(j, "pixels", l.pixels, PixelJson);
    PutList(j, "palette", l.palette,
            [](const PaletteEntry& p) { return Json{{"id", p.id}, {"r", p.r}, {"g", p.g}, {"b", p.b}}; });
    j["boxColumns"] = l.boxColumns;
    PutList(j, "boxes", l.boxes, [](const AntBoxConfig& b) {
        return Json{{"col", b.col},
                    {"antCount", b.antCount},
                    {"color", b.color},
                    {"IsQuestionMark", b.IsQuestionMark},
                    {"ConnectCol", b.ConnectCol},
                    {"ConnectIdx", b.ConnectIdx},
                    {"specialStatus", b.specialStatus},
                    {"frozenCount", b.frozenCount},
                    {"initSwitch", b.initSwitch},
                    {"swapTargetX", b.swapTargetX},
                    {"swapTargetY", b.swapTargetY}};
    });
    // Ice and wooden covers have the same three fields, so one generic lambda writes both.
    auto cover = [](const auto& b) {
        Json o{{"id", b.id}, {"hp", b.hp}};
        PutCells(o, "coveredPixels", b.coveredPixels);
        return o;
    };
    PutList(j, "iceBlocks", l.iceBlocks, cover);
    PutList(j, "woodenBlocks", l.woodenBlocks, cover);
    PutList(j, "locks", l.locks, [](const LockConfig& k) {
        return Json{{"col", k.col}, {"position", k.position}, {"color", k.color}, {"keyCount", k.keyCount}};
    });
    PutList(j, "hammers", l.hammers,
            [](const HammerConfig& h) { return Json{{"col", h.col}, {"position", h.position}}; });
    PutList(j, "clamps", l.clamps, [](const ClampConfig& c) { return Json{{"col", c.col}, {"position", c.position}}; });
    PutList(j, "bigBlocks", l.bigBlocks, [](const BigBlockConfig& b) {
        Json o{{"id", b.id}, {"hp", b.hp}, {"color", b.color}};
        PutCells(o, "cells", b.cells);
        PutList(o, "hiddenPixels", b.hiddenPixels, PixelJson);
        return o;
    });
    PutList(j, "pipes", l.pipes, [](const PipeConfig& p) {
        return Json{{"col", p.col}, {"startPosition", p.startPosition}, {"boxCount", p.boxCount}};
    });
    PutList(j, "keys", l.keys, [](const KeyClusterConfig& k) {
        Json o{{"color", k.color}, {"id", k.id}};
        PutCells(o, "cells", k.cells);
        PutList(o, "hiddenPixels", k.hiddenPixels, PixelJson);
        return o;
    });
    PutList(j, "caves", l.caves, [](const CaveConfig& c) {
        Json o{{"id", c.id}};
        PutCells(o, "cells", c.cells);
        PutList(o, "items", c.items,
                [](const CaveItemConfig& i) { return Json{{"color", i.color}, {"amount", i.amount}}; });
        return o;
    });
    if (l.unsupportedMechanics) {
        j["unsupportedMechanics"] = *l.unsupportedMechanics;
    }
    for (const auto& [key, text] : l.UnknownKeys) {
        // With exceptions turned off, text that does not parse gives a discarded value, which the
        // test below skips.
        Json value = Json::parse(text, nullptr, false);
        // A kept key never replaces one already written: an entry named "levelId" is ignored, and
        // of two entries with the same name the first stays.
        if (!j.contains(key) && !value.is_discarded()) {
            j[key] = std::move(value);
        }
    }
    // Compact output on one line; invalid UTF-8 in a text field is replaced instead of making the
    // whole write throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace AntLevelJson

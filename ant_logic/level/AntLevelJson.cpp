#include "ant_logic/level/AntLevelJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Builds the JSON tree keeping the first value of a repeated key (the stock DOM parser keeps the last).
class FirstKeyWinsBuilder : public nlohmann::json_sax<Json> {
public:
    Json Root;
    std::string Error;

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(number_integer_t v) override { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
    bool string(string_t& v) override { return Add(Json(std::move(v))); }
    bool binary(binary_t&) override { return Add(Json(nullptr)); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override
    {
        if (m_SkipDepth > 0)
            return true;
        m_SkipNext = m_Stack.back()->contains(k);
        m_Key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        Error = "level JSON does not parse at byte " + std::to_string(position) + ": " + ex.what();
        return false;
    }

private:
    // Places a finished value; returns where it now lives, or null when it is dropped.
    Json* Place(Json value)
    {
        if (m_Stack.empty()) {
            Root = std::move(value);
            return &Root;
        }
        Json& top = *m_Stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        top[m_Key] = std::move(value);
        return &top[m_Key];
    }

    bool Add(Json value)
    {
        if (m_SkipDepth > 0)
            return true;
        if (std::exchange(m_SkipNext, false))
            return true;
        Place(std::move(value));
        return true;
    }

    bool Open(Json empty)
    {
        if (m_SkipDepth > 0 || std::exchange(m_SkipNext, false)) {
            ++m_SkipDepth;
            return true;
        }
        m_Stack.push_back(Place(std::move(empty)));
        return true;
    }

    bool Close()
    {
        if (m_SkipDepth > 0)
            --m_SkipDepth;
        else
            m_Stack.pop_back();
        return true;
    }

    std::vector<Json*> m_Stack;
    std::string m_Key;
    bool m_SkipNext = false;
    int m_SkipDepth = 0;
};

// Reads the tree into the record, stopping at the first value of the wrong type.
class RecordReader {
public:
    std::string Error;

    bool Int(const Json& obj, const char* key, std::int32_t& out, const std::string& path)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        const Json& v = *it;
        std::int64_t value = 0;
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return Fail(path + key, "does not fit in a 32-bit integer");
            value = static_cast<std::int64_t>(v.get<std::uint64_t>());
        } else if (v.is_number_integer()) {
            value = v.get<std::int64_t>();
        } else {
            return Fail(path + key, "is not an integer");
        }
        if (value < std::numeric_limits<std::int32_t>::min())
            return Fail(path + key, "does not fit in a 32-bit integer");
        out = static_cast<std::int32_t>(value);
        return true;
    }

    bool Bool(const Json& obj, const char* key, bool& out, const std::string& path)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        if (!it->is_boolean())
            return Fail(path + key, "is not true or false");
        out = it->get<bool>();
        return true;
    }

    bool Text(const Json& obj, const char* key, std::optional<std::string>& out, const std::string& path)
    {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null())
            return true;
        if (!it->is_string())
            return Fail(path + key, "is not a text");
        out = it->get<std::string>();
        return true;
    }

    // A list of records: null for the whole list means absent, null entries are kept.
    template <class T, class F>
    bool List(const Json& obj, const char* key, RecordList<T>& out, const std::string& path, F readOne)
    {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null())
            return true;
        if (!it->is_array())
            return Fail(path + key, "is not a list");
        out.emplace();
        out->reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            const std::string where = path + key + "[" + std::to_string(i) + "]";
            if (entry.is_null()) {
                out->emplace_back(std::nullopt);
                continue;
            }
            if (!entry.is_object())
                return Fail(where, "is not an object");
            T record;
            if (!readOne(entry, record, where + "."))
                return false;
            out->emplace_back(std::move(record));
        }
        return true;
    }

    bool Cells(const Json& obj, const char* key, PixelRefList& out, const std::string& path)
    {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null())
            return true;
        if (!it->is_array())
            return Fail(path + key, "is not a list");
        out.emplace();
        out->reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            const std::string where = path + key + "[" + std::to_string(i) + "]";
            if (!entry.is_object())
                return Fail(where, "is not a cell reference {r, c}");
            PixelRef cell;
            if (!Int(entry, "r", cell.r, where + ".") || !Int(entry, "c", cell.c, where + "."))
                return false;
            out->push_back(cell);
        }
        return true;
    }

    bool Pixel(const Json& j, PixelEntry& p, const std::string& at)
    {
        return Int(j, "r", p.r, at) && Int(j, "c", p.c, at) && Int(j, "color", p.color, at) &&
               Bool(j, "IsHidden", p.IsHidden, at);
    }

    bool Level(const Json& j, AntLevelConfig& l)
    {
        const std::string at;
        auto pixel = [this](const Json& e, PixelEntry& p, const std::string& w) { return Pixel(e, p, w); };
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
                               Int(e, "specialStatus", b.specialStatus, w) &&
                               Int(e, "frozenCount", b.frozenCount, w) && Bool(e, "initSwitch", b.initSwitch, w) &&
                               Int(e, "swapTargetX", b.swapTargetX, w) && Int(e, "swapTargetY", b.swapTargetY, w);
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
    bool Fail(const std::string& where, const char* what)
    {
        Error = "level JSON: " + where + " " + what;
        return false;
    }
};

Json CellsJson(const std::vector<PixelRef>& cells)
{
    Json out = Json::array();
    for (const PixelRef& cell : cells)
        out.push_back(Json{{"r", cell.r}, {"c", cell.c}});
    return out;
}

Json PixelJson(const PixelEntry& p)
{
    return Json{{"r", p.r}, {"c", p.c}, {"color", p.color}, {"IsHidden", p.IsHidden}};
}

template <class T, class F>
void PutList(Json& obj, const char* key, const RecordList<T>& list, F toJson)
{
    if (!list)
        return;
    Json out = Json::array();
    for (const std::optional<T>& entry : *list)
        out.push_back(entry ? toJson(*entry) : Json(nullptr));
    obj[key] = std::move(out);
}

void PutCells(Json& obj, const char* key, const PixelRefList& cells)
{
    if (cells)
        obj[key] = CellsJson(*cells);
}

} // namespace

namespace AntLevelJson {

AntLevelReadResult Read(std::string_view text)
{
    AntLevelReadResult result;
    FirstKeyWinsBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text, &builder);
    } catch (const std::exception& ex) {
        result.Error = std::string("level JSON does not parse: ") + ex.what();
        return result;
    }
    if (!parsed) {
        result.Error = builder.Error.empty() ? "level JSON does not parse" : builder.Error;
        return result;
    }
    if (!builder.Root.is_object()) {
        result.Error = "level JSON: the text is not a JSON object";
        return result;
    }
    AntLevelConfig level;
    RecordReader reader;
    if (!reader.Level(builder.Root, level)) {
        result.Error = reader.Error;
        return result;
    }
    result.Level = std::move(level);
    return result;
}

std::string Write(const AntLevelConfig& l)
{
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
    PutList(j, "clamps", l.clamps,
            [](const ClampConfig& c) { return Json{{"col", c.col}, {"position", c.position}}; });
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
    if (l.unsupportedMechanics)
        j["unsupportedMechanics"] = *l.unsupportedMechanics;
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace AntLevelJson

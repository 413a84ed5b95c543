#pragma once
// The list texts of the reporting layer: a list is kept and sent as its bare JSON array, read back
// through a {"list": ...} wrapper.

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace CinderwellNetwork::JsonHelper {

/// The bare JSON array text of the records.
template <class T>
std::string listToJson(const std::vector<T>& list)
{
    engine::Json wrapper = engine::Json::object();
    wrapper["list"] = engine::ToJson(list);
    const std::string text = engine::DumpJson(wrapper);
    const std::size_t first = text.find(':');
    const std::size_t last = text.rfind('}');
    return text.substr(first + 1, last - first - 1);
}

/// The records of an array text; false (and out unchanged) when it is not an array of such records.
template <class T>
bool jsonToList(const std::string& text, std::vector<T>& out, std::string* error = nullptr)
{
    const engine::JsonParseResult parsed = engine::ParseJson("{ \"list\": " + text + "}");
    if (!parsed.Ok()) {
        if (error != nullptr) {
            *error = parsed.error;
        }
        return false;
    }
    const engine::Json* list = engine::FindMember(parsed.value, "list");
    if (list == nullptr || !list->is_array()) {
        if (error != nullptr) {
            *error = "not a JSON array";
        }
        return false;
    }
    return engine::FromJson(*list, out, error);
}

} // namespace CinderwellNetwork::JsonHelper

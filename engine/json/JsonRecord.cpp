/*
 * Holds the non-template parts of record reading, with the float, bool and text conversions that
 * the templates call.
 */
#include "engine/json/JsonRecord.h"

#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace engine {

// Keeps a reference, so the object must outlive the reader.
JsonReader::JsonReader(const Json& object) : m_Object(object)
{
    if (!object.is_object()) {
        m_Error = "expected an object";
    }
}

void JsonReader::Fail(std::string message)
{
    if (m_Error.empty()) {
        m_Error = std::move(message);
    }
}

Json FloatToJson(float value)
{
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
        return Json(nullptr);
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    // Reading the shortest text back as a double gives 0.1 for 0.1f, where a plain cast would give
    // 0.10000000149011612.
    std::from_chars(buffer, result.ptr, widened);
    return Json(widened);
}

bool JsonTraits<bool>::Read(const Json& j, bool& out, std::string& error)
{
    if (!j.is_boolean()) {
        error = "expected true or false";
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool JsonTraits<std::string>::Read(const Json& j, std::string& out, std::string& error)
{
    if (!j.is_string()) {
        error = "expected a text";
        return false;
    }
    out = j.get<std::string>();
    return true;
}

} // namespace engine

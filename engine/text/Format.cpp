/*
 * Expands a composite format in one left-to-right scan that copies literal text and puts an
 * argument's text in place of each usable item. FormatComposite cuts an item into index, alignment
 * and format string, gets the text from FormatArg::ToString and pads it. FormatArg::ToString
 * chooses the number, date or plain form by the type its variant holds. Bad items and stray braces
 * are reported through Warn and their source text is kept, so the caller still gets a string.
 */
#include "engine/text/Format.h"

#include "engine/log/Log.h"

#include <charconv>

namespace engine {

std::string FormatArg::ToString(std::string_view format) const
{
    // std::visit needs a match for each alternative of m_Value, so a type added to the variant
    // needs an overload here. The bool and string overloads ignore the format; the integer ones
    // pass on the bit count of the original type, which hex output needs for negative values.
    struct Visitor {
        std::string_view format;
        std::string operator()(bool value) const { return engine::ToString(value); }
        std::string operator()(const Signed& value) const { return FormatInteger(value.value, format, value.bits); }
        std::string operator()(const Unsigned& value) const { return FormatUnsigned(value.value, format, value.bits); }
        std::string operator()(float value) const { return FormatFloat(value, format); }
        std::string operator()(double value) const { return FormatDouble(value, format); }
        std::string operator()(const std::string& value) const { return value; }
        std::string operator()(const DateTime& value) const
        {
            return format.empty() ? value.ToString() : value.ToString(format);
        }
    };
    return std::visit(Visitor{format}, m_Value);
}

namespace {

void Warn(std::string_view format, std::string_view problem)
{
    Log::Warning(std::string("Format: ") + std::string(problem) + " in \"" + std::string(format) + "\"");
}

} // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Warn(format, "unmatched '}'");
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before the search for '}', otherwise "{{0}}" would be taken for an item instead
        // of giving "{0}".
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the item, so a format string cannot hold one. In "{0:D2}}}" the item
        // is 0:D2 and the two braces left over give one literal brace.
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            Warn(format, "unclosed '{'");
            out.append(format.substr(i));
            break;
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        // The colon is found first because a comma after it belongs to the format string:
        // "{0,8:#,##0}" splits into "0,8" and "#,##0". Without a separator find gives npos, and
        // substr(0, npos) takes the whole text.
        const std::size_t colon = item.find(':');
        const std::string_view head = item.substr(0, colon);
        const std::string_view spec = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        const std::size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        std::string_view alignText = comma == std::string_view::npos ? std::string_view{} : head.substr(comma + 1);
        auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ') {
                s.remove_prefix(1);
            }
            while (!s.empty() && s.back() == ' ') {
                s.remove_suffix(1);
            }
            return s;
        };
        // std::from_chars does not skip spaces, so "{ 0 , 5 }" parses only once they are gone. The
        // format string is passed on untrimmed.
        indexText = trim(indexText);
        alignText = trim(alignText);
        std::size_t index = 0;
        const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        int alignment = 0;
        // The parse must use up the whole text, or "0x" would pass as index 0. The index is
        // unsigned and from_chars then accepts no minus, so "{-1}" is malformed, not out of range.
        bool ok = !indexText.empty() && parsed.ec == std::errc{} && parsed.ptr == indexText.data() + indexText.size();
        if (ok && !alignText.empty()) {
            const auto a = std::from_chars(alignText.data(), alignText.data() + alignText.size(), alignment);
            ok = a.ec == std::errc{} && a.ptr == alignText.data() + alignText.size();
        }
        if (!ok) {
            Warn(format, "malformed item");
            out.append(format.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        if (index >= args.size()) {
            Warn(format, "argument index " + std::to_string(index) + " out of range");
            out.append(format.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        std::string text = args[index].ToString(spec);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        // Alignment only pads and never cuts. "42" gets three spaces before it for 5 and three
        // after it for -5.
        if (text.size() < width) {
            const std::string pad(width - text.size(), ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
        i = close + 1;
    }
    return out;
}

} // namespace engine

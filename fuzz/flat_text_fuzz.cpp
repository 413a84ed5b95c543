// Feeds arbitrary text to the flat-text, parameter-group, number, vector, colour, time-stamp and reward
// readers: each must return or raise FlatTextError, and whatever a map reader accepts must read back the
// same after writing.
#include "foundation/tools/GameDateTools.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/StringTools.h"
#include "foundation/tools/StringUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Reads a map, writes it with the same separators and reads that text again. The maps are
// compared, not the texts, so input spelled differently from the writer's output still passes. A
// FlatTextError counts as a proper refusal; std::abort is no exception, so the catch cannot hide a
// mismatch.
template <class K, class V>
void CheckMap(std::string_view text, char keyValue, char entry)
{
    try {
        const auto map = StringTools::getMapFromString<K, V>(text, keyValue, entry);
        const std::string written = StringTools::getStringFromMap(map, std::string(1, keyValue), std::string(1, entry));
        if (StringTools::getMapFromString<K, V>(written, keyValue, entry) != map) {
            std::abort();
        }
    } catch (const FlatTextError&) {}
}

// No try block here: an exception from a list reader escapes to libFuzzer and is reported as a
// crash.
template <class T>
void CheckList(std::string_view text, char separator)
{
    const auto list = StringTools::getListFromString<T>(text, separator);
    const std::string written = StringTools::getStringFromList(list, std::string(1, separator));
    // Only integer lists are compared after the second reading; for strings the reader and writer
    // are just exercised.
    if constexpr (std::is_integral_v<T>) {
        if (StringTools::getListFromString<T>(written, separator) != list) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view covers the fuzzer's own buffer, which has no terminating zero, so the readers must
    // go by its length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    CheckList<std::int32_t>(text, '#');
    CheckList<std::int32_t>(text, '_');
    CheckList<std::string>(text, '#');

    // With ':' and '#', "7:20#8:5" reads as 7 to 20 and 8 to 5. The same bytes then go through the
    // other separator pairs.
    CheckMap<std::int32_t, std::int32_t>(text, ':', '#');
    CheckMap<std::int32_t, std::int64_t>(text, ':', '#');
    CheckMap<std::string, std::int32_t>(text, ':', '#');
    CheckMap<std::string, std::string>(text, ':', '#');
    CheckMap<std::int32_t, std::int32_t>(text, ',', ';');
    CheckMap<std::int32_t, std::int64_t>(text, '|', ',');

    (void)StringTools::SplitParams(text);
    (void)StringUtil::SplitNumbers(text, ',');
    (void)StringTools::String2Long(text);
    (void)StringTools::String2Float(text);
    (void)StringTools::ConvertType<double>(text);

    (void)StringTools::StringToVector3(text);
    (void)StringTools::StringToVector2(text, ',');
    (void)StringTools::ColorToString(StringTools::StringToColor(text));
    (void)StringTools::GetFixedOrRandomIntFromStr(text);
    (void)StringTools::GetFixedOrRandomFloatFromStr(text);
    try {
        (void)StringTools::GetColor(text);
    } catch (const FlatTextError&) {}
    try {
        (void)Nimbus::GameDateTools::CheekCrossDay(text);
    } catch (const FlatTextError&) {}

    try {
        const auto rewards = RewardTools::ParseRewards(text);
        // Refusal has to come as FlatTextError; a result that tests false aborts.
        if (!rewards) {
            std::abort();
        }
    } catch (const FlatTextError&) {}
    return 0;
}

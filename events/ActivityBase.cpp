/*
 * Decides whether an event is open from its level range, time window and entry deadline. IsOpen
 * and IsOpenNotForbiddenTime share IsOpenAt, which checks the clock first and leaves the level to
 * IsOpenLevel; the remaining tests answer for one condition alone.
 */
#include "events/ActivityBase.h"

#include "foundation/tools/StringUtil.h"
#include "foundation/tools/TextConvert.h"
#include "services/DateTools.h"
#include "services/UserData.h"

#include <string_view>

namespace corvane::Modules {

namespace {

/// The two parts of "a-b"; none when the text has not exactly one "-".
std::optional<std::pair<std::string_view, std::string_view>> SplitRange(std::string_view range)
{
    // "10-20" gives "10" and "20"; "-5-10" has two dashes and gives nothing, so a range cannot
    // have a negative bound.
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos || range.find('-', dash + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{range.substr(0, dash), range.substr(dash + 1)};
}

} // namespace

bool ActivityBase::IsOpenAt(std::int32_t currentLevel, bool withForbiddenTime) const
{
    if (!openLevel) {
        return false;
    }
    // 0 stands for the player's own level, so level 0 itself cannot be asked about here.
    const std::int32_t level = currentLevel == 0 ? UserData::PlayLevel() : currentLevel;
    if (startTime != 0 && endTime != 0) {
        const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
        if (now < startTime || now > endTime) {
            return false;
        }
    }
    // The deadline second itself is already closed, in step with IsForbiddenTime.
    if (withForbiddenTime && forbiddenTime != 0 && DateTools::GetTimestampOrServerTime_10() >= forbiddenTime) {
        return false;
    }
    return IsOpenLevel(level);
}

bool ActivityBase::IsOpen(std::int32_t currentLevel) const { return IsOpenAt(currentLevel, true); }

bool ActivityBase::IsOpenNotForbiddenTime(std::int32_t currentLevel) const { return IsOpenAt(currentLevel, false); }

bool ActivityBase::IsTimeOpen() const
{
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    return startTime <= now && now <= endTime;
}

bool ActivityBase::IsForbiddenTime() const
{
    return forbiddenTime == 0 || DateTools::GetTimestampOrServerTime_10() < forbiddenTime;
}

bool ActivityBase::IsOpenLevel(std::int32_t levelNum) const
{
    if (!openLevel || openLevel->empty()) {
        return false;
    }
    // A range that is not two integers joined by one "-" opens for nobody.
    const auto parts = SplitRange(*openLevel);
    if (!parts) {
        return false;
    }
    const std::optional<std::int32_t> low = TextConvert::ParseInteger<std::int32_t>(parts->first);
    const std::optional<std::int32_t> high = TextConvert::ParseInteger<std::int32_t>(parts->second);
    if (!low || !high) {
        return false;
    }
    // The lower bound is exclusive: "10-20" is closed at 10 and open from 11 to 20. The sum is
    // made in 64 bits because adding 1 to the largest 32-bit value would overflow.
    return static_cast<std::int64_t>(*low) + 1 <= levelNum && levelNum <= *high;
}

std::int32_t ActivityBase::GetMinConfigLevel() const
{
    if (!openLevel || openLevel->empty()) {
        return 0;
    }
    const std::string_view range = *openLevel;
    // Reads less strictly than IsOpenLevel: without a dash the whole text is parsed, so "10" gives
    // 10 here although it opens for no level. The result is the bound as written, one below the
    // first open level.
    return StringUtil::ParseInt(range.substr(0, range.find('-')), 0);
}

} // namespace corvane::Modules

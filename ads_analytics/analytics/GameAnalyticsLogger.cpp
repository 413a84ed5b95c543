/*
 * Reports to the game-analytics SDK, with counts and purchases as design events and levels as
 * progression events. Keys, values and level names first pass through ConvertIntString, which
 * folds large numbers into ranges and so keeps down the number of distinct events. The event name
 * itself is not converted.
 */
#include "ads_analytics/analytics/GameAnalyticsLogger.h"

#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"

namespace {
engine::sdk::GameAnalytics& Sdk() { return engine::sdk::Sdks::Current().GetGameAnalytics(); }
} // namespace

void GameAnalyticsLogger::Init(const std::string& /*channel*/)
{
    // EventLogger::Init can create a new logger while the SDK is already running, so a second
    // start is skipped.
    if (!Sdk().IsInitialized()) {
        Sdk().Initialize();
    }
}

void GameAnalyticsLogger::LogEventTotal(const std::string& eventName, const std::string& key)
{
    Sdk().NewDesignEvent(eventName + ":" + ConvertIntString(key));
}

void GameAnalyticsLogger::LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                                        std::int32_t number)
{
    // Name "shop", key "1500" and value "20" give "shop:1000-1999:20", with the number attached as
    // the event's value.
    Sdk().NewDesignEvent(eventName + ":" + ConvertIntString(key) + ":" + ConvertIntString(value),
                         static_cast<float>(number));
}

void GameAnalyticsLogger::StartLevel(const std::string& level)
{
    Sdk().NewProgressionEvent(engine::sdk::ProgressionStatus::Start, ConvertIntString(level));
}

void GameAnalyticsLogger::FinishLevel(const std::string& level)
{
    Sdk().NewProgressionEvent(engine::sdk::ProgressionStatus::Complete, ConvertIntString(level));
}

void GameAnalyticsLogger::FailedLevel(const std::string& level)
{
    Sdk().NewProgressionEvent(engine::sdk::ProgressionStatus::Fail, ConvertIntString(level));
}

void GameAnalyticsLogger::buyDiamond(const std::string& /*ids*/, double price, std::int32_t count)
{
    Sdk().NewDesignEvent("Purchase:Diamond", static_cast<float>(count));
    Sdk().NewDesignEvent("Purchase:Detail", static_cast<float>(price));
}

std::string GameAnalyticsLogger::ConvertIntString(const std::string& text)
{
    int n = 0;
    // The parse must come first, as it fills n for the range test. Text that is no number,
    // negative numbers and those up to 999 come back unchanged.
    if (!engine::TryParseInt(text, n) || n < 1000) {
        return text;
    }
    // Integer division drops the last three digits: 2345 gives 2, then 2000, and the result is
    // "2000-2999".
    const int low = (n / 1000) * 1000;
    // Widened before adding because the top range overflows 32 bits: 2147483647 gives a low end of
    // 2147483000 and an upper end of 2147483999.
    return engine::Format("{0}-{1}", low, static_cast<std::int64_t>(low) + 999);
}

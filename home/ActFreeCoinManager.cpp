/*
 * Keeps the free-coin configuration in memory and in encrypted storage, and decides when the daily
 * ladder starts again. OnInit loads first, then checks for a new day, then listens for the day's
 * countdown, which leads back to the same check. A remote configuration is parsed into a temporary
 * model and must pass the floor test before it replaces the current one and is saved. The daily
 * check depends on one stored stamp, "time|drift", which is rewritten at each reset.
 */
#include "home/ActFreeCoinManager.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/notify/AppMessenger.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <charconv>
#include <cstdlib>

namespace {

// In seconds. A present drift of exactly this size still passes the first test in CheckNextDay,
// while a change of exactly this size is refused by the second.
constexpr std::int64_t kMaxDrift = 43200;

// The whole text must be one number: "12" passes, while "12x" fails because parsing stops before
// the end. Callers use out only after a true result.
bool ParseInt64(std::string_view text, std::int64_t& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

// More than five floors is accepted. The from text only names the source in the log line.
bool ActFreeCoinManager::IsUsable(const ActFreeCoinModel& model, std::string_view from)
{
    if (model.ActInfos.size() >= kFloorCount) {
        return true;
    }
    engine::Log::Warning("[ActFreeCoinManager] " + std::string(from) + " has " + std::to_string(model.ActInfos.size()) +
                         " floors, fewer than 5: refused");
    return false;
}

void ActFreeCoinManager::OnInit()
{
    Load();
    CheckNextDay();
    // One messenger per application run: listen once on each.
    engine::Messenger* messenger = &AppMessenger::Instance();
    // A repeated OnInit on the same messenger adds no second listener, which would run the check
    // twice for one message.
    if (m_ListeningOn != messenger) {
        m_ListeningOn = messenger;
        messenger->AddListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                    engine::Delegate<void(int)>::Of(this, &ActFreeCoinManager::OnTodayCountingDown));
    }
}

void ActFreeCoinManager::OnTodayCountingDown(int secondsLeft)
{
    if (secondsLeft <= 0) {
        CheckNextDay();
    }
}

void ActFreeCoinManager::Load()
{
    // Cleared first, so when neither source is usable the configuration stays empty; users must
    // test the optional.
    actFreeCoinConfig.reset();
    const std::string saved = EncryptSet::GetString(SaveKey, "");
    if (!saved.empty()) {
        ActFreeCoinModel model;
        std::string error;
        if (engine::FromJsonText(saved, model, &error) && IsUsable(model, "the saved configuration")) {
            actFreeCoinConfig = std::move(model);
        } else if (!error.empty()) {
            engine::Log::Warning("[ActFreeCoinManager] the saved configuration does not read: " + error);
        }
    }
    // The shipped copy is not written to storage here, so the next Load tries the saved text first
    // again.
    if (!actFreeCoinConfig) {
        const std::optional<std::string> shipped = engine::Resources::LoadText(kConfigPath);
        ActFreeCoinModel model;
        std::string error;
        if (shipped && engine::FromJsonText(*shipped, model, &error) && IsUsable(model, kConfigPath)) {
            actFreeCoinConfig = std::move(model);
        } else if (shipped && !error.empty()) {
            engine::Log::Warning(std::string("[ActFreeCoinManager] ") + kConfigPath + " does not read: " + error);
        }
    }
    // Runs even when no configuration was found, and before OnInit's daily check can reset the
    // ladder.
    UserData::InitActFreeCoinData();
}

bool ActFreeCoinManager::RefreshConfig(const std::string& json)
{
    ActFreeCoinModel model;
    std::string error;
    if (!engine::FromJsonText(json, model, &error)) {
        engine::Log::Warning("[ActFreeCoinManager] the remote configuration does not read: " + error);
        return false;
    }
    return DataCheck(model);
}

bool ActFreeCoinManager::RefreshConfig(const engine::Json& json)
{
    ActFreeCoinModel model;
    std::string error;
    if (!engine::FromJson(json, model, &error)) {
        engine::Log::Warning("[ActFreeCoinManager] the remote configuration does not read: " + error);
        return false;
    }
    return DataCheck(model);
}

bool ActFreeCoinManager::DataCheck(const ActFreeCoinModel& model)
{
    if (!IsUsable(model, "the remote configuration")) {
        return false;
    }
    // Saved at once, so the next Load finds this configuration before the shipped one.
    actFreeCoinConfig = model;
    Save();
    return true;
}

void ActFreeCoinManager::Save() const
{
    if (actFreeCoinConfig) {
        EncryptSet::SetString(SaveKey, engine::ToJsonText(*actFreeCoinConfig));
    }
}

// Each early return leaves both the stamp and the ladder as they were. A reset stamped at 23:50
// allows the next one ten minutes later, at local midnight; one stamped at 00:05 has to wait for
// the following midnight.
void ActFreeCoinManager::CheckNextDay()
{
    const std::int64_t now = engine::Clock::UnixSeconds();
    // The drift has no sign: an hour ahead and an hour behind both give 3600. Without a server
    // time of at least 1 it counts as 0, so the check can still go on.
    const std::int64_t drift = DateTools::serverTimestamp >= 1 ? std::llabs(now - DateTools::serverTimestamp) : 0;
    if (drift > kMaxDrift) {
        return;
    }
    const std::string saved = EncryptSet::GetString(DateKey, "");
    if (!saved.empty()) {
        const std::size_t bar = saved.find('|');
        if (bar == std::string::npos || saved.find('|', bar + 1) != std::string::npos) {
            return;
        }
        std::int64_t savedTime = 0;
        std::int64_t savedDrift = 0;
        if (!ParseInt64(std::string_view(saved).substr(0, bar), savedTime) ||
            !ParseInt64(std::string_view(saved).substr(bar + 1), savedDrift)) {
            return;
        }
        // The next local midnight after the saved reset's day.
        const engine::DateTime nextDay =
            engine::DateTime::FromUnixSeconds(savedTime, engine::DateTimeKind::Local).Date().AddDays(1);
        if (engine::Clock::Now().Ticks() < nextDay.Ticks()) {
            return;
        }
        // With a saved drift of 0 and a present one of 43200 the change is 43200 and the reset is
        // skipped; with 10 saved it is 43190 and the reset goes ahead.
        if (std::llabs(savedDrift - drift) >= kMaxDrift) {
            return;
        }
    }
    // Stores the moment of this reset, not midnight, with the drift that the next check compares
    // against.
    EncryptSet::SetString(DateKey, std::to_string(now) + "|" + std::to_string(drift));
    UserData::ResetActFreeCoin();
}

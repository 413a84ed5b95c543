/*
 * Passes typed reads and writes through to the engine's PlayerPrefs under the caller's key,
 * unchanged. Each Save overload sets one value and flushes the store straight away, so it needs no
 * SaveToDisk call afterwards. Booleans are read back from integers, and TextOf makes the text form
 * of numbers that are stored as strings.
 */
#include "ads_analytics/mediation/MediationPrefs.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"

namespace corvane::Mediation {

using engine::PlayerPrefs;

void MediationPrefs::Save(const std::string& key, std::int32_t value)
{
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void MediationPrefs::Save(const std::string& key, float value)
{
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}

void MediationPrefs::Save(const std::string& key, const std::string& value)
{
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

void MediationPrefs::SaveToDisk(bool /*force*/) { PlayerPrefs::Save(); }

std::int32_t MediationPrefs::GetIntValue(const std::string& key, std::int32_t defaultValue) const
{
    return PlayerPrefs::GetInt(key, defaultValue);
}

float MediationPrefs::GetFloatValue(const std::string& key, float defaultValue) const
{
    return PlayerPrefs::GetFloat(key, defaultValue);
}

std::string MediationPrefs::GetStringValue(const std::string& key, const std::string& defaultValue) const
{
    return PlayerPrefs::GetString(key, defaultValue);
}

bool MediationPrefs::GetBooleanValue(const std::string& key, bool defaultValue) const
{
    // With nothing stored, a default of true becomes 1 and so reads as true; a stored 2 reads as
    // false.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::string MediationPrefs::TextOf(double value) { return engine::ToString(value); }
std::string MediationPrefs::TextOf(std::int64_t value) { return std::to_string(value); }

} // namespace corvane::Mediation

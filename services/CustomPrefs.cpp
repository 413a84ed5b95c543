/*
 * Forwards typed reads and writes to the engine's PlayerPrefs and limits how often they reach the
 * disk. Each untyped Save puts the value in the store first and then asks SaveToDisk for an
 * unforced flush. The two singletons inherit this and supply the key scheme, which the tagged
 * templates in the header and HasKey apply through the virtual GetCurrenLevelKey. Each singleton
 * has its own saveTime, so a flush by one does not delay the other.
 */
#include "services/CustomPrefs.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

bool PrefsWrapper::HasKey(std::string_view key, std::string_view key_tag) const
{
    // Builds the tagged key, whereas the untyped reads and writes below take a key that is already
    // complete.
    return engine::PlayerPrefs::HasKey(GetCurrenLevelKey(key, key_tag));
}

void PrefsWrapper::Save(std::string_view key, int value)
{
    engine::PlayerPrefs::SetInt(key, value);
    SaveToDisk(false);
}

void PrefsWrapper::Save(std::string_view key, float value)
{
    engine::PlayerPrefs::SetFloat(key, value);
    SaveToDisk(false);
}

void PrefsWrapper::Save(std::string_view key, std::string_view value)
{
    engine::PlayerPrefs::SetString(key, value);
    SaveToDisk(false);
}

void PrefsWrapper::SaveToDisk(bool force)
{
    // A forced flush leaves saveTime as it is, so the throttle goes on counting from the last
    // unforced flush.
    if (force) {
        engine::PlayerPrefs::Save();
        return;
    }
    const auto now = static_cast<float>(engine::Time::TimeSinceStartup());
    // With saveTime 0, a save at 0.8 s only changes the store; one at 1.2 s flushes and moves
    // saveTime to 1.2. A skipped write waits for a later flush, as nothing here schedules one.
    if (now - saveTime > SAVE_TIME_INTERVAL) {
        engine::PlayerPrefs::Save();
        saveTime = now;
    }
}

int PrefsWrapper::GetIntValue(std::string_view key, int defaultValue) const
{
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

float PrefsWrapper::GetFloatValue(std::string_view key, float defaultValue) const
{
    return engine::PlayerPrefs::GetFloat(key, defaultValue);
}

std::string PrefsWrapper::GetStringValue(std::string_view key, std::string_view defaultValue) const
{
    return engine::PlayerPrefs::GetString(key, defaultValue);
}

bool PrefsWrapper::GetBooleanValue(std::string_view key, bool defaultValue) const
{
    // A stored 2 reads as false, even when the default is true.
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

namespace corvane {

CustomPrefs& CustomPrefs::Instance()
{
    // A function-local static is created once, under the language's own lock.
    static CustomPrefs instance;
    return instance;
}

std::string CustomPrefs::GetCurrenLevelKey(std::string_view key, std::string_view key_tag) const
{
    // Tag "user" and name "coins" give "user/coins"; an empty tag still leaves the slash,
    // "/coins".
    return std::string(key_tag) + "/" + std::string(key);
}

void CustomPrefs::ReportUnreadable(const std::string& typeName) const
{
    engine::Log::Error(typeName + "__ PlayPrefs中没有此数据类型，请检查");
}

void CustomPrefs::ReportUnwritable(const std::string& typeName) const
{
    engine::Log::Error(typeName + "___ PlayPrefs 不兼容此类型");
}

} // namespace corvane

namespace Kestrel::DataSave {

CustomPrefs& CustomPrefs::Instance()
{
    static CustomPrefs instance;
    return instance;
}

std::string CustomPrefs::GetCurrenLevelKey(std::string_view key, std::string_view) const
{
    return "quillet/" + std::string(key);
}

} // namespace Kestrel::DataSave

void ResetCustomPrefs()
{
    // Only the clocks are reset; stored values stay.
    corvane::CustomPrefs::Instance().saveTime = {};
    Kestrel::DataSave::CustomPrefs::Instance().saveTime = {};
}

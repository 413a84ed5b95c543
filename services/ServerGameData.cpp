/*
 * Keeps the server's user record as JSON in the common user data and as a held copy. Reading
 * prefers the stored text, and callers get a copy, so edits count only once passed to SetUser.
 */
#include "services/ServerGameData.h"

#include "services/CommonDataManager.h"

#include "engine/log/Log.h"

User_data ServerGameData::user()
{
    const std::string text = CommonDataManager::Instance().UserData();
    if (text.empty()) {
        return _user;
    }
    User_data record;
    std::string error;
    if (!engine::FromJsonText(text, record, &error)) {
        engine::Log::Warning("ServerGameData: the stored user record cannot be read (" + error +
                             "); the held record is used");
        return _user;
    }
    return record;
}

void ServerGameData::SetUser(const User_data& record)
{
    CommonDataManager::Instance().SetUserData(engine::ToJsonText(record));
    _user = record;
}

#pragma once
// An event's record, saved as JSON text under its key. A text that does not read starts the event over,
// but is kept under a second key for whoever looks into it.
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "services/EncryptSet.h"

#include <string>

template <class Record>
Record LoadSavedRecord(const char* tag, const char* saveKey, const char* badSaveKey)
{
    const std::string text = EncryptSet::GetString(saveKey, "");
    Record record{};
    if (text.empty()) {
        return record;
    }
    std::string error;
    if (!engine::FromJsonText(text, record, &error)) {
        engine::Log::Warning(std::string("[") + tag + "] the saved record does not read, starting anew: " + error);
        EncryptSet::SetString(badSaveKey, text);
        return Record{};
    }
    return record;
}

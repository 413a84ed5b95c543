/*
 * Keeps the records of unanswered posts in memory and mirrors them to one preference key, so that
 * a later run can find them. Load fills the in-memory object from that key, Add and Remove change
 * it, and Store writes the whole object back and flushes. Load replaces whatever is in memory, so
 * it belongs before the first Add of a run.
 */
#include "ads_analytics/reporting/InflightStore.h"

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace CinderwellNetwork {

using engine::PlayerPrefs;

engine::Json LoadStoredArray(const std::string& key, const char* owner)
{
    if (!PlayerPrefs::HasKey(key)) {
        return engine::Json::array();
    }
    const std::string text = PlayerPrefs::GetString(key, "[]");
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (parsed.Ok() && parsed.value.is_array()) {
        return parsed.value;
    }
    // Only a copy goes to the "_bad" key: the unreadable text also stays under its own key until
    // something writes there.
    engine::Log::Warning(std::string("[") + owner + "] the stored \"" + key +
                         "\" is not a JSON array; it is kept under \"" + key + "_bad\" and an empty list starts");
    PlayerPrefs::SetString(key + "_bad", text);
    PlayerPrefs::Save();
    return engine::Json::array();
}

InflightStore::InflightStore(std::string key) : m_Key(std::move(key)) {}

void InflightStore::Load()
{
    m_Entries = engine::Json::object();
    if (!PlayerPrefs::HasKey(m_Key)) {
        return;
    }
    const std::string text = PlayerPrefs::GetString(m_Key, "{}");
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok() || !parsed.value.is_object()) {
        engine::Log::Warning("[Reporting] the stored \"" + m_Key + "\" is unreadable; it is kept under \"" + m_Key +
                             "_bad\"");
        PlayerPrefs::SetString(m_Key + "_bad", text);
        // Deleting the key after the copy makes the next Load find nothing instead of reporting
        // the same text again.
        PlayerPrefs::DeleteKey(m_Key);
        PlayerPrefs::Save();
        return;
    }
    for (const auto& [id, records] : parsed.value.items()) {
        if (records.is_array()) {
            // Entries that are not arrays are skipped in memory only; the stored text loses them
            // at the next Store.
            m_Entries[id] = records;
        }
    }
}

std::string InflightStore::Add(const engine::Json& records)
{
    std::string id;
    // m_Next starts at 0 in each new object, so ids loaded from an earlier run may be taken: with
    // post_1 and post_2 loaded, the first Add passes over both and returns post_3.
    do {
        id = "post_" + std::to_string(++m_Next);
    } while (m_Entries.contains(id));
    m_Entries[id] = records;
    Store();
    return id;
}

void InflightStore::Remove(const std::string& id)
{
    // An unknown or already removed id changes nothing and costs no write.
    if (m_Entries.erase(id) > 0) {
        Store();
    }
}

std::vector<engine::Json> InflightStore::Entries() const
{
    std::vector<engine::Json> entries;
    for (const auto& [id, records] : m_Entries.items()) {
        entries.push_back(records);
    }
    return entries;
}

void InflightStore::Clear()
{
    m_Entries = engine::Json::object();
    Store();
}

void InflightStore::Store() const
{
    if (m_Entries.empty()) {
        // An empty store leaves no key behind, so Load returns at its HasKey test.
        PlayerPrefs::DeleteKey(m_Key);
    } else {
        PlayerPrefs::SetString(m_Key, engine::DumpJson(m_Entries));
    }
    PlayerPrefs::Save();
}

} // namespace CinderwellNetwork

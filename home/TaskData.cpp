/*
 * Keeps a task's progress as a text record of three numbers in EncryptSet: the constructor parses
 * it, and both pool methods write the whole record back at once.
 */
#include "home/TaskData.h"

#include "foundation/tools/StringTools.h"
#include "services/EncryptSet.h"

#include <vector>

TaskData::TaskData(std::string key) : m_Key(std::move(key)) { InitFromString(EncryptSet::GetString(m_Key, "")); }

void TaskData::AddFightCollectToData()
{
    m_nFightCollectNum += m_nTempFightCollect;
    m_nTempFightCollect = 0;
    Save();
}

void TaskData::AddFightCollect(std::int32_t n)
{
    m_nFightCollectNum += n;
    Save();
}

void TaskData::Save() const { EncryptSet::SetString(m_Key, GetString()); }

void TaskData::InitFromString(std::string_view text)
{
    if (text.empty()) {
        text = "0#0#0";
    }
    std::vector<std::int32_t> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hash = text.find('#', start);
        // At the last part hash is npos, so substr runs to the end of the text: "3#12#40" gives 3,
        // 12 and 40.
        parts.push_back(StringTools::String2Int(text.substr(start, hash - start), 0));
        if (hash == std::string_view::npos) {
            break;
        }
        start = hash + 1;
    }
    // Missing parts become 0 and extra ones are dropped: "5#2" reads as 5, 2, 0.
    parts.resize(3, 0);
    m_nTaskIndex = parts[0];
    m_nCollectNum = parts[1];
    m_nFightCollectNum = parts[2];
}

std::string TaskData::GetString() const
{
    return std::to_string(m_nTaskIndex) + "#" + std::to_string(m_nCollectNum) + "#" +
           std::to_string(m_nFightCollectNum);
}

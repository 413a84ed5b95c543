/*
 * Holds the group about to be repainted and borrows the caller's part list, so the list has to
 * outlive the selection; a null list means nothing is pending.
 */
#include "home/AreaDecorate.h"

#include "engine/log/Log.h"
#include "home/DecoraPic.h"
#include "services/GameData.h"

void AreaDecorate::Init()
{
    m_strGroupName.clear();
    m_listReadyChangeParts = nullptr;
    m_nReadyChangeIndex = -1;
}

void AreaDecorate::ReadyToChange(const std::string& group, std::vector<DecoraPic*>* parts, std::int32_t price)
{
    m_strGroupName = group;
    m_listReadyChangeParts = parts;
    // A colour chosen for an earlier group must not carry over to this one.
    m_nReadyChangeIndex = -1;
    m_nPrice = price;
    if (GameData::DebugMode() && parts != nullptr) {
        std::string names;
        for (const DecoraPic* part : *parts) {
            names += names.empty() ? part->PicName : " , " + part->PicName;
        }
        engine::Log::Info(names);
    }
}

#pragma once
// AreaDecorate: the decoration screen's pending selection (a group tapped, a colour perhaps chosen,
// its price); never saved.

#include <cstdint>
#include <string>
#include <vector>

class DecoraPic;

/// The pending selection of the decoration screen.
class AreaDecorate {
public:
    /// Nothing pending; the price stays.
    void Init();
    /// The group is pending with no colour chosen; developer builds log its part names.
    void ReadyToChange(const std::string& group, std::vector<DecoraPic*>* parts, std::int32_t price);
    /// A group is pending.
    bool bReadyToChange() const { return m_listReadyChangeParts != nullptr; }

    std::string m_strGroupName;
    std::vector<DecoraPic*>* m_listReadyChangeParts = nullptr;
    std::int32_t m_nReadyChangeIndex = -1;
    std::int32_t m_nPrice = 0;
};

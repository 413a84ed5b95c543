#pragma once
// The guidance (tutorial) steps. This header holds what the game-server client calls: reading the
// guidance list from a configuration text, with the shipped "Configs/Guidance" as the fallback. Until
// the guides are built, the list read is kept.

#include "foundation/tools/Singleton.h"

#include "engine/json/Json.h"

#include <string_view>

/// The guidance configuration.
class GuidanceManager : public Kestrel::Tools::Singleton<GuidanceManager> {
public:
    static constexpr const char* kShippedConfigPath = "Configs/Guidance";

    /// Reads the list from the member "Guiance" of the JSON text, else from the shipped table; logs an
    /// error when neither gives a list.
    void TryPraseGuidanceConfig(std::string_view guidanceConfig);
    /// The list read last (null before any).
    const engine::Json& GuidanceList() const { return m_GuidanceList; }

private:
    friend class Kestrel::Tools::Singleton<GuidanceManager>;
    GuidanceManager() = default;
    engine::Json m_GuidanceList;
};

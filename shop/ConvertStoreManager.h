#pragma once
// The exchange store. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The exchange store's manager.
class ConvertStoreManager : public Kestrel::Tools::Singleton<ConvertStoreManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// The store is shown.
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    /// When shown, counts one more entry and sets the run's collect count; else 0.
    void IniFightTemp(bool /*shown*/) {}
    /// Tokens gathered in the current level.
    std::int32_t tempCollectCount() const { return 0; }

private:
    friend class Kestrel::Tools::Singleton<ConvertStoreManager>;
    ConvertStoreManager() = default;
};

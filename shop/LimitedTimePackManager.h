#pragma once
// The limited-time pack's manager and configuration, as they stand until the offer is built: the
// configuration never shows its home icon.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

#include <string>

/// The limited-time pack's configuration.
class LimitedTimePackConfig : public OfferIconTest {};

class LimitedTimePackManager : public Kestrel::Tools::Singleton<LimitedTimePackManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    LimitedTimePackConfig config;

private:
    friend class Kestrel::Tools::Singleton<LimitedTimePackManager>;
    LimitedTimePackManager() = default;
};

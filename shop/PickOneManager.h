#pragma once
// The pick-one offer's manager and configuration, as they stand until the offer is built: the
// configuration never shows its home icon.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

#include <string>

/// The pick-one offer's configuration.
class PickOneConfig : public OfferIconTest {};

class PickOneManager : public Kestrel::Tools::Singleton<PickOneManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    PickOneConfig config;

private:
    friend class Kestrel::Tools::Singleton<PickOneManager>;
    PickOneManager() = default;
};

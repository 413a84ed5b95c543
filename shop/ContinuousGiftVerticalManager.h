#pragma once
// The vertical gift chain's manager and configuration, as they stand until the offer is built: the
// configuration never shows its home icon.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

#include <string>

/// The vertical gift chain's configuration.
class ContinuousGiftVerticalConfig : public OfferIconTest {};

class ContinuousGiftVerticalManager : public Kestrel::Tools::Singleton<ContinuousGiftVerticalManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    ContinuousGiftVerticalConfig config;

private:
    friend class Kestrel::Tools::Singleton<ContinuousGiftVerticalManager>;
    ContinuousGiftVerticalManager() = default;
};

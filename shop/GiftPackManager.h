#pragma once
// The gift pack's manager, as it stands until the offer is built: never open.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

#include <string>

class GiftPackManager : public Kestrel::Tools::Singleton<GiftPackManager>, public OfferIconTest {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}

private:
    friend class Kestrel::Tools::Singleton<GiftPackManager>;
    GiftPackManager() = default;
};

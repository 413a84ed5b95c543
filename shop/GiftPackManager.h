#pragma once
// The gift pack's manager, as it stands until the offer is built: never open.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

class GiftPackManager : public Kestrel::Tools::Singleton<GiftPackManager>, public OfferIconTest {
private:
    friend class Kestrel::Tools::Singleton<GiftPackManager>;
    GiftPackManager() = default;
};

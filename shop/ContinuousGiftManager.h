#pragma once
// The continuous gift chain's manager, as it stands until the offer is built: never open.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

class ContinuousGiftManager : public Kestrel::Tools::Singleton<ContinuousGiftManager>, public OfferIconTest {
private:
    friend class Kestrel::Tools::Singleton<ContinuousGiftManager>;
    ContinuousGiftManager() = default;
};

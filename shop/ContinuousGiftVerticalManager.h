#pragma once
// The vertical gift chain's manager and configuration, as they stand until the offer is built: the
// configuration never shows its home icon.

#include "foundation/tools/Singleton.h"
#include "shop/OfferScreen.h"

/// The vertical gift chain's configuration.
class ContinuousGiftVerticalConfig : public OfferIconTest {};

class ContinuousGiftVerticalManager : public Kestrel::Tools::Singleton<ContinuousGiftVerticalManager> {
public:
    ContinuousGiftVerticalConfig config;

private:
    friend class Kestrel::Tools::Singleton<ContinuousGiftVerticalManager>;
    ContinuousGiftVerticalManager() = default;
};

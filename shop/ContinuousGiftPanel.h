#pragma once
// The continuous gift chain's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class ContinuousGiftPanel : public OfferScreen<ContinuousGiftPanel> {};

#pragma once
// The discount offer's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class DiscountGiftPanel : public OfferScreen<DiscountGiftPanel> {};

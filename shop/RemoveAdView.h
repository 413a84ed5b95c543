#pragma once
// The remove-ads offer's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class RemoveAdView : public OfferScreen<RemoveAdView> {};

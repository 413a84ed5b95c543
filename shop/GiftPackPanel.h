#pragma once
// The gift pack's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class GiftPackPanel : public OfferScreen<GiftPackPanel> {};

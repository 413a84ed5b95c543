#pragma once
// The vertical gift chain's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class ContinuousGiftVerticalPanel : public OfferScreen<ContinuousGiftVerticalPanel> {};

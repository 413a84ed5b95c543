#pragma once
// The limited-time pack's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class LimitedTimePackView : public OfferScreen<LimitedTimePackView> {};

#pragma once
// The pick-one offer's screen, as it stands until the offer is built (see OfferScreen).

#include "shop/OfferScreen.h"

class PickOneView : public OfferScreen<PickOneView> {};

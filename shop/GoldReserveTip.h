#pragma once
// The coin-reserve offer's dialog "UIManager/GoldReserve/GoldReserveTip", as it stands until the shops
// are built (see OfferScreen): ShowView opens nothing.

#include "shop/OfferScreen.h"

#include <cstdint>

class GoldReserveTip : public OfferScreen<GoldReserveTip> {
public:
    using OfferScreen<GoldReserveTip>::ShowView;
    /// A page below 0 opens the dialog without filling its view.
    static void ShowView(bool /*checkNext*/, std::int32_t /*page*/) {}
};

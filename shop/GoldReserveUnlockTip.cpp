#include "shop/GoldReserveUnlockTip.h"

void GoldReserveUnlockTip::ShowView(bool) { ++s_ShowCount; }

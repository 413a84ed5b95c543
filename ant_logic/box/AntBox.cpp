/*
 * Keeps both kinds of box pairing consistent from either side: unlinking one box also clears the
 * pointer that its partner holds.
 */
#include "ant_logic/box/AntBox.h"

#include "ant_logic/game/ModelErrors.h"

AntBox::AntBox(std::int32_t color, std::int32_t antCount) : Color(color), AntCount(antCount) {}

void AntBox::SetSwapPartner(AntBox* partner)
{
    if (partner == nullptr) {
        throw AntLogic::ArgumentNullError("p");
    }
    _swapPartner = partner;
    partner->_swapPartner = this;
}

void AntBox::CutSwapPair()
{
    if (_swapPartner == nullptr) {
        return;
    }
    _swapPartner->_swapPartner = nullptr;
    _swapPartner = nullptr;
}

void AntBox::OnBeforeDestroy()
{
    // Only the partner's coordinates are reset; this box keeps its own, so its IsConnectBox answer
    // does not change.
    if (_partner != nullptr) {
        _partner->_partner = nullptr;
        _partner->ConnectCol = -1;
        _partner->ConnectIdx = -1;
    }
    _partner = nullptr;
}

#pragma once
// BarrierEmptyItem: the invisible placeholder of a blocked cell during play; it only occupies its cell.

#include "car_playtest/pieces/BlockItemBase.h"

class BarrierEmptyItem : public BlockItemBase {
public:
    bool ClickAble() override { return false; }
};

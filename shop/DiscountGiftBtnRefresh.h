#pragma once
// DiscountGiftBtnRefresh: on the home page's discount-gift button, keeps it shown exactly while the offer
// is live (its test may open the next window).

#include "foundation/ui_base/ItemBase.h"

/// Refreshes the discount gift's home button once a second.
class DiscountGiftBtnRefresh : public ItemBase {
public:
    DiscountGiftBtnRefresh() = default;
    DiscountGiftBtnRefresh(const DiscountGiftBtnRefresh& other) : ItemBase(other) {}

protected:
    void OneSecondExecute() override;
};

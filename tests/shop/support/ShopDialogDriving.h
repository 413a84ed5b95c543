#pragma once
// Closing the shop dialog as a player does, for the suites whose screens open it: once its opening has
// ended, its close button, then the closing fade.

#include "shop/PurchaseShop.h"

#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace shop_test {

/// Closes the open shop dialog and steps until it is gone (its close callback has run).
inline void CloseShopDialog(engine::testing::Driver& driver)
{
    ASSERT_NE(PurchaseShop::Instance(), nullptr) << "no shop dialog is open";
    ASSERT_TRUE(driver.StepUntil([] { return PurchaseShop::Instance()->Interactable(); }, 60));
    ASSERT_TRUE(driver.Tap("UIManager/UIRootCanvas/Root/PurchaseShop/Frame/ImgTop/BtnClose"));
    ASSERT_TRUE(driver.StepUntil([] { return PurchaseShop::Instance() == nullptr; }, 60));
}

} // namespace shop_test

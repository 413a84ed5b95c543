#pragma once
// PurchaseShop: the in-level shop dialog "UIManager/BattleUI/PurchaseShop". This header holds what the
// level-run screens call; until the shop exists, it is open from ShowView until CloseView, which runs
// the opener's close callback once.

#include <functional>

/// The in-level shop.
class PurchaseShop {
public:
    /// The open shop, or null.
    static PurchaseShop* Instance();
    /// Opens the shop (one instance); closeCallback runs when it closes, replacing an earlier one.
    static void ShowView(std::function<void()> closeCallback);
    /// Closes the open shop and runs its close callback; nothing when it is closed.
    static void CloseView();
    /// Times the shop was opened.
    static int OpenCount();
    static void Reset();

private:
    PurchaseShop() = default;
    std::function<void()> m_CloseCallback;
};

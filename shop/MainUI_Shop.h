#pragma once
// The shop page of the home pager ("MainUI_Shop" under the home screen). This is its least form: it
// binds the page and its coin counter "ImgCoin" (the fly-in target while the shop page is shown), keeps
// the counter's label "ImgCoin/Txt" on the player's coins, and leaves the page's goods and their
// operations to the shop.

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class TextGraphic;
class Transform;
} // namespace engine

/// The shop page controller, bound to the page's transform.
class MainUI_Shop {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUI_Shop";

    /// Binds the page and starts following the coins.
    explicit MainUI_Shop(engine::Transform& page);
    /// Stops following the coins.
    ~MainUI_Shop();
    MainUI_Shop(const MainUI_Shop&) = delete;
    MainUI_Shop& operator=(const MainUI_Shop&) = delete;

    /// Fills the page: the coin counter shows the coins.
    void InitPage();
    /// Closes the page: it stops following the coins.
    void CloseUI();
    /// Adverts were removed for the player: the page's ad items are refreshed.
    void RemoveAdSuccess(bool /*isRefresh*/) {}
    /// Starts or stops following item changes.
    void RegisterMessenger(bool bRegister);
    /// For the coins (99991) only: the coin label shows the player's coins.
    void RefreshItemId(std::int32_t nID);

    engine::Ref<engine::Transform> m_Trans;
    /// The page's coin counter ("ImgCoin"), or none when the page has none.
    engine::Ref<engine::Transform> m_CoinTrans;
    /// The coin counter's label ("Txt" under "ImgCoin"), or none.
    engine::Ref<engine::TextGraphic> m_TxtClon;

private:
    bool m_Listening = false;
};

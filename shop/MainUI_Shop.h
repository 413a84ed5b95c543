#pragma once
// The shop page of the home pager ("MainUI_Shop" under the home screen): a coin counter at its top
// ("ImgTop/ImgCoin", the fly-in target while the page shows) and, in a vertical scroll view, the shop
// catalogue's list. A plain object that the home screen builds on its page node and closes with itself.

#include "shop/ShopCatalogue.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class ScrollRect;
class TextGraphic;
class Transform;
} // namespace engine

/// The shop page controller, bound to the page's transform.
class MainUI_Shop {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUI_Shop";
    static constexpr const char* ShopAtlas = ShopCatalogue::ShopAtlas;

    /// Binds the page (moving its top for the screen's notch) and starts listening.
    explicit MainUI_Shop(engine::Transform& page);
    /// Stops listening.
    ~MainUI_Shop();
    MainUI_Shop(const MainUI_Shop&) = delete;
    MainUI_Shop& operator=(const MainUI_Shop&) = delete;

    /// Builds the list.
    void InitPage();
    /// Stops listening and destroys the page node.
    void CloseUI();
    /// Refills the ad-removal entries (the home screen's refresh passes false).
    void RemoveAdSuccess(bool bShowBuySuccessAni) { m_Catalogue.RemoveAdSuccess(bShowBuySuccessAni); }
    /// Starts or stops the list's listeners; stopping also stops its countdown.
    void RegisterMessenger(bool bRegister) { m_Catalogue.RegisterListeners(bRegister); }
    /// For the coins (99991) only: the coin label shows the player's coins.
    void RefreshItemId(std::int32_t nID) { m_Catalogue.RefreshItemId(nID); }
    /// Scrolls to the entry of the catalogue id; nothing without one.
    void GetChildID(std::int32_t nShopId);
    /// Scrolls the list to its child at nIndex in 0.5 s; nothing outside the list.
    void CenterOnChild(std::int32_t nIndex);
    float GetChildItemHeight(std::int32_t index) const;
    float GetChildItemWidth(std::int32_t index) const;
    /// The list and its operations.
    ShopCatalogue& Catalogue() { return m_Catalogue; }

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::ScrollRect> m_ScrowView;
    engine::Ref<engine::Transform> m_Content;
    /// The page's coin counter ("ImgTop/ImgCoin"), or none when the page has none.
    engine::Ref<engine::Transform> m_CoinTrans;
    /// The coin counter's label ("ImgTop/ImgCoin/Txt"), or none.
    engine::Ref<engine::TextGraphic> m_TxtClon;

private:
    ShopCatalogue m_Catalogue{false};
};

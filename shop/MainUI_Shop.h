#pragma once
// The shop page of the home pager ("MainUI_Shop" under the home screen). This is its least form: it
// binds the page and its coin counter "ImgCoin" (the fly-in target while the shop page is shown); the
// page's goods and its operations come with the shop.

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

/// The shop page controller, bound to the page's transform.
class MainUI_Shop {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUI_Shop";

    explicit MainUI_Shop(engine::Transform& page);

    /// Fills the page.
    void InitPage() {}
    /// Closes the page.
    void CloseUI() {}
    /// Adverts were removed for the player: the page's ad items are refreshed.
    void RemoveAdSuccess(bool /*isRefresh*/) {}

    engine::Ref<engine::Transform> m_Trans;
    /// The page's coin counter ("ImgCoin"), or none when the page has none.
    engine::Ref<engine::Transform> m_CoinTrans;
};

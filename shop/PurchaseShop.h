#pragma once
// PurchaseShop: the shop as a modal dialog "UIManager/BattleUI/PurchaseShop", which any screen opens
// over what shows (most often when the player lacks coins or lives). Its header shows lives, coins and
// flowers; below it the shop catalogue's list. One dialog at a time, built on every opening; closing
// hands back to the opener through the close callback, once, after the dialog is gone. While it is
// open, reward fly-ins fly to its counters.

#include "foundation/ui_base/DialogBaseEx.h"
#include "shop/ShopCatalogue.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class FadeGroup;
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

/// The shop dialog.
class PurchaseShop : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/PurchaseShop";
    static constexpr const char* ShopAtlas = ShopCatalogue::ShopAtlas;

    PurchaseShop() = default;
    PurchaseShop(const PurchaseShop& other) : DialogBaseEx(other) {}

    /// The open shop dialog, or null.
    static PurchaseShop* Instance() { return mInstance.Get(); }
    /// Loads the dialog when none exists, then opens it; closeCallback runs once when it has closed.
    static void ShowView(std::function<void()> closeCallback);
    /// Forgets the open dialog (a new run).
    static void Reset() { mInstance = nullptr; }

    /// Builds the list and opens the dialog.
    void Show(std::function<void()> closeCallback);
    /// Closes: the header fades out with the dialog; at the end the dialog is gone, then the callback.
    void Hide() override;
    /// The close button: nothing while the dialog animates; the reward fly-in is closed first.
    void OnCloseClick();
    /// The header's lives: count and time to the next life ("Full" at the cap).
    void RefreshEnergy(std::int32_t nEnergy, std::int32_t nCDTime);
    /// The header's lives while unlimited lives run: no count, the time left.
    void EnergyVIP(std::int32_t nCDTime);
    /// The list and its operations.
    ShopCatalogue& Catalogue() { return *m_Catalogue; }

    engine::Ref<engine::FadeGroup> TopCanvasGroup;
    engine::Ref<engine::Transform> ScrollContent;
    engine::Ref<engine::Transform> m_CoinTrans;
    engine::Ref<engine::Transform> m_FlowerTrans;
    engine::Ref<engine::Transform> m_EnergyTrans;
    /// The reference button: the target of rewards without a counter of their own.
    engine::Ref<engine::Transform> m_ButTrans;
    engine::Ref<engine::TextGraphic> m_LiftText;
    engine::Ref<engine::TextGraphic> m_LiftTimeText;
    engine::Ref<engine::Image> m_LifeIcon;
    engine::Ref<engine::GameObject> m_ImgAddObj;
    engine::Ref<engine::TextGraphic> TxtUserCoin;
    engine::Ref<engine::TextGraphic> m_FlowerText;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool on);
    void OnEnergyRecovery(int nEnergy, int nCDTime) { RefreshEnergy(nEnergy, nCDTime); }
    void OnEnergyVip(int nCDTime) { EnergyVIP(nCDTime); }

    std::function<void()> mCloseCallback;
    std::unique_ptr<ShopCatalogue> m_Catalogue = std::make_unique<ShopCatalogue>(true);
    bool m_Listening = false;
    static inline engine::Ref<PurchaseShop> mInstance;
};

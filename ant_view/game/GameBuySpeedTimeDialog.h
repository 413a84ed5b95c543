#pragma once

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class TemplateReader;
} // namespace engine

// GameBuySpeedTimeDialog ("GameUI/GameBuySpeedTime"): sells 480 boost seconds for 1000 coins or for a
// rewarded advert (two a day). Opened by the boost button when the stock is empty; closed at every
// level load.
class GameBuySpeedTimeDialog : public DialogBaseEx {
public:
    static constexpr const char* kTemplatePath = "GameUI/GameBuySpeedTime";
    static constexpr const char* kAdPlacement = "WatchAdBuySpeedTime";

    GameBuySpeedTimeDialog() = default;
    GameBuySpeedTimeDialog(const GameBuySpeedTimeDialog& other) : DialogBaseEx(other) {}

    // The open dialog, or null.
    static GameBuySpeedTimeDialog* Instance() { return s_Instance.Get(); }
    static void ShowView(std::function<void()> onPurchased);
    static void CloseIfOpen();

    void Hide() override;
    // The advert button's state and the price, from the day's count and the advert's readiness.
    void SetUp();
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    static void ReadTemplate(engine::TemplateReader&, GameBuySpeedTimeDialog&) {}

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void OnCoinClicked();
    void OnAdClicked();
    void OnCloseClicked();
    void GrantAndClose();
    // Hides with the closing animation, then forgets and destroys the dialog; a forced hide is not
    // dropped while the opening animation runs (a level load must not leave it open).
    void HideAndDestroy(bool force);

    static inline engine::Ref<GameBuySpeedTimeDialog> s_Instance;
    engine::Ref<engine::Button> _btnCoin;
    engine::Ref<engine::Button> _btnAd;
    engine::Ref<engine::Button> _btnClose;
    std::function<void()> _onPurchased;
    std::vector<std::string> m_Missing;
};

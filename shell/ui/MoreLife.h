#pragma once
// MoreLife ("UIManager/BattleUI/MoreLife"): the refill-lives dialog, at most one instance: 900 coins for
// 5 lives or a rewarded advert for 1, the lives and the time to the next one ("Full" at the cap).
// Callers learn that it closed through the callback of ShowView.

#include "engine/arch/Delegate.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class TemplateReader;
class Transform;
} // namespace engine

/// The paths of a MoreLife's parts, below the dialog.
struct MoreLifePaths {
    std::string coinTran = "Frame/Coin";
    std::string btnAdTran = "Frame/Ad";
    std::string txtUserCoin = "Frame/TxtUserCoin";
    std::string txtLife = "Frame/Heart/TxtLife";
    std::string txtTime = "Frame/TxtTime";
    std::string txtPrice = "Frame/Coin/BtnCoin/TxtPrice";
    std::string btnCoin = "Frame/Coin/BtnCoin";
    std::string btnClose = "Frame/Close";

    bool operator==(const MoreLifePaths&) const = default;
};

/// What a template sets on a MoreLife (see ReadTemplate).
struct MoreLifeFields {
    MoreLifePaths m_Paths;
    int CoinPrice = 0;

    bool operator==(const MoreLifeFields&) const = default;
};

/// What a MoreLife keeps for itself while it runs; a copy starts without it.
struct MoreLifeOwnRuntime {
    engine::Ref<engine::Transform> CoinTran;
    engine::Ref<engine::Transform> BtnAdTran;
    engine::Ref<engine::Label> TxtUserCoin;
    engine::Ref<engine::Label> TxtLife;
    engine::Ref<engine::Label> TxtTime;
    engine::Ref<engine::Label> TxtPrice;
    bool m_Listening = false;
    bool m_Closed = false;
    std::vector<std::string> m_Missing;
};

class MoreLife : public DialogBase, private MoreLifeFields, private engine::RuntimeOnly<MoreLifeOwnRuntime> {
public:
    static constexpr const char* kTemplatePath = "UIManager/BattleUI/MoreLife";
    static constexpr int kCoinRefillPrice = 900;
    static constexpr int kCoinRefillLives = 5;

    MoreLife() = default;
    using Fields = MoreLifeFields;
    MoreLife(const MoreLife& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Builds the one instance when there is none, then ShowEx(closeCallback, withCoin).
    static void ShowView(std::function<void()> closeCallback, bool withCoin);
    /// The live instance, or null.
    static MoreLife* Instance() { return s_Instance.Get(); }
    /// Shows the dialog; closeCallback runs once when it closes (replacing an earlier one).
    void ShowEx(std::function<void()> closeCallback, bool withCoin);
    /// The advert button's state, the coin label, then the opening animation.
    void Show() override;
    /// Clears the instance and closes: the closing animation, destruction, then the callback once.
    void Hide() override;
    /// Closes without running the callback (nothing calls it).
    void DirectClose();
    /// Shows the existing instance again (nothing calls it).
    static void BackView();

    void OnBtnCoinClick();
    void OnBtnAdClick();
    void OnBtnCloseClock();

    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// Template fields: "CoinTran", "BtnAdTran", "TxtUserCoin", "TxtLife", "TxtTime", "TxtPrice",
    /// "BtnCoin", "BtnClose" (paths below the dialog) and "CoinPrice".
    static void ReadTemplate(engine::TemplateReader& reader, MoreLife& dialog);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshLives(int lives, int seconds);
    void CloseForGood(bool animated);

    std::function<void()> mCloseCallback;
    engine::Delegate<void(int, int)> m_EnergyListener;

    static inline engine::Ref<MoreLife> s_Instance;
};

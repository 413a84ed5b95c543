#pragma once
// GameLosePanel ("GameUI/GameLosePanel"): the revive offer of a lost level: a coin revive at a price
// that rises with each revive and follows the revive pricing, or an advert revive; declining walks the
// loss warning pages before the level is failed.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "shell/ui/LossWarningPages.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
class TemplateReader;
} // namespace engine

class EditPreviewBtn;
class FailShop;

/// What a template sets on a GameLosePanel (see ReadTemplate).
struct GameLosePanelFields {
    std::string m_PreviewPath;

    bool operator==(const GameLosePanelFields&) const = default;
};

/// What a GameLosePanel keeps for itself while it runs; a copy starts without it.
struct GameLosePanelOwnRuntime {
    engine::Ref<EditPreviewBtn> m_PreviewBtn;
    engine::Ref<engine::Label> m_TxtDiscount;
    engine::Ref<engine::Label> m_TxtPrice;
    engine::Ref<engine::Label> m_TxtDiscount2;
    engine::Ref<engine::Label> m_TxtPrice2;
    engine::Ref<engine::GameObject> m_FirstRoot1;
    engine::Ref<engine::GameObject> m_FirstRoot2;
    engine::Ref<engine::GameObject> m_FirstRoot3;
    engine::Ref<engine::Label> txt_title;
    engine::Ref<FailShop> m_failShop;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_reviveCoin;
    engine::Ref<engine::Button> btn_reviveCoin2;
    engine::Ref<engine::Button> btn_reviveAd1;
    int mTipIdx = 0;
    int mRevivePrice = 0;
    std::map<int, bool> nextIdsMap;
    std::vector<std::string> m_Missing;
};

/// The lose and revive panel.
class GameLosePanel : public DialogBase,
                      private GameLosePanelFields,
                      private engine::RuntimeOnly<GameLosePanelOwnRuntime> {
public:
    GameLosePanel() = default;
    using Fields = GameLosePanelFields;
    GameLosePanel(const GameLosePanel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Prices, buttons and the loss pages again (also when the shop opened for coins closes).
    void RefreshPanel();

    int RevivePrice() const { return mRevivePrice; }
    int TipIdx() const { return mTipIdx; }
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    static constexpr std::array<int, 4> mRevivePriceList{1000, 1900, 2900, 3900};

    /// Template fields: the loss list's cells and holders and "m_CloseTips" (the page paths, page 0 the
    /// offer).
    static void ReadTemplate(engine::TemplateReader& reader, GameLosePanel& panel);

protected:
    void OnItemAwake() override;

private:
    void OnDecline();
    void OnCoinRevive();
    void OnAdRevive();

    LossWarningPages m_Pages;
};

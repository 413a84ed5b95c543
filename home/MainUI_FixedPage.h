#pragma once
// MainUI_FixedPage: the part of the home screen that does not scroll with the pager
// ("UIManager/MainUI/MainUI_FixedPage"): the top bar (lives with their refill countdown, coins,
// flowers, settings) and the play area (Play button with the level to play, decorate button). It keeps
// the counters current from the messenger, opens the refill, shop, flower and settings screens, enters
// the current level, hosts the decoration screen on the areas page, and morphs the Play button and
// slides the bars while the pager moves. Its counters and Play button are other screens' fly-in targets.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class Canvas;
class FadeGroup;
class Image;
class Outline;
class RectTransform;
class TextGraphic;
class Transform;
} // namespace engine
class DecorationUI;
class SpriteRef;

/// The fixed bars of the home screen.
class MainUI_FixedPage : public ItemBase {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUI_FixedPage";

    MainUI_FixedPage() = default;
    // A copy is bound again by Init.
    MainUI_FixedPage(const MainUI_FixedPage& other) : ItemBase(other) {}

    /// The bars, loaded and set up on first use.
    static MainUI_FixedPage& Instance();
    /// The open bars, or null.
    static MainUI_FixedPage* Existing();

    /// Binds the children, records the set-up sizes, wires the buttons and registers the listeners.
    void Init(engine::Transform& trans);
    /// Shows the bars with current coins, flowers and Play caption.
    void ShowView();
    /// Refreshes the counter of the item (99991 coins, 99994 flowers); other ids do nothing.
    void RefreshItemId(std::int32_t itemId);
    /// Lives and the time to the next one.
    void RefreshEnergy(std::int32_t lives, std::int32_t seconds);
    /// Unlimited lives with seconds left.
    void EnergyVIP(std::int32_t seconds);
    /// The Play button's caption and look for the level to play.
    void OnBattlePassStateChange();
    /// Follows the pager: f the indicator position, r half the indicator's maximum x.
    void PageScrowMoving(float f, float r);
    /// Lowers the shown flowers by those still waiting to fly in.
    void BackHomeSequence(bool isFirst);
    /// The top offset of the home screen's top area.
    void FixeTopArea();
    /// The top area canvas's sorting order; a negative order restores the one at set-up. The bar
    /// draws among the screens in their order (under the dialogs opened after it) until a screen raises
    /// it: a raised order sorts the bar on its own, above the screens of the UI root's order.
    void ChangeTopCanvasOrder(std::int32_t order);
    /// The decoration screen under the pager's viewport, created on first use (null when it cannot be).
    DecorationUI* m_DecorateUI();
    void InitPage();
    void InitScene(std::int32_t areaId);
    /// The pager entered (or left) the areas page.
    void EnteredDecorateScene(bool enter);
    void CloseUI() override;

    /// The Play button of the open bars, or null.
    static engine::Transform* GetPlayBtn();
    /// The Play button's world position; the zero vector without the bars.
    static engine::Vector3 GetPlayBtnPos();
    engine::Transform* ButDecorate() const { return m_ButDecorate.Get(); }

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Transform> m_TopArea;
    engine::Ref<engine::Transform> m_LifeTrans;
    engine::Ref<engine::Image> m_LifeIcon;
    engine::Ref<engine::TextGraphic> m_LifeNumTxt;
    engine::Ref<engine::TextGraphic> m_LifeTimeTxt;
    engine::Ref<engine::Transform> m_LifeButClick;
    engine::Ref<engine::Transform> m_CoinTrans;
    engine::Ref<engine::Image> m_CoinIcon;
    engine::Ref<engine::TextGraphic> m_CoinNumTxt;
    engine::Ref<engine::Transform> m_FlowerTrans;
    engine::Ref<engine::Image> m_FlowerIcon;
    engine::Ref<engine::TextGraphic> m_FlowerNumTxt;
    engine::Ref<engine::Transform> m_HomeButArea;
    engine::Ref<engine::Transform> m_TransSetting;
    engine::Ref<engine::Transform> m_Level;
    engine::Ref<engine::Transform> m_ButPlay;
    float originalWidth = 0.0f;
    engine::Ref<engine::Transform> m_ButDecorate;
    float originalButDecoratePosX = 0.0f;
    engine::Ref<engine::Transform> mBtnDecorateTip;
    engine::Ref<engine::RectTransform> m_ButPlayRect;
    engine::Ref<engine::TextGraphic> m_StartLabel;
    engine::Ref<engine::TextGraphic> m_EndLabel;
    engine::Ref<engine::Image> m_ImgPlay;
    std::int32_t hardLevel = 0;
    engine::Ref<SpriteRef> m_SpriteRef;
    std::int32_t m_nTopCanvasOrder = 0;
    bool m_bEnter = false;
    std::int32_t FitTop = 0;

    /// The difficulty mark clamped to the sprite scheme's 0..2.
    std::int32_t Difficulty() const;

protected:
    void OnItemDestroy() override;

private:
    void Listen(bool on);
    void SetPlayBackground(std::int32_t index);
    void SetImgPlay(std::int32_t index);

    engine::Ref<engine::Canvas> m_TopCanvas;
    bool m_TopCanvasOverride = false;
    engine::Ref<DecorationUI> m_Decorate;
    bool m_Listening = false;
    std::string m_StartLabelKey;
    std::vector<engine::ScopedSubscription> m_Buttons;
    static inline engine::Ref<MainUI_FixedPage> s_Instance;
};

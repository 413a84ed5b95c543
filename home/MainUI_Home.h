#pragma once
// MainUI_Home: page 2 of the home screen, the page shown on arrival. It holds
// the collect-task bar, the two columns of feature buttons, the icons of the
// running events and the decorate button; it decides which event icons show,
// runs the arrival from a level (coins and flowers earned fly in, counters
// catch up, the offer work-flow and the home dialog queue run) and starts the
// decoration guide once.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/notify/Notification.h"
#include "home/Enum_MainHome_But.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class TextGraphic;
class Transform;
} // namespace engine

class MainUI_Home_But;
class MainUI_Task;

/// The home page's controller (a plain object over the page's transform).
class MainUI_Home {
public:
    /// Builds the page over its transform: task bar, columns, buttons and icons,
    /// Play area, decorate button, listeners, column scale.
    explicit MainUI_Home(engine::Transform& trans);
    /// Stops listening (CloseUI does the rest).
    ~MainUI_Home();
    MainUI_Home(const MainUI_Home&) = delete;
    MainUI_Home& operator=(const MainUI_Home&) = delete;

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Transform> m_TopArea;
    engine::Ref<engine::Transform> m_ButPlay;
    engine::Ref<engine::Transform> m_LeftBtnList;
    engine::Ref<engine::Transform> m_RightBtnList;
    std::unique_ptr<MainUI_Task> m_MainUITask;

    engine::Ref<engine::Transform> m_PearlRushBtn;
    engine::Ref<engine::Transform> m_ClimbingTowerBtn;
    engine::Ref<engine::Transform> m_AirshipRaceBtn;
    engine::Ref<engine::Transform> m_HonorPassBtn;
    engine::Ref<engine::Transform> m_SoloRaceBtn;
    engine::Ref<engine::Transform> m_PickOneBtn;
    engine::Ref<engine::Transform> m_LimitedTimePackBtn;
    engine::Ref<engine::Transform> m_WinningStreakBtn;
    engine::Ref<engine::Transform> m_ThreeBoxBtn;
    engine::Ref<engine::Transform> m_ContinuousGiftBtn;
    engine::Ref<engine::Transform> m_CarRaceBtn;
    engine::Ref<engine::Transform> m_HundredRaceBtn;
    engine::Ref<engine::Transform> m_TeamCollectBtn;
    engine::Ref<engine::Transform> m_ConvertStoreBtn;
    engine::Ref<engine::Transform> m_SpaceTripBtn;
    engine::Ref<engine::Transform> m_CardsCollectBtn;
    engine::Ref<engine::Transform> m_GiftPackBtn;
    engine::Ref<engine::Transform> m_ContinuousGiftBtnNew;

    engine::Ref<MainUI_Home_But> m_StarChestBut;
    engine::Ref<MainUI_Home_But> m_GoldReserveBut;
    engine::Ref<MainUI_Home_But> m_ButNoAd;
    engine::Ref<MainUI_Home_But> m_TurnTableBut;
    engine::Ref<MainUI_Home_But> m_DiscountGiftBut;
    engine::Ref<MainUI_Home_But> m_LevelChestBut;
    engine::Ref<MainUI_Home_But> m_SignUpBut;
    engine::Ref<MainUI_Home_But> m_ButFreeCoin;

    engine::Ref<engine::Transform> m_ButDecorate;
    engine::Ref<engine::Transform> mBtnDecorateTip;
    engine::Ref<engine::TextGraphic> m_ButTxt;
    bool IsFirst = false;
    engine::Ref<engine::TextGraphic> m_LevelChestExpText;
    std::int32_t FitTop = 0;

    /// The arrival, on every entry into home.
    void InitPage(bool isFirst, bool playAni);
    /// Closes the box view and event panels, stops listening, destroys the page,
    /// closes the fly-in.
    void CloseUI();
    void HideAdBut();
    void OnInitGoldReserveBtn();
    void OnInitTurnbaleBtn();
    void OnInitAdBtn();
    /// The coin-reserve button's count without the cached coins.
    void OnInitAmassCoinNum(int n);
    /// Flowers (99994): the decorate mark shows exactly when the player has some.
    void RefreshItemId(int itemId);
    engine::Transform* GetSpaceTripButton() const { return m_SpaceTripBtn.Get(); }
    /// Both columns at y -310 with the task bar, -180 without.
    void ShowOrHideTaskPanel(bool show);

    /// An effect "Effects/{name}" at a world position (pooled when recycle), with
    /// its sound.
    engine::Transform* ShowParticleEffect(const std::string& name, const engine::Vector3& position,
                                          const std::string& audio, engine::GameObject* parent, bool recycle);
    /// A pooled effect over the UI: the root at order, every child at 5.
    engine::Transform* ShowUIParticleEffect(const std::string& name, const engine::Vector3& position, int order);

    void PlayLevelChestAni();
    void PlayPopStarAni();
    void DecorateClick();

    /// The home dialog queue has finished: cached flowers fly in, then the
    /// decoration guide check.
    void OnCheckDialogFinish();
    /// Re-evaluates the event icons and re-initialises the remove-ads and
    /// coin-reserve buttons.
    void RefreshMainActivity(const Notification& notification);

    /// The column scale for a screen of that size.
    static float ColumnScale(float width, float height);

private:
    void BindButtons();
    void BindPlayArea();
    void AddOrRemoveListeners(bool add);
    void RefreshEventIcons();
    void RefreshPlayCaption();
    void BackHomeSequence(bool isFirst);
    void BothSideSequenceAni();
    void PlayPopCoinAni();
    void FlyCachedFlowers();
    void DressGuideCheck();
    /// Runs action after seconds on the page's clock; at once, within the call,
    /// for 0 s or less.
    void After(float seconds, std::function<void()> action);
    MainUI_Home_But* InitBut(engine::Ref<MainUI_Home_But>& field, engine::Transform* root, const char* name,
                             Enum_MainHome_But kind);

    bool m_Listening = false;
    /// Expires when the page closes; late callbacks test it before touching the page.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    engine::ScopedSubscription m_SeqFinish;
    engine::ScopedSubscription m_DecorateClick;
    engine::ScopedSubscription m_PlayClick;
};

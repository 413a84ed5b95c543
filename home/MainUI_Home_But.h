#pragma once
// MainUI_Home_But: the component behind every feature button of the home page's side columns. Its
// kind picks how the button decides whether it shows, what its bar, badge and countdown say and what
// a tap opens; a MainHome_But_Msg naming the kind (or Em_All) sets it up again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "home/Enum_MainHome_But.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
class Image;
class TemplateReader;
class TextGraphic;
class Transform;
} // namespace engine

class CountDown;

/// One home feature button.
class MainUI_Home_But : public engine::Component {
public:
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Button> m_But;
    engine::Ref<engine::Image> m_ImgFill;
    engine::Ref<engine::Transform> m_SpineIcon;
    engine::Ref<engine::Transform> m_NormalTrans;
    engine::Ref<engine::TextGraphic> m_TxtNormalDesc;
    engine::Ref<engine::Transform> m_OpenTrans;
    engine::Ref<engine::Transform> m_RedPoint;
    engine::Ref<engine::Transform> m_PropsStartImg;
    engine::Ref<engine::Transform> m_CoinAmassTip;

    Enum_MainHome_But m_emType = Enum_MainHome_But::Em_None;
    bool m_bInited = false;
    bool mMsgFlag = false;
    bool mCounterFlag = false;
    engine::Ref<CountDown> countDown;

    /// Binds the children on first use, stores the kind and runs its set-up.
    void InitButByType(Enum_MainHome_But kind);
    /// Binds the children and starts listening.
    void Init();
    /// Starts or stops listening to MainHome_But_Msg and TodayCountingDown; nothing when unchanged.
    void AddOrRemoveMsg(bool add);
    /// Em_All or the own kind sets the button up again; every other kind does nothing.
    void InitButByMsg(Enum_MainHome_But kind);
    /// The day countdown text, while the kind shows one.
    void OnCountdown(int seconds);
    /// The badge: hidden for n <= 0, else n with the exclamation icon as asked.
    void ShowNumTip(std::int32_t n, bool exclamation);
    void ShowAdBut(bool show);
    /// The remove-ads button must stay hidden: adverts removed, the offer off, or the level too low.
    static bool NoAdBtn();
    /// The coin-reserve amount without the cached coins; with none cached the bar catches up too.
    void OnInitAmassCoinNum(std::int32_t cached);
    /// The bar tweens to the collectable share while the reserve cannot be taken; badge when it can.
    void InitGoldReserveProgress();
    /// As InitGoldReserveProgress, the bar set at once to the share before the cached coins.
    void InitCacheGoldReserveProgress();
    /// The star bar's catch-up, then the star button is set up again.
    void ShowAddStarAni();
    /// Star chest tap, with all owned stars.
    void OnStarButClick();

    /// Number of handlers on the button's tap (tests: repeated set-ups never stack them).
    std::size_t TapHandlerCount() const;

    static void ReadTemplate(engine::TemplateReader&, MainUI_Home_But&) {}

protected:
    void OnDestroy() override;

private:
    void OnMainHomeButMsg(Enum_MainHome_But kind);
    void SetActive(engine::Transform* trans, bool active);
    void SetOpen(bool show);
    void SetParentActive(bool active);
    void ResetTap();
    template <class F>
    void OnTap(F&& handler);

    void InitFreeCoin();
    void InitDayLogin();
    void InitGoldReserve();
    void InitTurntable();
    void InitNoAd();
    void InitDiscountGift();
    void InitLevelChest();
    void InitStar();
};

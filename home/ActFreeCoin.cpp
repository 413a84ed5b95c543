/*
 * Runs a dialog of coin rewards taken floor by floor, with curFloor as the position: lower floors
 * are taken, and a value past kLastFloor means a countdown is shown instead. A click leads to
 * GetReward, either directly or after a video through the wait panel. GetReward credits the coins,
 * advances and stores curFloor and starts the animations, and OnRewardFlown ends the round when
 * the coins have landed. From click to landing isPlayAni blocks further clicks and closing, so
 * each way out of a round has to clear it and show the close button again.
 */
#include "home/ActFreeCoin.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/ActFreeCoinManager.h"
#include "home/Enum_MainHome_But.h"
#include "home/LoadingAdUIPanel.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/UIParticalHelper.h"
#include "services/UserData.h"
#include "shop/PurchaseShop.h"

namespace {

constexpr std::int32_t kCoinId = 99991;
// Floors run from 0 to 4, so curFloor reaches 5 once the last reward is taken; the checks for "all
// taken" are written as curFloor > kLastFloor.
constexpr std::int32_t kLastFloor = 4;

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

} // namespace

void ActFreeCoin::ShowView(std::int32_t nTodayLeft, bool checkNext)
{
    // An open or hidden dialog is reused; the template is loaded only when no live instance is
    // left.
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        ActFreeCoin* dialog = screen != nullptr ? screen->GetComponent<ActFreeCoin>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[ActFreeCoin] ") + kPath + " has no ActFreeCoin");
            return;
        }
        mInstance = dialog;
    }
    // Stored before ShowEx, since RefreshFloor takes the countdown text from it once all floors
    // are taken.
    mNTodayLeft = nTodayLeft;
    mInstance->GetGameObject().SetActive(true);
    mInstance->ShowEx();
    mInstance->CheckNext = checkNext;
}

bool ActFreeCoin::ShowSeq(std::function<void()> closeCallback)
{
    ShowView(UserData::TodayLeftSeconds(), false);
    // ShowView reports a failed load only by leaving mInstance empty. On false the callback has
    // not been handed over, so the caller has to go on by itself.
    if (!mInstance) {
        return false;
    }
    mInstance->SetCloseCallback(std::move(closeCallback));
    return true;
}

engine::GameObject* ActFreeCoin::FloorChild(std::int32_t floor, const char* child) const
{
    // The range check lets callers pass curFloor as it is: after the last floor it is 5, which
    // gives null on a five-floor template. A null child name asks for the cell itself.
    if (!m_ObjFloor || floor < 0 || floor >= static_cast<std::int32_t>(m_ObjFloor->ChildCount())) {
        return nullptr;
    }
    engine::GameObject& cell = m_ObjFloor->GetChild(static_cast<std::size_t>(floor))->GetGameObject();
    return child != nullptr ? cell.Find(child) : &cell;
}

void ActFreeCoin::OnItemAwake()
{
    mInstance = this;
    isMaskClose = false;
    isHaveAd = AdMediationManager::Instance().IsCanShow();
    engine::GameObject* frame = GetGameObject().Find("Frame");
    // A missing frame or child gives null, so one gap in the template does not stop the remaining
    // lookups.
    const auto transformAt = [frame](const char* path) -> engine::Transform* {
        engine::GameObject* object = frame != nullptr ? frame->Find(path) : nullptr;
        return object != nullptr ? &object->GetTransform() : nullptr;
    };
    m_ObjFloor = transformAt("Floor");
    m_ObjSelect = transformAt("Select");
    Bind<engine::Button>(m_ButFreeCoin, frame, "But_freeCoin", kAtPath);
    m_ImgVideo = frame != nullptr ? frame->Find("But_freeCoin/Img_video") : nullptr;
    Bind<engine::TextGraphic>(m_Txt, frame, "But_freeCoin/Text", kAtPath);
    Bind<engine::TextGraphic>(m_TxtLeftTime, frame, "But_freeCoin/Txt_leftTime", kAtPath);
    Bind<engine::Button>(m_ButClose, frame, "But_close", kAtPath);
    m_CoinTrans = transformAt("ImgCoin");
    Bind<engine::TextGraphic>(m_CoinNumTxt, frame, "ImgCoin/Txt", kAtPath);
    // Only these parts are reported. The dialog still carries on without them, which is why the
    // later code tests each reference before using it.
    if (!m_ObjFloor || !m_ObjSelect || !m_ButFreeCoin || !m_ButClose || !m_CoinTrans) {
        engine::Log::Error("[ActFreeCoin] the template lacks Floor, Select, But_freeCoin, But_close or ImgCoin");
    }
    if (m_ButFreeCoin) {
        m_ButFreeCoin->OnClick().Subscribe([this] { OnButFreeCoinClick(); });
    }
    if (m_ButClose) {
        m_ButClose->OnClick().Subscribe([this] { Close(); });
    }
    if (engine::Button* shop = Lookup<engine::Button>(frame, "ImgCoin/ButClick", kAtPath)) {
        shop->OnClick().Subscribe([] {
            // The shop can outlast this dialog, so its callback looks up the current instance and
            // does not capture this one.
            PurchaseShop::ShowView([] {
                if (mInstance) {
                    mInstance->ShowEx();
                }
            });
        });
    }
    if (m_CoinNumTxt) {
        m_CoinNumTxt->SetText(std::to_string(UserData::m_nCoin()));
    }
    // Has to be loaded before the two calls below, which place the marker and draw the floors from
    // it.
    curFloor = UserData::ActFreeCoinCurFloor();
    SelectAni();
    RefreshFloor();
    // The messenger subscribed to is remembered, so that OnItemDestroy can tell whether the
    // current one is still the same.
    m_ListeningOn = &AppMessenger::Instance();
    m_ListeningOn->AddListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                    engine::Delegate<void(int)>::Of(this, &ActFreeCoin::OnTodayCountingDown));
}

void ActFreeCoin::OnItemDestroy()
{
    // If the messenger has been replaced in the meantime, the stored pointer is only compared and
    // dropped, never used.
    if (m_ListeningOn == &AppMessenger::Instance()) {
        m_ListeningOn->RemoveListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                           engine::Delegate<void(int)>::Of(this, &ActFreeCoin::OnTodayCountingDown));
    }
    m_ListeningOn = nullptr;
    // A newer dialog may have registered itself already; its entry must not be cleared by the old
    // one.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void ActFreeCoin::OneSecondExecute()
{
    const bool ready = AdMediationManager::Instance().IsCanShow();
    // The floors are redrawn only when ad readiness changes, not on each call.
    if (ready != isHaveAd) {
        isHaveAd = ready;
        RefreshFloor();
    }
}

void ActFreeCoin::OnTodayCountingDown(int secondsLeft)
{
    // Kept even while floors are left, because RefreshFloor shows the value as soon as the last
    // one is taken.
    mNTodayLeft = secondsLeft;
    if (curFloor > kLastFloor && m_TxtLeftTime) {
        m_TxtLeftTime->SetText(StringTools::GetMinSecond(secondsLeft));
    }
}

void ActFreeCoin::SelectAni()
{
    if (!m_ObjSelect) {
        return;
    }
    engine::Transform& marker = *m_ObjSelect;
    // Old swings are stopped first; otherwise every call would add another endless tween to the
    // same children.
    for (std::size_t i = 0; i < marker.ChildCount() && i < 2; ++i) {
        engine::Tweens::Kill(*marker.GetChild(i));
    }
    if (curFloor > kLastFloor) {
        marker.GetGameObject().SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < marker.ChildCount() && i < 2; ++i) {
        engine::Transform& child = *marker.GetChild(i);
        // The two children swing in opposite directions: one at x = -60 moves to -40 and back, one
        // at 60 moves to 40 and back, half a second each way.
        const float step = i == 0 ? 20.0f : -20.0f;
        engine::Tweens::LocalMoveX(child, child.LocalPosition().x + step, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (engine::GameObject* floor = FloorChild(curFloor, nullptr)) {
        marker.SetLocalPosition(floor->GetTransform().LocalPosition());
    }
}

void ActFreeCoin::RefreshFloor()
{
    const std::optional<ActFreeCoinModel>& config = ActFreeCoinManager::Instance().actFreeCoinConfig;
    const std::size_t floors = m_ObjFloor ? m_ObjFloor->ChildCount() : 0;
    for (std::size_t i = 0; i < floors; ++i) {
        const auto floor = static_cast<std::int32_t>(i);
        // With curFloor 2, floors 0 and 1 show Img_get, floor 2 shows Img_select, and 3 and 4 show
        // neither. With curFloor 5 every floor shows Img_get.
        SetShown(FloorChild(floor, "Img_select"), floor == curFloor);
        SetShown(FloorChild(floor, "Img_get"), floor < curFloor);
        engine::GameObject* text = FloorChild(floor, "Text");
        engine::TextGraphic* label = text != nullptr ? text->GetComponent<engine::TextGraphic>() : nullptr;
        // Floors without a configuration entry keep the text of the template.
        if (label != nullptr && config && i < config->ActInfos.size()) {
            label->SetText(std::to_string(config->ActInfos[i].Num));
        }
    }
    if (m_ButFreeCoin) {
        // Ad readiness gates the button on every floor, including those whose GetWay needs no
        // video; the click handler applies the same test.
        m_ButFreeCoin->SetInteractable(isHaveAd);
    }
    if (curFloor <= kLastFloor) {
        // The video icon appears for GetWay 1 only; a missing configuration or entry hides it.
        const bool video = config && static_cast<std::size_t>(curFloor) < config->ActInfos.size() &&
                           config->ActInfos[static_cast<std::size_t>(curFloor)].GetWay == 1;
        SetShown(m_ImgVideo.Get(), video);
        SetShown(m_Txt ? &m_Txt->GetGameObject() : nullptr, true);
        SetShown(m_TxtLeftTime ? &m_TxtLeftTime->GetGameObject() : nullptr, false);
    } else {
        SetShown(m_Txt ? &m_Txt->GetGameObject() : nullptr, false);
        SetShown(m_TxtLeftTime ? &m_TxtLeftTime->GetGameObject() : nullptr, true);
        if (m_TxtLeftTime) {
            m_TxtLeftTime->SetText(StringTools::GetMinSecond(mNTodayLeft));
        }
        if (m_ButFreeCoin) {
            // Overrides the ad-based state set above, as there is nothing left to claim.
            m_ButFreeCoin->SetInteractable(false);
        }
    }
}

void ActFreeCoin::ShowClose(bool shown)
{
    if (m_ButClose) {
        m_ButClose->GetGameObject().SetActive(shown);
    }
}

void ActFreeCoin::Close()
{
    // Closing is refused during a round, so the dialog stays until the coins have landed or the
    // video attempt has ended.
    if (!Interactable() || isPlayAni) {
        return;
    }
    DialogBase::Close();
    if (CommonHomeGetRewardTip::IsShow()) {
        CommonHomeGetRewardTip::TryClose();
        UserData::bAddCoin(0);
    }
}

void ActFreeCoin::OnButFreeCoinClick()
{
    const std::optional<ActFreeCoinModel>& config = ActFreeCoinManager::Instance().actFreeCoinConfig;
    // The cast also covers a negative curFloor: it becomes a huge unsigned number, fails the size
    // check and the click is ignored.
    if (!isHaveAd || isPlayAni || curFloor > kLastFloor || !config ||
        static_cast<std::size_t>(curFloor) >= config->ActInfos.size()) {
        return;
    }
    // Set before either path starts, so a second click cannot claim the same floor again.
    isPlayAni = true;
    ShowClose(false);
    // GetWay 0 pays out at once; any other value has to pass the wait panel first.
    if (config->ActInfos[static_cast<std::size_t>(curFloor)].GetWay == 0) {
        GetReward();
        return;
    }
    // The panel may answer after the dialog is destroyed, so each callback tests this reference
    // first.
    const engine::Ref<ActFreeCoin> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            if (self) {
                self->GetReward();
            }
        },
        [self] {
            if (self) {
                // Ends the round without a reward; curFloor is unchanged, so the same floor can be
                // tried again.
                self->isPlayAni = false;
                self->ShowClose(true);
            }
        },
        kPlacement,
        [self] {
            // No video came and the wait panel was closed: the dialog gives its close back.
            if (self) {
                self->isPlayAni = false;
                self->ShowClose(true);
            }
        });
}

void ActFreeCoin::GetReward()
{
    const std::optional<ActFreeCoinModel>& config = ActFreeCoinManager::Instance().actFreeCoinConfig;
    if (!config || curFloor < 0 || static_cast<std::size_t>(curFloor) >= config->ActInfos.size()) {
        // The click has already locked the dialog and hidden its close button; returning without
        // undoing both would leave the player stuck.
        isPlayAni = false;
        ShowClose(true);
        return;
    }
    // The floor's coins and the floor taken reach the store in one commit.
    engine::PrefsTransaction grant;
    const std::int32_t floor = curFloor;
    const std::int32_t coins = config->ActInfos[static_cast<std::size_t>(floor)].Num;
    if (engine::GameObject* cell = FloorChild(floor, nullptr)) {
        UIParticalHelper::ShowParticleEffect("Ef_CoinGlow", cell->GetTransform().Position(), "", nullptr, true);
    }
    // Credited now, not when the coins land: the flight is only for show, and OnRewardFlown just
    // updates the display and unlocks the dialog.
    UserData::bAddCoin(coins);
    const engine::Vector3 start = m_ButFreeCoin ? m_ButFreeCoin->GetTransform().Position() : GetTransform().Position();
    const engine::Ref<ActFreeCoin> self(this);
    CommonHomeGetRewardTip::Instance().PlayCoinAni(coins, start, m_CoinTrans.Get(), [self] {
        if (self) {
            self->OnRewardFlown();
        }
    });
    SetShown(FloorChild(floor, "Img_select"), false);
    SetShown(FloorChild(floor, "Img_get"), true);
    curFloor += 1;
    // No next floor to move to, so the redraw switches to the countdown straight away.
    if (curFloor > kLastFloor) {
        RefreshFloor();
    } else {
        engine::GameObject* nextSelect = FloorChild(curFloor, "Img_select");
        engine::Image* image = nextSelect != nullptr ? nextSelect->GetComponent<engine::Image>() : nullptr;
        SetShown(nextSelect, true);
        if (image != nullptr) {
            engine::Color color = image->GetColor();
            // Only alpha is cleared, so the next frame is active but invisible until the marker
            // arrives and the fade brings it in.
            color.a = 0.0f;
            image->SetColor(color);
        }
        engine::GameObject* nextCell = FloorChild(curFloor, nullptr);
        if (m_ObjSelect && nextCell != nullptr) {
            engine::Sequence& move = engine::Tweens::NewSequence();
            // The steps run in turn: 1 second of movement, 0.5 seconds of fading, then the redraw
            // at 1.5 seconds. Only y is animated, so the marker keeps its x from floor to floor.
            move.Append(engine::Tweens::LocalMoveY(*m_ObjSelect, nextCell->GetTransform().LocalPosition().y, 1.0f));
            if (image != nullptr) {
                move.Append(engine::Tweens::Fade(*image, 1.0f, 0.5f));
            }
            move.AppendCallback([self] {
                if (self) {
                    self->RefreshFloor();
                }
            });
            move.SetTarget(engine::Tweens::TargetOf(*m_ObjSelect));
        } else {
            RefreshFloor();
        }
    }
    // Stores the advanced value while the transaction opened above is still in scope, so it
    // belongs to the same commit as the coins.
    UserData::SetActFreeCoinCurFloor(curFloor);
    AppMessenger::Instance().Broadcast<Enum_MainHome_But>(static_cast<int>(MessageDefines::MainHome_But_Msg),
                                                          Enum_MainHome_But::Em_ButFreeCoin);
}

void ActFreeCoin::OnRewardFlown()
{
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), kCoinId);
    // Cleared before the Close below, which returns without effect while it is set.
    isPlayAni = false;
    ShowClose(true);
    if (m_CoinNumTxt) {
        m_CoinNumTxt->SetText(std::to_string(UserData::m_nCoin()));
    }
    // curFloor was advanced in GetReward, so this is true right after the last floor's coins have
    // landed.
    if (curFloor > kLastFloor) {
        Close();
    }
}

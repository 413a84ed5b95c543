/*
 * Runs the lucky wheel, where a watched video pays for one spin. Init binds the template's
 * controls and draws the sectors and progress boxes; OnStartBtnClick then draws the sector before
 * the video starts. OnVideoSuccess credits the prize and any box reached, and after that the turn,
 * the prize flight and the box chest follow one another through callbacks until SpinDone unlocks
 * the wheel. isTurning blocks a second spin meanwhile, and the hidden close button blocks closing.
 * Callbacks that outlast a frame hold a Ref to the panel, since it may be destroyed before they
 * run.
 */
#include "home/TurntableUIPanel.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/LoadingAdUIPanel.h"
#include "home/MainUIPanel.h"
#include "home/TurntableBoxes.h"
#include "rewards/CommonAwardItemCell.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/HomeRewardInfo.h"
#include "rewards/OpenChest.h"
#include "services/UserData.h"

namespace {

constexpr std::int32_t kCoinId = 99991;
// Prizes with this id take their own path: the amount is cached at the video and handed to
// EnergyController after the flight, instead of going through bAddItem.
constexpr std::int32_t kLivesTimeId = 99993;
// The spin count at which the progress starts over, and also the full scale of the bar and of the
// box positions.
constexpr int kCycle = 80;
constexpr float kIdleDegreesPerSecond = 60.0f; // -360 degrees in 6 s

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Null when the list is missing or k is past its end; a negative k becomes a huge unsigned value
// and fails the same test.
engine::GameObject* Marker(engine::Transform* list, int k)
{
    return list != nullptr && static_cast<std::size_t>(k) < list->ChildCount()
               ? &list->GetChild(static_cast<std::size_t>(k))->GetGameObject()
               : nullptr;
}

} // namespace

TurntableUIPanel& TurntableUIPanel::Instance()
{
    if (!instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            // A missing template still yields a panel, on a bare object, because callers get a
            // reference. Init then finds no controls, and the code that uses them tests for that.
            engine::Log::Error(std::string("[TurntableUIPanel] ") + kPath + " did not load");
            engine::GameObject& bare = engine::RectTransform::CreateObject("TurntableUIPanel").GetGameObject();
            screen = &bare;
        }
        TurntableUIPanel& panel = screen->GetOrAddComponent<TurntableUIPanel>();
        // Set before Init, so a call to Instance() from within Init gets this panel instead of
        // loading a second one.
        instance = &panel;
        panel.Init(screen->GetTransform());
    }
    return *instance;
}

// The face angle that ends a spin on sector: whole turns plus the sector's share, negative to keep
// the idle direction. If rounds were 3 and awardNum 8, sector 2 would give -(1080 + 90) = -1170.
// It is measured from zero, not from where the face stands.
float TurntableUIPanel::TargetAngle(int sector)
{
    return -(360.0f * rounds + 360.0f / awardNum * static_cast<float>(sector));
}

void TurntableUIPanel::ShowTurntableUIPanel() { Show(); }

void TurntableUIPanel::Init(engine::Transform& root)
{
    // A second run would subscribe the button handlers twice, so that one click would act twice.
    if (m_Inited) {
        return;
    }
    m_Inited = true;
    engine::GameObject& self = root.GetGameObject();
    m_Trans = &root;
    Bind<engine::Button>(m_CloseBtn, self, "closeBtn");
    engine::GameObject* fgParent = Lookup<engine::GameObject>(self, "turntableFgParent");
    m_TurntableFgParentTran = fgParent != nullptr ? &fgParent->GetTransform() : nullptr;
    engine::GameObject* fg = Lookup<engine::GameObject>(self, "turntableFg");
    m_TurntableFgTran = fg != nullptr ? &fg->GetTransform() : nullptr;
    engine::GameObject* rewards = Lookup<engine::GameObject>(self, "rewardList");
    m_RewardListTrans = rewards != nullptr ? &rewards->GetTransform() : nullptr;
    engine::GameObject* pointer = Lookup<engine::GameObject>(self, "pointerIcon");
    m_PointerTrans = pointer != nullptr ? &pointer->GetTransform() : nullptr;
    Bind<engine::Button>(m_StartBtn, self, "startBtn");
    Bind<engine::Image>(m_proFg, self, "proFg");
    engine::GameObject* boxes = Lookup<engine::GameObject>(self, "proRewardList");
    m_ProRewardList = boxes != nullptr ? &boxes->GetTransform() : nullptr;
    Bind<engine::GameObject>(m_RedPoint, self, "RedPoint");
    Bind<engine::TextGraphic>(m_PointNum, self, "pointNum");
    Bind<engine::GameObject>(m_DisableBtnBg, self, "disableBtnBg");
    engine::GameObject* time = Lookup<engine::GameObject>(self, "turntableBg");
    time = time != nullptr ? time->Find("timeMask/timeText") : nullptr;
    m_TimeText = time != nullptr ? time->GetComponent<engine::TextGraphic>() : nullptr;
    Bind<engine::TextGraphic>(m_turnNumText, self, "turnNum");
    Bind<engine::GameObject>(m_lightOn, self, "light_1");
    Bind<engine::GameObject>(m_lightOff, self, "light_2");
    // Only reported: Init goes on, and each later use checks its control.
    if (!m_CloseBtn || !m_TurntableFgTran || !m_RewardListTrans || !m_StartBtn || !m_proFg || !m_ProRewardList) {
        engine::Log::Error("[TurntableUIPanel] the template lacks a control of the wheel");
    }
    if (m_CloseBtn) {
        m_CloseBtn->OnClick().Subscribe([this] { OnCloseBtnClick(); });
    }
    if (m_StartBtn) {
        m_StartBtn->OnClick().Subscribe([this] { OnStartBtnClick(); });
    }
    // A tap on the panel itself closes an open box preview; the button is added if the template
    // has none there.
    self.GetOrAddComponent<engine::Button>().OnClick().Subscribe([this] { HideCacheDetailePop(); });
    if (engine::GameObject* backdrop = Lookup<engine::GameObject>(self, "imgBg")) {
        maskCloseBtn = &backdrop->GetOrAddComponent<engine::Button>();
        // The backdrop shares the close button's handler, so it is also blocked while that button
        // is hidden during a spin.
        maskCloseBtn->OnClick().Subscribe([this] { OnCloseBtnClick(); });
    }
    // The boxes are children 1 to 4 of the list; child 0 gets no preview.
    for (int k = 1; k <= 4; ++k) {
        if (engine::Button* preview = Marker(m_ProRewardList.Get(), k) != nullptr
                                          ? Marker(m_ProRewardList.Get(), k)->GetComponent<engine::Button>()
                                          : nullptr) {
            engine::Transform* marker = &Marker(m_ProRewardList.Get(), k)->GetTransform();
            preview->OnClick().Subscribe([this, marker] { OnDetailBtnClick(*marker); });
        }
    }

    // Both lists must be filled before InitBoxProRewardList(true) below, which indexes them
    // through FillBoxPreview.
    boxRewardList = {boxRewardList1, boxRewardList2, boxRewardList3, boxRewardList4};
    m_BoxCells.assign(4, {});
    // Read before InitRedPoint, which uses it to decide whether the start button is covered.
    isHaveAd = AdMediationManager::Instance().IsCanShow();
    if (m_turnNumText) {
        m_turnNumText->SetText(std::to_string(UserData::m_nTurntableNum));
    }
    // Sector icons.
    for (std::size_t i = 0; m_RewardListTrans && i < m_RewardListTrans->ChildCount() && i < initRewardList.size();
         ++i) {
        engine::GameObject& icon = m_RewardListTrans->GetChild(i)->GetGameObject();
        const ItemProp& prize = initRewardList[i];
        if (engine::Image* image = icon.GetComponent<engine::Image>()) {
            // The coin's sprite has its own name and atlas; other prizes build the name from their
            // id, so id 5 would ask for "Items_5".
            image->SetSprite(prize.itemID == kCoinId ? SpritesTool::GetSpriteByName("ShopUI_16", "ShopAtlas", false)
                                                     : SpritesTool::GetSpriteByName(
                                                           "Items_" + std::to_string(prize.itemID), "ImgAtlas", false));
            image->SetNativeSize();
        }
        engine::GameObject* num = icon.Find("rewardNum");
        engine::GameObject* badge = icon.Find("endlessImg");
        engine::TextGraphic* numText = num != nullptr ? num->GetComponent<engine::TextGraphic>() : nullptr;
        engine::TextGraphic* badgeText = badge != nullptr && badge->Find("timeText") != nullptr
                                             ? badge->Find("timeText")->GetComponent<engine::TextGraphic>()
                                             : nullptr;
        if (numText != nullptr) {
            numText->SetText(prize.itemID == kLivesTimeId ? StringTools::GetEnergyVIP(prize.itemNum)
                                                          : "x" + std::to_string(prize.itemNum));
        }
        if (badgeText != nullptr) {
            badgeText->SetText(StringTools::GetEnergyVIP(prize.itemNum));
        }
        // Both labels have been filled by now, and this picks the one to show: the badge for a
        // timed item, else the plain count.
        const bool timed = UserData::JudgeIsEndlessItemId(prize.itemID);
        SetShown(num, !timed);
        SetShown(badge, timed);
    }
    InitBoxProRewardList(true);
    InitRedPoint();
    StartIdle();
    m_ListeningOn = &AppMessenger::Instance();
    m_ListeningOn->AddListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                    engine::Delegate<void(int)>::Of(this, &TurntableUIPanel::InitTimeCd));
    // Called after the listener is in place, so a countdown message sent from here would reach
    // InitTimeCd.
    UserData::MsgTodayLeftSecond();
}

void TurntableUIPanel::InitTimeCd(int secondsLeft)
{
    if (m_TimeText) {
        m_TimeText->SetText(StringTools::GetMinSecond(secondsLeft));
    }
}

void TurntableUIPanel::OneSecondExecute()
{
    const bool ready = AdMediationManager::Instance().IsCanShow();
    // Ad readiness is polled, and the button is redrawn only when it has changed.
    if (ready != isHaveAd) {
        isHaveAd = ready;
        InitRedPoint();
    }
}

void TurntableUIPanel::InitRedPoint()
{
    const std::int32_t spins = UserData::m_nCacheTodayTurnCount;
    // The cover needs just one of two reasons, no spins left or no ad ready, while the red dot
    // below looks at the spins alone.
    SetShown(m_DisableBtnBg.Get(), spins >= todayMaxTurnCount || !isHaveAd);
    if (m_PointNum) {
        // Held at zero if the stored count is above the limit: 7 spins of a limit of 5 show 0, not
        // -2.
        m_PointNum->SetText(std::to_string(std::max(0, todayMaxTurnCount - spins)));
    }
    SetShown(m_RedPoint.Get(), spins < todayMaxTurnCount);
}

// box counts from 0 here, while the markers count from 1, so box 0 fills marker 1. The old cells
// go back to the pool first, otherwise a refill would leave them beside the new ones.
void TurntableUIPanel::FillBoxPreview(int box)
{
    engine::GameObject* marker = Marker(m_ProRewardList.Get(), box + 1);
    engine::GameObject* mask = marker != nullptr ? marker->Find("itemListMask") : nullptr;
    if (mask == nullptr) {
        return;
    }
    for (const engine::Ref<CommonAwardItemCell>& cell : m_BoxCells[static_cast<std::size_t>(box)]) {
        if (cell) {
            // The pool of reward cells is one of transforms, shared with every other screen that shows them.
            PoolManager::Instance().Recyle(&cell->GetTransform(), CommonAwardItemCell::kPath);
        }
    }
    m_BoxCells[static_cast<std::size_t>(box)].clear();
    for (const ItemProp& reward : boxRewardList[static_cast<std::size_t>(box)]) {
        engine::GameObject* made = UserData::CreatCommonAwardItemCell();
        CommonAwardItemCell* cell = made != nullptr ? made->GetComponent<CommonAwardItemCell>() : nullptr;
        if (cell == nullptr) {
            continue;
        }
        cell->GetTransform().SetParent(&mask->GetTransform(), false);
        cell->GetGameObject().SetActive(true);
        cell->InitCellData(reward.itemID, reward.itemNum, AwardCellShowType::DialogBox, mask->GetTransform().Position(),
                           1.0f, 0);
        m_BoxCells[static_cast<std::size_t>(box)].emplace_back(cell);
    }
}

void TurntableUIPanel::InitBoxProRewardList(bool first)
{
    std::int32_t n = UserData::m_nTurntableNum;
    // A full cycle is reset here and not when the spin is counted, because JudgeBoxReward still
    // has to read the count that reached the box. A full count left by a spin that was cut short
    // is reset at the next opening; its box was credited with the spin.
    if (n >= kCycle) {
        UserData::AddTurntableNum(0, true);
        n = 0;
    }
    // The float cast keeps the fraction: 20 of 80 spins give 0.25, where integer division would
    // give 0.
    const float fill = static_cast<float>(n) / kCycle;
    if (m_proFg) {
        if (first) {
            m_proFg->SetFillAmount(fill);
        } else {
            engine::Tweens::FillAmount(*m_proFg, fill, 0.2f);
        }
    }
    for (int k = 1; k <= 4; ++k) {
        engine::GameObject* marker = Marker(m_ProRewardList.Get(), k);
        if (marker == nullptr) {
            continue;
        }
        if (engine::GameObject* label = marker->Find("proLabel")) {
            if (engine::TextGraphic* text = label->GetComponent<engine::TextGraphic>()) {
                text->SetText(std::to_string(boxProgressCountList[static_cast<std::size_t>(k)]));
            }
        }
        // Previews and positions are set up once, on opening; later calls refresh just the bar and
        // the labels.
        if (!first) {
            continue;
        }
        SetShown(marker->Find("itemListMask"), false);
        SetShown(marker->Find("cornerImg"), false);
        FillBoxPreview(k - 1);
        if (engine::RectTransform* rect = engine::RectTransform::Of(*marker)) {
            // Places the box along the bar in proportion to its spin count: one at 20 spins sits a
            // quarter of boxMaxX past the start offset. The template's y is kept.
            const float x = boxInitX +
                            boxMaxX * (static_cast<float>(boxProgressCountList[static_cast<std::size_t>(k)]) / kCycle) -
                            240.0f;
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
        }
    }
}

void TurntableUIPanel::SetFace(float angle)
{
    // The angle is kept as a plain number because a rotation cannot tell whole turns apart, and
    // both the spin and the idle turn continue from it.
    m_FaceAngle = angle;
    if (m_TurntableFgTran) {
        m_TurntableFgTran->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    }
}

void TurntableUIPanel::StartIdle() { m_Idle = true; }

// Must be called before a spin's tween starts, or OneFrameExecute would write the angle as well.
void TurntableUIPanel::StopIdle() { m_Idle = false; }

void TurntableUIPanel::OneFrameExecute()
{
    if (m_Idle) {
        // Kept within one turn while idle; a spin starts from where the face stands.
        float angle = m_FaceAngle - kIdleDegreesPerSecond * engine::Time::DeltaTime();
        // After a spin the angle is several turns down, and one turn is given back per frame:
        // about -1170 becomes -810, -450 and then -90. The face does not jump, as whole turns look
        // the same.
        if (angle <= -360.0f) {
            angle += 360.0f;
        }
        SetFace(angle);
    }
}

void TurntableUIPanel::ShowClose(bool shown)
{
    if (m_CloseBtn) {
        m_CloseBtn->GetGameObject().SetActive(shown);
    }
}

void TurntableUIPanel::OnStartBtnClick()
{
    // The button can still be clicked in these states, so the daily limit, the ad and a running
    // spin are checked here too.
    if (UserData::m_nCacheTodayTurnCount >= todayMaxTurnCount || !isHaveAd || isTurning) {
        return;
    }
    isTurning = true;
    ShowClose(false);
    HideCacheDetailePop();
    // The sector is drawn before the video, from the override if one is set, else by the weights
    // in rewardParr.
    const int sector = s_DrawOverride ? s_DrawOverride() : UserData::Probabilitys(rewardParr);
    engine::Log::Info("INDEX????" + std::to_string(sector));
    // Kept for OnVideoSuccess to credit. The success callback below clamps the sector in the same
    // way, so the wheel stops on the prize that was given.
    curItemProp = initRewardList[static_cast<std::size_t>(std::clamp(sector, 0, awardNum - 1))];
    StopIdle();
    const engine::Ref<TurntableUIPanel> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self, sector] {
            if (self) {
                self->OnVideoSuccess(std::clamp(sector, 0, awardNum - 1));
            }
        },
        [self] {
            if (self) {
                self->OnVideoFail();
            }
        },
        kPlacement,
        [self] {
            // No video came and the wait panel was closed: the wheel gives its close back.
            if (self) {
                self->OnVideoFail();
            }
        });
}

void TurntableUIPanel::OnVideoFail()
{
    // Undoes the lock set by OnStartBtnClick. No spin has been counted or prize credited at this
    // point, so there is nothing else to take back.
    isTurning = false;
    ShowClose(true);
    StartIdle();
}

void TurntableUIPanel::OnVideoSuccess(int sector)
{
    {
        // The watched video decides the spin: today's count, the cycle's count, the prize and the box
        // that count reaches are the player's in one commit; the turn, the flight and the box only
        // show them.
        engine::PrefsTransaction spin;
        UserData::AddTodayTurnCount(1, false);
        UserData::AddTurntableNum(1, false);
        if (curItemProp.itemID == kLivesTimeId) {
            UserData::AddCacheEnergyNum(curItemProp.itemNum);
        } else {
            UserData::bAddItem(curItemProp.itemID, curItemProp.itemNum, false);
        }
        // Read after the cycle's count has gone up, since the box depends on the new count.
        const int box = BoxReachedBy(UserData::m_nTurntableNum);
        if (box > 0) {
            OpenChest::CreditRewards(BoxRewards(box));
        }
    }
    // The block above has ended the transaction, so the display starts after the spin is booked.
    InitRedPoint();
    const engine::Ref<TurntableUIPanel> self(this);
    const float from = m_FaceAngle;
    const float to = TargetAngle(sector);
    m_Turn = engine::Tweens::Float(from, to, 3.0f,
                                   [self](float angle) {
                                       if (self) {
                                           self->SetFace(angle);
                                       }
                                   })
                 .SetEase(engine::Ease::InOutExpo)
                 .SetTarget(engine::Tweens::TargetOf(GetGameObject()))
                 .OnComplete([self, sector] {
                     if (self) {
                         // TurntableComplete takes the flight's starting icon from this index.
                         self->cacheIndex = sector;
                         self->TurntableComplete();
                     }
                 });
    SetShown(m_lightOn.Get(), true);
    SetShown(m_lightOff.Get(), false);
    engine::Sequence& lights = engine::Tweens::NewSequence();
    // 15 blinks of two 0.1 s steps last 3 s, the same as the turn, and end with the first light
    // on.
    for (int blink = 0; blink < 15; ++blink) {
        lights.AppendInterval(0.1f).AppendCallback([self] {
            if (self) {
                SetShown(self->m_lightOn.Get(), false);
                SetShown(self->m_lightOff.Get(), true);
            }
        });
        lights.AppendInterval(0.1f).AppendCallback([self] {
            if (self) {
                SetShown(self->m_lightOn.Get(), true);
                SetShown(self->m_lightOff.Get(), false);
            }
        });
    }
    lights.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    m_Lights = lights;
}

void TurntableUIPanel::TurntableComplete()
{
    // Copied, because the flight's callback runs later and must not depend on the member.
    const ItemProp prize = curItemProp;
    engine::Transform* icon =
        m_RewardListTrans && static_cast<std::size_t>(cacheIndex) < m_RewardListTrans->ChildCount()
            ? m_RewardListTrans->GetChild(static_cast<std::size_t>(cacheIndex))
            : nullptr;
    // The prize flies from its sector icon to the start button; the panel's own position stands in
    // for whichever is missing.
    const engine::Vector3 start = icon != nullptr ? icon->Position() : GetTransform().Position();
    const engine::Vector3 target = m_StartBtn ? m_StartBtn->GetTransform().Position() : GetTransform().Position();
    const engine::Ref<TurntableUIPanel> self(this);
    CommonHomeGetRewardTip::Instance().PlaySpottingItemAni(
        {HomeRewardInfo(prize.itemID, prize.itemNum, start, target)},
        [self, prize] {
            // Runs even if the panel has gone, so the cached lives time still reaches
            // EnergyController. Handing it over and updating the cache share one transaction.
            if (prize.itemID == kLivesTimeId) {
                engine::PrefsTransaction credit;
                EnergyController::Instance().AddEnergyVipTime(UserData::m_nCacheEnergyNum, true);
                UserData::AddCacheEnergyNum(-1);
            } else {
                // Adds zero because OnVideoSuccess has already credited the item; the real amount
                // here would pay it twice.
                UserData::bAddItem(prize.itemID, 0, false);
                AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), kCoinId);
            }
            // If the panel has gone, the box display is skipped but its rewards are not lost, as
            // they were credited with the spin.
            if (self) {
                self->JudgeBoxReward([self] {
                    if (self) {
                        self->SpinDone();
                    }
                });
            }
        },
        m_StartBtn ? &m_StartBtn->GetTransform() : nullptr);
}

// The match is exact, so a box opens on the spin that reaches its count and not on later ones.
// With entries 0, 10, 30, a count of 30 gives box 2 and 31 gives 0. A match on entry 0 also means
// no box.
int TurntableUIPanel::BoxReachedBy(std::int32_t spins) const
{
    const auto found = std::find(boxProgressCountList.begin(), boxProgressCountList.end(), spins);
    const auto k = static_cast<int>(found - boxProgressCountList.begin());
    return found == boxProgressCountList.end() ? 0 : k;
}

std::vector<ChestItemInfo> TurntableUIPanel::BoxRewards(int box) const
{
    std::vector<ChestItemInfo> rewards;
    // Boxes count from 1 here and the reward lists from 0. The caller must pass a box of at least
    // 1, so 0 from BoxReachedBy has to be filtered out first.
    for (const ItemProp& item : boxRewardList[static_cast<std::size_t>(box - 1)]) {
        rewards.push_back({item.itemID, item.itemNum});
    }
    return rewards;
}

void TurntableUIPanel::JudgeBoxReward(std::function<void()> done)
{
    const int k = BoxReachedBy(UserData::m_nTurntableNum);
    if (k == 0) {
        // done must run on this path too, or the wheel would stay locked.
        done();
        return;
    }
    // Granted with the spin that reached the box; the box animation and the chest show them.
    const std::vector<ChestItemInfo> rewards = BoxRewards(k);
    engine::GameObject* marker = Marker(m_ProRewardList.Get(), k);
    // The marker is hidden while the box animation plays in its place, and comes back when the
    // chest closes.
    SetShown(marker, false);
    const std::string skin = std::to_string(std::clamp(k, 1, 4));
    const engine::Vector3 at = marker != nullptr ? marker->GetTransform().Position() : GetTransform().Position();
    // Held as a Ref because the marker may be destroyed while the chest is open; SetShown then
    // gets null and does nothing.
    const engine::Ref<engine::GameObject> markerRef(marker);
    TurntableBoxes::Open(rewards, skin, at, [markerRef, done] {
        SetShown(markerRef.Get(), true);
        done();
    });
}

void TurntableUIPanel::SpinDone()
{
    isTurning = false;
    // Comes before the label below, so that the label shows the count after a full cycle has been
    // reset.
    InitBoxProRewardList(false);
    if (m_turnNumText) {
        m_turnNumText->SetText(std::to_string(UserData::m_nTurntableNum));
    }
    ShowClose(true);
    StartIdle();
}

void TurntableUIPanel::OnDetailBtnClick(engine::Transform& marker)
{
    // Closes the preview opened before, so that one at most is open.
    HideCacheDetailePop();
    SetShown(marker.GetGameObject().Find("itemListMask"), true);
    SetShown(marker.GetGameObject().Find("cornerImg"), true);
    curClickBtn = &marker;
}

void TurntableUIPanel::HideCacheDetailePop()
{
    if (curClickBtn) {
        SetShown(curClickBtn->GetGameObject().Find("itemListMask"), false);
        SetShown(curClickBtn->GetGameObject().Find("cornerImg"), false);
    }
    curClickBtn = nullptr;
}

void TurntableUIPanel::OnCloseBtnClick()
{
    // The close button's own visibility is the lock: ShowClose(false) during a spin also stops a
    // backdrop tap from closing the panel.
    if (!m_CloseBtn || !m_CloseBtn->GetGameObject().ActiveSelf()) {
        return;
    }
    CloseUI();
    if (MainUIPanel* home = MainUIPanel::Existing(); home != nullptr && home->m_HomePage != nullptr) {
        home->m_HomePage->OnInitTurnbaleBtn();
    }
}

void TurntableUIPanel::StopListening()
{
    // Only the address is compared, so if the messenger has been replaced since Init the old one
    // is not touched.
    if (m_ListeningOn == &AppMessenger::Instance()) {
        m_ListeningOn->RemoveListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                           engine::Delegate<void(int)>::Of(this, &TurntableUIPanel::InitTimeCd));
    }
    m_ListeningOn = nullptr;
    // A closed panel is freed later, perhaps after a new one has registered, and must not clear
    // that one's reference.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void TurntableUIPanel::CloseUI()
{
    // Done before the destroy, so Instance() loads a fresh panel from here on instead of returning
    // this one.
    StopListening();
    Hide(true);
    engine::Destroy(GetGameObject());
}

// Covers a panel destroyed without CloseUI; after CloseUI the second call finds nothing left to
// remove.
void TurntableUIPanel::OnItemDestroy() { StopListening(); }

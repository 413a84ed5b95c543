/*
 * Flies reward icons from a start point to the counters and buttons of the screen below, and
 * closes the overlay when they have landed. The Play calls turn a reward into a Flight, whose
 * timers call CreateIcon; an arriving icon calls LandIcon, and the last one calls EndFlight.
 * Timers and icons carry the flight's id and look it up again, and done and m_Closed make late
 * arrivals harmless. Coin flights only move the displayed number, while a lives time flight also
 * credits the cached time. RequestClose waits for running flights, whereas CloseUI settles them at
 * once.
 */
#include "rewards/RewardFlyOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "rewards/UIParticalHelper.h"
#include "services/GameData.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"
#include "shop/PurchaseShop.h"

#include <algorithm>
#include <memory>

namespace {

using engine::Ease;
using engine::Vector3;
namespace Tweens = engine::Tweens;

constexpr std::int32_t kCoin = 99991;
constexpr std::int32_t kLivesTime = 99993;
constexpr std::int32_t kFlower = 99994;
// Wait before the first icon of a flight; the win copy starts without it.
constexpr float kLeadTime = 0.2f;
constexpr float kLabelBase = 0.315f;

// The two ranges differ in 500000 alone: it is a card collection item but not a pack, so Sort
// leaves it among the ordinary items.
bool IsCardPack(std::int32_t id) { return id >= 500001 && id <= 500005; }
bool IsCardCollectItem(std::int32_t id) { return id >= 500000 && id <= 500005; }

// A random shift within the popCoinOffX and popCoinOffY limits on either side, with z left at 0.
// CreateIcon draws a new one for each coin, so the coins of a flight do not lie on top of each
// other.
Vector3 RandomOffset()
{
    return Vector3(engine::Random::Range(-RewardFlyOverlay::popCoinOffX, RewardFlyOverlay::popCoinOffX),
                   engine::Random::Range(-RewardFlyOverlay::popCoinOffY, RewardFlyOverlay::popCoinOffY), 0.0f);
}

// A count of 0 skips its kind: the callback runs at once.
int ArriveOrder() { return GameData::CurScene == GameScene::Game ? 20 : 5; }

void Broadcast(MessageDefines id, int value) { AppMessenger::Instance().Broadcast<int>(static_cast<int>(id), value); }

} // namespace

// ----- set-up and closing -----

void RewardFlyOverlay::Init(engine::Transform& trans)
{
    ShowFlag() = true;
    m_IsAutoCloseUI = true;
    InitTrans(trans);
    m_Trans = &trans;
    Bind<engine::Transform>(m_Mask, trans, "mask");
    Bind<engine::Transform>(m_CoinPoint, trans, "coinPoint");
    Bind<engine::Transform>(m_FlowerPoint, trans, "flowerPoint");
    Bind<engine::Transform>(m_EnergyPoint, trans, "energyPoint");
    Bind<engine::Transform>(m_ItemListPoint, trans, "itemListPoint");
    if (engine::Transform* label = Lookup<engine::Transform>(trans, "coinNum")) {
        m_CoinNum = label->GetGameObject().GetComponent<engine::TextGraphic>();
    }
    // The overlay's own parts are the fallback targets. An existing shop replaces them; failing
    // that, the open fixed page does, and the home panel on page 0 then redirects lives to the
    // home button. CreateIcon reads these fields when an icon appears, so a later change still
    // affects icons not yet created.
    Bind<engine::Transform>(m_TargetCoinTrans, trans, "ImgCoin");
    Bind<engine::Transform>(m_TargetFlowerTrans, trans, "ImgFlower");
    Bind<engine::Transform>(m_TargetEnergyTrans, trans, "ImgLife");
    Bind<engine::Transform>(m_TargetItemTrans, trans, "butPlay");
    if (PurchaseShop* shop = PurchaseShop::Instance()) {
        m_TargetCoinTrans = shop->m_CoinTrans;
        m_TargetFlowerTrans = shop->m_FlowerTrans;
        m_TargetEnergyTrans = shop->m_EnergyTrans;
        m_TargetItemTrans = shop->m_ButTrans;
    } else if (UIManager::Instance().bIsPageExist<MainUI_FixedPage>()) {
        for (BaseUI* page : UIManager::Instance().OpenPages()) {
            if (auto* bars = dynamic_cast<MainUI_FixedPage*>(page)) {
                m_TargetCoinTrans = bars->m_CoinTrans;
                m_TargetFlowerTrans = bars->m_FlowerTrans;
                m_TargetEnergyTrans = bars->m_LifeTrans;
                m_TargetItemTrans = bars->m_HomeButArea;
                break;
            }
        }
        MainUIPanel* home = MainUIPanel::Existing();
        if (home != nullptr && home->m_nShowingPage == 0) {
            m_TargetEnergyTrans = home->GetHomeBtn();
            // The shop page shows its own coin counter.
            if (home->m_ShopPage != nullptr && home->m_ShopPage->m_CoinTrans) {
                m_TargetCoinTrans = home->m_ShopPage->m_CoinTrans;
            }
        }
    }
    m_CanvasGroup = trans.GetGameObject().GetComponent<engine::FadeGroup>();
    m_FinishCb = nullptr;
    if (m_CoinNum) {
        m_CoinNum->GetGameObject().SetActive(false);
    }
    if (GameData::CurScene == GameScene::Game) {
        itemTargetPosition = m_TargetItemTrans ? m_TargetItemTrans->Position() : Vector3(0.0f, 0.0f, 0.0f);
    } else {
        MainUIPanel* home = MainUIPanel::Existing();
        itemTargetPosition = home != nullptr && home->m_ItemTargetPoint ? home->m_ItemTargetPoint->Position()
                                                                        : Vector3(0.0f, 0.0f, 0.0f);
    }
    Bind<engine::Transform>(m_ClickMask, trans, "clickMask");
    if (m_ClickMask) {
        m_ClickMask->GetGameObject().SetActive(false);
    }
}

std::size_t RewardFlyOverlay::RunningFlights() const
{
    return static_cast<std::size_t>(
        std::count_if(m_Flights.begin(), m_Flights.end(), [](const Flight& f) { return !f.done; }));
}

void RewardFlyOverlay::CloseUI()
{
    if (m_Closed) {
        return;
    }
    // Set before anything else, so that a callback below which asks to close again returns at
    // once.
    m_Closed = true;
    // Settle what still flies: counters take what their coins would have added, lives time is
    // credited, and the callbacks run below once the overlay has gone.
    std::vector<Callback> pending;
    // The callbacks are collected here and not run, because one of them could start a flight and
    // change m_Flights during the loop.
    for (Flight& flight : m_Flights) {
        if (flight.done) {
            continue;
        }
        flight.done = true;
        StopTimers(flight);
        if (flight.kind == Kind::Coin) {
            // What has not reached the counter yet. With 100 coins in 8 icons the share is 12 and
            // the remainder 4; after 3 landings 12 * 5 + 4 = 64 is left to add. A flight closed
            // before its first icon has no coinTarget and uses the overlay's current target.
            const std::int32_t left = flight.share * (flight.needed - flight.landed) + flight.remainder;
            HomeAddCoin(flight.coinTarget ? flight.coinTarget.Get() : m_TargetCoinTrans.Get(), left, false);
        } else if (flight.kind == Kind::Energy) {
            CreditCachedLivesTime();
        }
        pending.push_back(std::move(flight.finishCb));
    }
    // Moved into a local, like the pending list, so the steps after Hide need no flight or
    // callback held by the overlay. The finish callback runs with the show flag still up, the
    // flights' callbacks after it has gone down.
    Callback finish = std::move(m_FinishCb);
    ClearInstance();
    Hide(true);
    if (finish) {
        finish();
    }
    ShowFlag() = false;
    for (Callback& callback : pending) {
        if (callback) {
            callback();
        }
    }
}

void RewardFlyOverlay::OnItemDestroy()
{
    if (m_Closed) {
        return;
    }
    // Gone with a scene load: the lives time still counts; the callers' screens went with the load.
    m_Closed = true;
    // Unlike CloseUI, this drops the flights' callbacks and leaves the coin counters alone.
    // Marking the flights done makes LandIcon ignore an icon that still reports its arrival.
    for (Flight& flight : m_Flights) {
        if (!flight.done && flight.kind == Kind::Energy) {
            CreditCachedLivesTime();
        }
        flight.done = true;
    }
    ShowFlag() = false;
    ClearInstance();
}

void RewardFlyOverlay::RequestClose()
{
    if (m_Closed) {
        return;
    }
    // A close asked for too early is remembered, not refused: EndFlight carries it out when the
    // last running flight ends.
    if (RunningFlights() > 0) {
        m_CloseWhenIdle = true;
        return;
    }
    CloseUI();
}

// ----- flights -----

RewardFlyOverlay::Flight& RewardFlyOverlay::StartFlight(Kind kind, std::int32_t needed, Callback finishCb)
{
    // The flight is on the list from here on, so RunningFlights counts it before its first icon
    // exists and a close request in the meantime waits. Callers should keep the id and not the
    // returned reference, which another flight being added may invalidate.
    Flight flight;
    flight.id = m_NextFlightId++;
    flight.kind = kind;
    flight.needed = needed;
    flight.finishCb = std::move(finishCb);
    m_Flights.push_back(std::move(flight));
    return m_Flights.back();
}

RewardFlyOverlay::Flight* RewardFlyOverlay::FindFlight(int id)
{
    for (Flight& flight : m_Flights) {
        if (flight.id == id) {
            return &flight;
        }
    }
    return nullptr;
}

void RewardFlyOverlay::StopTimers(Flight& flight)
{
    for (const engine::RoutineHandle& timer : flight.timers) {
        StopRoutine(timer);
    }
    flight.timers.clear();
}

void RewardFlyOverlay::EndFlight(int id)
{
    Flight* flight = FindFlight(id);
    if (flight == nullptr || flight->done) {
        return;
    }
    // Marked done before the close test, so this flight no longer counts as running, and before
    // the callback, so a second call for the same id returns above.
    flight->done = true;
    StopTimers(*flight);
    // Taken out of the flight first: closing or the callback itself may change the list, after
    // which the flight pointer must not be used.
    Callback finish = std::move(flight->finishCb);
    // The close comes before the callback, so the caller's code normally finds the overlay already
    // closing. With auto-close on and other flights still in the air, RequestClose merely sets
    // m_CloseWhenIdle.
    if (!m_Closed && (m_IsAutoCloseUI || (m_CloseWhenIdle && RunningFlights() == 0))) {
        RequestClose();
    }
    if (finish) {
        finish();
    }
    // Tested afresh because the callback may have closed the overlay, asked for a close or started
    // new flights.
    if (!m_Closed && m_CloseWhenIdle && RunningFlights() == 0) {
        CloseUI();
    }
}

// Handles a count of 0 for the Play calls: the callback runs before the Play call returns, and
// true tells the caller to start no flight. Code that passes a callback must therefore be ready
// for it at the time of the call. m_Closed is read after the callback, which may itself have
// closed the overlay.
bool RewardFlyOverlay::EndsEmpty(std::int32_t count, const Callback& finishCb)
{
    if (count != 0) {
        return false;
    }
    if (finishCb) {
        finishCb();
    }
    if (!m_Closed) {
        StartRoutine(CloseWhenNothingFlies());
    }
    return true;
}

engine::Routine RewardFlyOverlay::CloseWhenNothingFlies()
{
    // A frame later: calls made with this one (the other groups of a list) may start flights of their
    // own. With nothing flying, the overlay and its click mask go as a finished flight would take them.
    co_await engine::NextFrame();
    if (!m_Closed && RunningFlights() == 0 && (m_IsAutoCloseUI || m_CloseWhenIdle)) {
        RequestClose();
    }
}

// The action is taken by value because the routine outlives the call that starts it. Both branches
// wait before the action runs.
engine::Routine RewardFlyOverlay::RunAfter(float seconds, bool nextFrame, std::function<void()> action)
{
    if (nextFrame) {
        co_await engine::NextFrame();
    } else {
        co_await engine::WaitForSeconds(seconds);
    }
    action();
}

void RewardFlyOverlay::Schedule(Flight& flight, float seconds, std::function<void()> action)
{
    // A delay of 0 becomes a wait for the next frame, so the action does not run inside this call.
    // The handle is kept with the flight so that StopTimers can cancel icons that have not
    // appeared yet.
    flight.timers.push_back(StartRoutine(RunAfter(seconds, seconds <= 0.0f, std::move(action))));
}

StarAni* RewardFlyOverlay::TakeIcon()
{
    StarAni* icon = StarAni::FromPool();
    if (icon == nullptr) {
        return nullptr;
    }
    engine::GameObject& object = icon->GetGameObject();
    // A pooled icon may carry the state of its last use, so parent, rotation, scale and visibility
    // are set again. The win copy leaves the rotation as it is.
    object.SetParent(m_Trans ? &m_Trans->GetGameObject() : &GetGameObject(), false);
    if (!IsWinCopy()) {
        object.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    }
    object.GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    object.SetActive(true);
    return icon;
}

// A target can mark the exact landing spot with a child named "targetIcon"; without one, its own
// position is used.
Vector3 RewardFlyOverlay::TargetPoint(engine::Transform& target)
{
    engine::Transform* icon = Lookup<engine::Transform>(target, "targetIcon");
    return icon != nullptr ? icon->Position() : target.Position();
}

engine::Transform* RewardFlyOverlay::HomeButton() const
{
    MainUIPanel* home = MainUIPanel::Existing();
    return home != nullptr ? home->GetHomeBtn() : nullptr;
}

// ----- coins, flowers, lives time -----

void RewardFlyOverlay::PlayCoinAni(std::int32_t coinNum, const Vector3& startPos, engine::Transform* targetTrans,
                                   Callback finishCb)
{
    if (EndsEmpty(coinNum, finishCb)) {
        return;
    }
    // The new target stays for later coin flights too, not just this one. It is set after the
    // check for 0, so an empty call leaves the old target. A null target lets the flight start,
    // but CreateIcon then ends it without icons.
    m_TargetCoinTrans = targetTrans;
    const Vector3 start = HomeRewardInfo::IsGiven(startPos) || !m_CoinPoint ? startPos : m_CoinPoint->Position();
    CoinFlight(coinNum, start, false, startPos, true, std::move(finishCb));
}

void RewardFlyOverlay::PlayCoinAni(std::int32_t coinNum, const Vector3& startPos, Callback finishCb)
{
    if (EndsEmpty(coinNum, finishCb)) {
        return;
    }
    // The caller's position is used when it counts as given, or when the template has no coinPoint
    // to fall back on.
    const Vector3 start = HomeRewardInfo::IsGiven(startPos) || !m_CoinPoint ? startPos : m_CoinPoint->Position();
    CoinFlight(coinNum, start, false, startPos, true, std::move(finishCb));
}

void RewardFlyOverlay::PlayCoinAni(std::int32_t coinNum, Callback finishCb)
{
    if (EndsEmpty(coinNum, finishCb)) {
        return;
    }
    const Vector3 point = m_CoinPoint ? m_CoinPoint->Position() : Vector3(0.0f, 0.0f, 0.0f);
    // One random shift places the whole group, label included; CreateIcon then scatters the single
    // coins around that point.
    const Vector3 start = point + RandomOffset();
    CoinFlight(coinNum, start, true, start, true, std::move(finishCb));
}

void RewardFlyOverlay::CoinFlight(std::int32_t coinNum, Vector3 start, bool /*randomStart*/, const Vector3& labelAt,
                                  bool labelled, Callback finishCb)
{
    if (labelled) {
        PlayCountLabel(coinNum, Vector3(labelAt.x, labelAt.y - 0.6f, labelAt.z));
    }
    // The icon count is popCoinNum whatever the amount, and the amount is divided among them. If
    // popCoinNum were 8, 100 coins would give 12 per icon and a remainder of 4, which LandIcon
    // adds with the last one: 12 * 8 + 4 = 100. With fewer coins than icons the share is 0 and the
    // whole amount arrives at the end.
    CreatStarAniList(popCoinNum, StarAniShowType::Coin, start, std::move(finishCb), coinNum / popCoinNum,
                     coinNum % popCoinNum);
}

void RewardFlyOverlay::PlayFlowerAni(std::int32_t flowerNum, Callback finishCb)
{
    if (EndsEmpty(flowerNum, finishCb)) {
        return;
    }
    const Vector3 point = m_FlowerPoint ? m_FlowerPoint->Position() : Vector3(0.0f, 0.0f, 0.0f);
    // One icon flies however many flowers there are; flowerNum decides only whether there is a
    // flight. Share and remainder are 0, as a flower landing changes no counter here.
    CreatStarAniList(1, StarAniShowType::Flower, Vector3(point.x, point.y - 0.4f, point.z), std::move(finishCb), 0, 0);
}

void RewardFlyOverlay::PlayFlowerAni(std::int32_t flowerNum, const Vector3& startPos, Callback finishCb)
{
    if (EndsEmpty(flowerNum, finishCb)) {
        return;
    }
    const Vector3 start = HomeRewardInfo::IsGiven(startPos) || !m_FlowerPoint ? startPos : m_FlowerPoint->Position();
    CreatStarAniList(1, StarAniShowType::Flower, start, std::move(finishCb), 0, 0);
}

// The amount passed in decides only whether icons fly. The time that is credited on landing comes
// from UserData's cache, which therefore has to be filled before the icons arrive.
void RewardFlyOverlay::PlayEnergyAni(std::int32_t energyNum, Callback finishCb)
{
    if (EndsEmpty(energyNum, finishCb)) {
        return;
    }
    const Vector3 point = m_EnergyPoint ? m_EnergyPoint->Position() : Vector3(0.0f, 0.0f, 0.0f);
    CreatStarAniList(popEnergyNum, StarAniShowType::EnergyTime, point + RandomOffset(), std::move(finishCb), 0, 0);
}

void RewardFlyOverlay::PlayEnergyAni(std::int32_t energyNum, const Vector3& startPos, Callback finishCb)
{
    if (EndsEmpty(energyNum, finishCb)) {
        return;
    }
    const Vector3 start = HomeRewardInfo::IsGiven(startPos) || !m_EnergyPoint ? startPos : m_EnergyPoint->Position();
    CreatStarAniList(popEnergyNum, StarAniShowType::EnergyTime, start, std::move(finishCb), 0, 0);
}

void RewardFlyOverlay::CreatStarAniList(std::int32_t needCreatNum, StarAniShowType type, Vector3 startPos,
                                        Callback finishCb, std::int32_t share, std::int32_t remainder)
{
    const Kind kind = type == StarAniShowType::Coin     ? Kind::Coin
                      : type == StarAniShowType::Flower ? Kind::Flower
                                                        : Kind::Energy;
    Flight& flight = StartFlight(kind, needCreatNum, std::move(finishCb));
    flight.share = share;
    flight.remainder = remainder;
    const int id = flight.id;
    const float lead = IsWinCopy() ? 0.0f : kLeadTime;
    for (std::int32_t k = 0; k < needCreatNum; ++k) {
        Flight* current = FindFlight(id);
        // Icons appear one after another. If createCoinDealy were 0.05, the third icon (k = 2)
        // would come at 0.2 + 0.1 = 0.3 s, or at 0.1 s in the win copy. The timer captures the id
        // and not the flight's address.
        Schedule(*current, lead + createCoinDealy * static_cast<float>(k),
                 [this, id, k, type, startPos] { CreateIcon(id, k, type, startPos); });
    }
}

void RewardFlyOverlay::CreateIcon(int flightId, std::int32_t /*k*/, StarAniShowType type, const Vector3& startPos)
{
    Flight* flight = FindFlight(flightId);
    // The timer may fire after the overlay was closed or its flight ended; no icon may be created
    // then.
    if (!ShowFlag() || m_Closed || flight == nullptr || flight->done) {
        return;
    }
    engine::Transform* target = nullptr;
    switch (flight->kind) {
    case Kind::Energy: target = m_TargetEnergyTrans.Get(); break;
    case Kind::Flower: target = m_TargetFlowerTrans.Get(); break;
    default: target = m_TargetCoinTrans.Get(); break;
    }
    if (target == nullptr) {
        // Nowhere to fly: the kind ends at once, without icons.
        EndFlight(flightId);
        return;
    }
    if (flight->kind == Kind::Coin) {
        // Remembered for the landing, so the shares go to the counter this flight aimed at even if
        // the overlay's coin target is changed meanwhile.
        flight->coinTarget = target;
    }
    engine::Transform* arrive = target;
    const MainUIPanel* home = MainUIPanel::Existing();
    // On page 0 of the home scene, flowers and lives time still fly to their target, but the
    // arrival effect plays on the home button. Coins keep the effect on their own counter.
    if (flight->kind != Kind::Coin && GameData::CurScene == GameScene::Home && home != nullptr &&
        home->m_nShowingPage == 0) {
        arrive = HomeButton();
    }
    const Vector3 start = flight->kind == Kind::Coin ? startPos + RandomOffset() : startPos;
    StarAni* icon = TakeIcon();
    // Without an icon the landing is counted right away. Skipping it would leave landed below
    // needed, and the flight, with its callback and the close, would not finish.
    if (icon == nullptr) {
        LandIcon(flightId, type, arrive);
        return;
    }
    // The target belongs to another screen that may go while the icon flies, so it is held as a
    // Ref; LandIcon then receives null and skips the effect.
    const engine::Ref<engine::Transform> arriveRef(arrive);
    icon->ShowStarGetAni(start, TargetPoint(*target), type,
                         [this, flightId, type, arriveRef] { LandIcon(flightId, type, arriveRef.Get()); });
}

void RewardFlyOverlay::LandIcon(int flightId, StarAniShowType /*type*/, engine::Transform* arriveTarget)
{
    Flight* flight = FindFlight(flightId);
    // An icon that arrives after its flight was settled must not add its share or credit time a
    // second time.
    if (flight == nullptr || flight->done) {
        return;
    }
    PlayArriveTargetAni(arriveTarget, nullptr);
    flight->landed += 1;
    if (flight->kind == Kind::Coin) {
        HomeAddCoin(flight->coinTarget.Get(), flight->share);
    } else if (flight->kind == Kind::Energy) {
        CreditCachedLivesTime();
    }
    // The remainder goes in with the last landing, so the shares and the remainder together make
    // up the full amount before the callback runs.
    if (flight->landed >= flight->needed) {
        if (flight->kind == Kind::Coin) {
            HomeAddCoin(flight->coinTarget.Get(), flight->remainder);
        }
        EndFlight(flightId);
    }
}

void RewardFlyOverlay::CreditCachedLivesTime()
{
    // The transaction spans both the credit and the change to the cache. With nothing cached no
    // time is added, which covers further landings once the cache is empty.
    engine::PrefsTransaction credit;
    if (UserData::m_nCacheEnergyNum > 0) {
        EnergyController::Instance().AddEnergyVipTime(UserData::m_nCacheEnergyNum, true);
    }
    UserData::AddCacheEnergyNum(-1);
}

// Changes only the number on display, not the balance. CloseUI passes false for whileShown so that
// the settlement does not depend on the show flag. A target without a "Txt" label is left alone.
void RewardFlyOverlay::HomeAddCoin(engine::Transform* target, std::int32_t num, bool whileShown)
{
    if ((whileShown && !ShowFlag()) || target == nullptr) {
        return;
    }
    engine::Transform* txt = Lookup<engine::Transform>(*target, "Txt");
    auto* label = txt != nullptr ? txt->GetGameObject().GetComponent<engine::TextGraphic>() : nullptr;
    if (label == nullptr) {
        return;
    }
    const std::int64_t shown = StringTools::String2Long(label->Text(), 0);
    // The sum is capped at the real balance, so the counter cannot run past it: with 950 shown, a
    // share of 60 and a balance of 1000, it shows 1000 and not 1010. The addition is done in 64
    // bits.
    const std::int64_t sum = std::min<std::int64_t>(shown + num, UserData::m_nCoin());
    label->SetText(std::to_string(sum));
}

// Shows "+count" at the given point, lifts it by 100 units while it fades in, then fades it out
// and hides it. There is one label for the overlay, so a new call takes it over from a running
// one.
void RewardFlyOverlay::PlayCountLabel(std::int32_t count, const Vector3& at)
{
    if (!m_CoinNum) {
        return;
    }
    engine::TextGraphic& label = *m_CoinNum;
    engine::Transform& transform = label.GetTransform();
    // The tweens of an earlier call are dropped first; otherwise they would go on moving and
    // fading the label under its new text.
    Tweens::Kill(transform);
    Tweens::Kill(label);
    label.SetText("+" + std::to_string(count));
    engine::Color color = label.GetColor();
    color.a = 0.0f;
    label.SetColor(color);
    label.GetGameObject().SetActive(true);
    transform.SetPosition(at);
    engine::Outline* outline = label.GetGameObject().GetComponent<engine::Outline>();
    const float y = transform.LocalPosition().y;
    engine::Sequence& rise = Tweens::NewSequence();
    rise.Append(Tweens::LocalMoveY(transform, y + 100.0f, kLabelBase * 2.0f));
    if (outline != nullptr) {
        rise.Join(Tweens::Fade(*outline, 1.0f, kLabelBase * 1.5f).SetEase(Ease::InOutCirc));
    }
    rise.Join(Tweens::Fade(label, 1.0f, kLabelBase * 1.5f).SetEase(Ease::InOutCirc));
    const engine::Ref<engine::TextGraphic> kept(label);
    const engine::Ref<engine::Outline> keptOutline(outline);
    rise.OnComplete([kept, keptOutline] {
        if (!kept) {
            return;
        }
        if (keptOutline) {
            Tweens::Fade(*keptOutline, 0.0f, kLabelBase);
        }
        Tweens::Fade(*kept, 0.0f, kLabelBase).SetEase(Ease::InOutCirc).OnComplete([kept] {
            if (!kept) {
                return;
            }
            engine::Transform& t = kept->GetTransform();
            kept->GetGameObject().SetActive(false);
            // Takes back the 100 units of the rise, so the hidden label rests where it was placed.
            Vector3 local = t.LocalPosition();
            local.y -= 100.0f;
            t.SetLocalPosition(local);
        });
    });
    // Ties the sequence to the label's transform, the same target that the Kill at the start of
    // the next call addresses.
    rise.SetTarget(Tweens::TargetOf(transform));
}

void RewardFlyOverlay::PlayArriveTargetAni(engine::Transform* target, engine::Transform* eff)
{
    if (target == nullptr || !ShowFlag()) {
        return;
    }
    // An effect transform, when given, supplies the particle position and is the part that gets
    // punched; otherwise the target does both. For "ButHome" the punch goes to its "Img" child if
    // it has one, while the particles stay at the chosen point.
    const Vector3 point = eff != nullptr ? eff->Position() : TargetPoint(*target);
    engine::Transform* punched = eff != nullptr ? eff : target;
    if (target->GetGameObject().Name() == "ButHome") {
        if (engine::Transform* img = Lookup<engine::Transform>(*target, "Img")) {
            punched = img;
        }
    }
    if (target->GetGameObject().Name() == "ButPlay") {
        UIParticalHelper::ShowUIParticleEffect1("Ef_Button_ptc", point, ArriveOrder(), 1.0f);
    } else {
        UIParticalHelper::ShowUIParticleEffect("Ef_Gold", point, ArriveOrder());
    }
    const engine::Ref<engine::Transform> kept(punched);
    // Icons can arrive in quick succession and their punches overlap, so the scale is put back to
    // exactly 1 at the end. This presumes a part whose resting scale is 1.
    Tweens::PunchScale(*punched, Vector3(0.15f, 0.15f, 0.15f), 0.07f, 1, 0.1f).OnComplete([kept] {
        if (kept) {
            kept->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        }
    });
}

// ----- entry points -----

void RewardFlyOverlay::PlayAni(const FlatTextMap<std::int32_t, std::int32_t>& rewardDict, engine::Transform* endTrans,
                               Callback flyCallback)
{
    std::vector<HomeRewardInfo> list;
    for (const auto& [id, count] : rewardDict) {
        // Card collection items fly in the win copy alone; elsewhere they are left out of the
        // list, so PlayAllAni sees no pack from this entry point.
        if (!IsWinCopy() && IsCardCollectItem(id)) {
            continue;
        }
        HomeRewardInfo info(id, count);
        if (id == kCoin) {
            info.StartPos = Vector3(-1.0f, 0.0f, 0.0f);
        } else if (id == kLivesTime) {
            info.StartPos = Vector3(0.0f, 0.0f, 0.0f);
        } else if (id != kFlower) {
            info.StartPos = Vector3(1.0f, 0.0f, 0.0f);
            // Items aim at the shop's button if there is one, then at the home panel's play or
            // home button depending on the page shown, and at the origin when neither screen
            // exists.
            if (PurchaseShop* shop = PurchaseShop::Instance(); shop != nullptr && shop->m_ButTrans) {
                info.TargetPos = shop->m_ButTrans->Position();
            } else if (const MainUIPanel* home = MainUIPanel::Existing()) {
                info.TargetPos = home->m_nShowingPage != 0 ? MainUI_FixedPage::GetPlayBtnPos() : home->GetHomeBtnPos();
            } else {
                info.TargetPos = Vector3(0.0f, 0.0f, 0.0f);
            }
        }
        list.push_back(info);
    }
    PlayAllAni(std::move(list), std::move(flyCallback), endTrans);
}

// Splits the list by kind. Coins, lives time, flowers and a card pack have one slot each, so a
// later entry replaces an earlier one and amounts are not summed: coin entries of 50 and then 30
// give 30. Other ids keep their order in items, and so do packs when packsApart is false.
RewardFlyOverlay::SortedList RewardFlyOverlay::Sort(const std::vector<HomeRewardInfo>& list, bool packsApart) const
{
    SortedList sorted;
    for (const HomeRewardInfo& entry : list) {
        if (entry.Id == kCoin) {
            sorted.coinNum = entry.Num;
            sorted.coinStart = entry.StartPos;
        } else if (entry.Id == kLivesTime) {
            sorted.energyNum = entry.Num;
            sorted.energyStart = entry.StartPos;
        } else if (entry.Id == kFlower) {
            sorted.flowerNum = entry.Num;
            sorted.flowerStart = entry.StartPos;
        } else if (packsApart && IsCardPack(entry.Id)) {
            sorted.cardBagId = entry.Id;
            sorted.cardStart = entry.StartPos;
        } else {
            sorted.items.push_back(entry);
        }
    }
    return sorted;
}

void RewardFlyOverlay::PlayAllAni(std::vector<HomeRewardInfo> homeRewardInfos, Callback action,
                                  engine::Transform* endTrans)
{
    // Several groups fly together here, so the end of one must not close the overlay;
    // PlaySortedList asks for the close when the last is done.
    m_IsAutoCloseUI = false;
    const SortedList sorted = Sort(homeRewardInfos, true);
    if (sorted.cardBagId == 0) {
        PlaySortedList(sorted, std::move(action), endTrans);
        return;
    }
    const engine::Ref<RewardFlyOverlay> self(this);
    const engine::Ref<engine::Transform> end(endTrans);
    // The card pack is shown first and the remaining rewards fly from its callback. That may be
    // much later, so the sorted list and the action are copied, and overlay and end target are
    // held as Refs. If the overlay has gone by then, the action does not run.
    CardCollectManager::Instance().ShowCardBag(sorted.cardBagId, sorted.cardStart, [self, sorted, action, end] {
        if (self) {
            self->PlaySortedList(sorted, action, end.Get());
        }
    });
}

void RewardFlyOverlay::PlaySortedList(const SortedList& sorted, Callback action, engine::Transform* endTrans)
{
    struct Countdown {
        int left = 4;
        Callback action;
    };
    // Four groups are counted: coins, flowers, lives time and items. Each has to report exactly
    // once, and an empty coin, flower or lives time group does so immediately through EndsEmpty.
    // With coins alone, the three empty groups bring the count to 1 and the coin landing brings it
    // to 0. The counter is shared because the callbacks hold copies of groupEnd.
    auto countdown = std::make_shared<Countdown>(Countdown{4, std::move(action)});
    const engine::Ref<RewardFlyOverlay> self(this);
    // A group's end: the last one closes the overlay and runs the action before its own broadcasts.
    auto groupEnd = [countdown, self](const std::function<void()>& broadcasts) {
        if (--countdown->left == 0) {
            if (self) {
                self->RequestClose();
            }
            if (Callback act = std::move(countdown->action)) {
                act();
            }
        }
        broadcasts();
    };
    // The ids are copied because sorted is a reference and the items' callback can run after this
    // call has returned.
    std::vector<std::int32_t> itemIds;
    for (const HomeRewardInfo& item : sorted.items) {
        itemIds.push_back(item.Id);
    }
    PlayCoinAni(sorted.coinNum, sorted.coinStart,
                [groupEnd] { groupEnd([] { Broadcast(MessageDefines::ItemChange, kCoin); }); });
    PlayFlowerAni(sorted.flowerNum, sorted.flowerStart,
                  [groupEnd] { groupEnd([] { Broadcast(MessageDefines::ItemChange, kFlower); }); });
    PlayEnergyAni(sorted.energyNum, sorted.energyStart,
                  [groupEnd] { groupEnd([] { EnergyController::Instance().BroadcaseMsg(); }); });
    PlayStartPosItemAni(
        sorted.items,
        [groupEnd, itemIds] {
            groupEnd([itemIds] {
                for (const std::int32_t id : itemIds) {
                    Broadcast(MessageDefines::ItemChange, id);
                }
                EnergyController::Instance().BroadcaseMsg();
            });
        },
        false, endTrans);
}

void RewardFlyOverlay::PlayCompositionAni(const std::vector<ChestItemInfo>& chestItemInfos)
{
    m_IsAutoCloseUI = false;
    std::int32_t coins = 0;
    std::int32_t lives = 0;
    std::int32_t flowers = 0;
    std::vector<HomeRewardInfo> items;
    for (const ChestItemInfo& entry : chestItemInfos) {
        if (entry.Id == kCoin) {
            coins = entry.Num;
        } else if (entry.Id == kLivesTime) {
            lives = entry.Num;
        } else if (entry.Id == kFlower) {
            flowers = entry.Num;
        } else {
            if (m_ClickMask) {
                m_ClickMask->GetGameObject().SetActive(true);
            }
            items.emplace_back(entry.Id, entry.Num, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    const engine::Ref<RewardFlyOverlay> self(this);
    // Decides who asks for the close: the coins when there are some, otherwise the items. An empty
    // coin group calls back immediately, before the other groups have started, so a close from
    // there would come too early. Flowers and lives time have no callback of their own, but a
    // close request still waits for their flights.
    const bool hadCoins = coins > 0;
    PlayCoinAni(coins, [self, hadCoins] {
        if (self && hadCoins) {
            self->RequestClose();
        }
    });
    PlayFlowerAni(flowers, Callback());
    PlayEnergyAni(lives, Callback());
    PlayItemAni(items, [self, hadCoins] {
        if (!self) {
            return;
        }
        // The click mask was raised when the list held an ordinary item. It comes down here
        // whether or not this callback also asks for the close.
        if (self->m_ClickMask) {
            self->m_ClickMask->GetGameObject().SetActive(false);
        }
        if (!hadCoins) {
            self->RequestClose();
        }
    });
}

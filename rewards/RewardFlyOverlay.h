#pragma once
// RewardFlyOverlay: the reward fly-in overlay shared by the home copy (CommonHomeGetRewardTip) and the
// win-screen copy (CommonHomeGetRewardTip2). Granted rewards fly as icons from where they were won to
// the counters that hold them; coin counters count up as coins land (never above the balance), a
// count label floats up at the start, every landing bursts and punches its target. The overlay
// changes one balance itself: unlimited-lives time, credited on landing.
//
// Each call is a flight of its own (its landings, its creation timers, its callback). A flight that
// would close the overlay closes it only once no other flight runs. A caller's CloseUI while flights
// run settles them: counters rise by what was still to come, lives time is credited, and every
// finish callback runs once, in start order, after the overlay has gone.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/ItemBase.h"
#include "rewards/ChestItemInfo.h"
#include "rewards/HomeRewardInfo.h"
#include "rewards/StarAni.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class FadeGroup;
class TextGraphic;
class Transform;
} // namespace engine

/// The shared fly-in overlay.
class RewardFlyOverlay : public ItemBase {
public:
    using Callback = std::function<void()>;

    static constexpr std::int32_t popEnergyNum = 1;
    static constexpr std::int32_t popCoinNum = 10;
    static constexpr float popCoinOffX = 0.4f;
    static constexpr float popCoinOffY = 0.03f;
    static constexpr float createCoinDealy = 0.07f;

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Transform> m_Mask;
    engine::Ref<engine::Transform> m_CoinPoint;
    engine::Ref<engine::Transform> m_FlowerPoint;
    engine::Ref<engine::Transform> m_EnergyPoint;
    engine::Ref<engine::Transform> m_ItemListPoint;
    engine::Ref<engine::Transform> m_ClickMask;
    engine::Ref<engine::FadeGroup> m_CanvasGroup;
    engine::Ref<engine::TextGraphic> m_CoinNum;
    /// Run by CloseUI when set.
    Callback m_FinishCb;
    engine::Ref<engine::Transform> m_TargetCoinTrans;
    engine::Ref<engine::Transform> m_TargetFlowerTrans;
    engine::Ref<engine::Transform> m_TargetEnergyTrans;
    engine::Ref<engine::Transform> m_TargetItemTrans;
    /// True: a finished flight closes the overlay.
    bool m_IsAutoCloseUI = true;
    /// Icons of the item row, in creation order.
    std::vector<engine::Ref<StarAni>> m_ItemStarAniList;
    engine::Vector3 itemTargetPosition{0.0f, 0.0f, 0.0f};

    /// Binds the children and picks the targets; run once when the overlay is made.
    void Init(engine::Transform& trans);

    /// Ends the overlay: settles running flights, destroys it, runs m_FinishCb and the flights'
    /// callbacks. Nothing when it is already closed.
    void CloseUI() override;

    /// Item id -> count, in map order; flyCallback runs when all has flown.
    void PlayAni(const FlatTextMap<std::int32_t, std::int32_t>& rewardDict, engine::Transform* endTrans,
                 Callback flyCallback);
    /// The list form: coins, flowers, lives time and items fly together; action runs when all four
    /// have landed and the overlay has closed.
    virtual void PlayAllAni(std::vector<HomeRewardInfo> homeRewardInfos, Callback action,
                            engine::Transform* endTrans = nullptr);
    /// Coins from startPos to targetTrans (which becomes the coin target).
    void PlayCoinAni(std::int32_t coinNum, const engine::Vector3& startPos, engine::Transform* targetTrans,
                     Callback finishCb);
    /// Coins from startPos (the coin point when not given) to the coin counter.
    void PlayCoinAni(std::int32_t coinNum, const engine::Vector3& startPos, Callback finishCb);
    /// Coins from near the coin point to the coin counter.
    void PlayCoinAni(std::int32_t coinNum, Callback finishCb);
    /// One flower from 0.4 below the flower point.
    void PlayFlowerAni(std::int32_t flowerNum, Callback finishCb);
    /// One flower from startPos (the flower point when not given).
    void PlayFlowerAni(std::int32_t flowerNum, const engine::Vector3& startPos, Callback finishCb);
    /// One lives-time icon from near the energy point.
    void PlayEnergyAni(std::int32_t energyNum, Callback finishCb);
    /// One lives-time icon from startPos (the energy point when not given).
    void PlayEnergyAni(std::int32_t energyNum, const engine::Vector3& startPos, Callback finishCb);
    /// Items from their start points (lucky wheel).
    void PlaySpottingItemAni(const std::vector<HomeRewardInfo>& homeRewardInfos, Callback finishCb,
                             engine::Transform* endTrans);
    /// Items from their start points; isShop is not read.
    void PlayStartPosItemAni(const std::vector<HomeRewardInfo>& homeRewardInfos, Callback finishCb, bool isShop,
                             engine::Transform* endTrans);
    /// Items popping at the slots of the item row, then flying to the item target, the last first.
    void PlayItemAni(const std::vector<HomeRewardInfo>& homeRewardInfos, Callback finishCb);
    /// A chest's contents.
    void PlayCompositionAni(const std::vector<ChestItemInfo>& chestItemInfos);

    /// Number of flights still running.
    std::size_t RunningFlights() const;

protected:
    /// The copy's own state: whether it shows and its one instance.
    virtual bool& ShowFlag() const = 0;
    virtual void ClearInstance() = 0;
    /// Win copy: icons from the next frame on without the 0.2 s lead, pool rotation kept, card packs
    /// fly as items.
    virtual bool IsWinCopy() const = 0;

    void OnItemDestroy() override;
    /// Sorts the list as the copy does: card packs apart (home) or among the items (win).
    struct SortedList {
        std::int32_t coinNum = 0, energyNum = 0, flowerNum = 0, cardBagId = 0;
        engine::Vector3 coinStart{0, 0, -1}, energyStart{0, 0, -1}, flowerStart{0, 0, -1}, cardStart{0, 0, -1};
        std::vector<HomeRewardInfo> items;
    };
    SortedList Sort(const std::vector<HomeRewardInfo>& list, bool packsApart) const;
    /// Starts the four groups of a sorted list.
    void PlaySortedList(const SortedList& sorted, Callback action, engine::Transform* endTrans);

private:
    enum class Kind { Coin, Flower, Energy, Items, ItemRow };
    struct Flight {
        int id = 0;
        Kind kind = Kind::Coin;
        std::int32_t needed = 0;
        std::int32_t landed = 0;
        std::vector<engine::RoutineHandle> timers;
        Callback finishCb;
        bool done = false;
        // Coins: what each landing adds, the remainder on the last, and the counter it rolls.
        std::int32_t share = 0;
        std::int32_t remainder = 0;
        engine::Ref<engine::Transform> coinTarget;
        // Item row: icons popped so far.
        std::int32_t popped = 0;
    };

    Flight& StartFlight(Kind kind, std::int32_t needed, Callback finishCb);
    Flight* FindFlight(int id);
    void StopTimers(Flight& flight);
    /// The flight's last landing or its end without icons: optional close, then its callback.
    void EndFlight(int id);
    /// Closes now when no flight runs, else when the last one ends.
    void RequestClose();
    /// A group with nothing to fly: its callback at once; true when count is 0.
    bool EndsEmpty(std::int32_t count, const Callback& finishCb);
    /// Next frame, closes the overlay as a finished flight would when still nothing flies.
    engine::Routine CloseWhenNothingFlies();
    void Schedule(Flight& flight, float seconds, std::function<void()> action);
    engine::Routine RunAfter(float seconds, bool nextFrame, std::function<void()> action);

    void CoinFlight(std::int32_t coinNum, engine::Vector3 start, bool randomStart, const engine::Vector3& labelAt,
                    bool labelled, Callback finishCb);
    void CreatStarAniList(std::int32_t needCreatNum, StarAniShowType type, engine::Vector3 startPos, Callback finishCb,
                          std::int32_t share, std::int32_t remainder);
    void CreateIcon(int flightId, std::int32_t k, StarAniShowType type, const engine::Vector3& startPos);
    void LandIcon(int flightId, StarAniShowType type, engine::Transform* arriveTarget);
    void ItemsFromStartPoints(const std::vector<HomeRewardInfo>& list, Callback finishCb, engine::Transform* endTrans,
                              bool spotting);
    void PlayCountLabel(std::int32_t count, const engine::Vector3& at);
    /// Adds num to the coin counter's "Txt", never above the coin balance.
    void HomeAddCoin(engine::Transform* target, std::int32_t num, bool whileShown = true);
    void PlayArriveTargetAni(engine::Transform* target, engine::Transform* eff);
    void CreditCachedLivesTime();
    StarAni* TakeIcon();
    engine::Transform* HomeButton() const;
    static engine::Vector3 TargetPoint(engine::Transform& target);

    std::vector<Flight> m_Flights;
    int m_NextFlightId = 1;
    bool m_CloseWhenIdle = false;
    bool m_Closed = false;
};

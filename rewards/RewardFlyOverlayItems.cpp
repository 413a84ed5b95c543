// The overlay's item flights: items from where they were won (or given start points) to their
// counters, and the item row that pops its icons at the row's slots before they jump to the target.

#include "rewards/RewardFlyOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "services/GameData.h"
#include "shop/PurchaseShop.h"

#include <algorithm>
#include <memory>

namespace {

using engine::Vector3;

// Equals the (0, 0, -1) defaults of SortedList's start points. ItemsFromStartPoints begins with it
// for an item's start and uses it as the destination when there is no item target.
const Vector3 kNotGiven(0.0f, 0.0f, -1.0f);

// Null when the shop has no instance, so what is built from the result can be empty too.
engine::Transform* ShopButton()
{
    return PurchaseShop::Instance() != nullptr ? PurchaseShop::Instance()->m_ButTrans.Get() : nullptr;
}

} // namespace

// Passing false for spotting lets endTrans set both where the icons fly and which transform is
// punched on landing.
void RewardFlyOverlay::PlayStartPosItemAni(const std::vector<HomeRewardInfo>& homeRewardInfos, Callback finishCb,
                                           bool /*isShop*/, engine::Transform* endTrans)
{
    ItemsFromStartPoints(homeRewardInfos, std::move(finishCb), endTrans, false);
}

// Passing true for spotting makes endTrans change only the transform that is punched; the icons
// still fly to the entry's target position or the item target.
void RewardFlyOverlay::PlaySpottingItemAni(const std::vector<HomeRewardInfo>& homeRewardInfos, Callback finishCb,
                                           engine::Transform* endTrans)
{
    ItemsFromStartPoints(homeRewardInfos, std::move(finishCb), endTrans, true);
}

// Runs the whole list as one flight that needs n landings. Item i is scheduled with a delay of i *
// 0.07 s, so three items get 0, 0.07 and 0.14. Start, destination and punch target are worked out
// when an item's timer fires, not when this is called.
void RewardFlyOverlay::ItemsFromStartPoints(const std::vector<HomeRewardInfo>& list, Callback finishCb,
                                            engine::Transform* endTrans, bool spotting)
{
    const auto n = static_cast<std::int32_t>(list.size());
    // Has to come before StartFlight: a flight of no items would get no landing, and the last
    // landing is what ends it.
    if (EndsEmpty(n, finishCb)) {
        return;
    }
    Flight& flight = StartFlight(Kind::Items, n, std::move(finishCb));
    const int id = flight.id;
    // The arrival target carries over from one item to the next, as the items are created.
    auto arrive = std::make_shared<engine::Ref<engine::Transform>>();
    const engine::Ref<engine::Transform> end(endTrans);
    for (std::int32_t i = 0; i < n; ++i) {
        const HomeRewardInfo entry = list[static_cast<std::size_t>(i)];
        // The flight is looked up by id each time because flights sit in a vector, where a kept
        // reference may not outlive a change to it. The entry is captured as a copy, since the
        // caller's list may be gone when the timer fires.
        Schedule(*FindFlight(id), createCoinDealy * static_cast<float>(i), [this, id, i, entry, arrive, end, spotting] {
            Flight* current = FindFlight(id);
            if (!ShowFlag() || m_Closed || current == nullptr || current->done) {
                return;
            }
            Vector3 start = kNotGiven;
            if (m_ItemListPoint) {
                engine::GameObject& points = m_ItemListPoint->GetGameObject();
                if (points.ChildCount() > 0) {
                    // Items beyond the last slot start from slot 0: with three slots, items 0 to 4
                    // use slots 0, 1, 2, 0, 0. A start position in the entry overrides the slot.
                    const std::size_t slot =
                        static_cast<std::size_t>(i) < points.ChildCount() ? static_cast<std::size_t>(i) : 0;
                    start = points.GetChild(slot)->GetTransform().Position();
                }
            }
            Vector3 destination = m_TargetItemTrans ? m_TargetItemTrans->Position() : kNotGiven;
            if (HomeRewardInfo::IsGiven(entry.StartPos)) {
                start = entry.StartPos;
            }
            // A given target is only a position, so the transform to punch is chosen by scene.
            // Without spotting, when neither scene case applies, the choice of the previous item
            // stays, or none for the first.
            if (HomeRewardInfo::IsGiven(entry.TargetPos)) {
                destination = entry.TargetPos;
                const MainUIPanel* home = MainUIPanel::Existing();
                if (spotting) {
                    *arrive = GameData::CurScene == GameScene::Game ? ShopButton() : MainUI_FixedPage::GetPlayBtn();
                } else if (GameData::CurScene == GameScene::Home) {
                    *arrive =
                        home != nullptr && home->m_nShowingPage == 0 ? HomeButton() : MainUI_FixedPage::GetPlayBtn();
                } else if (GameData::CurScene == GameScene::Game && PurchaseShop::Instance() != nullptr) {
                    *arrive = ShopButton();
                }
            } else {
                *arrive = m_TargetItemTrans;
            }
            // Checked last, so a given end transform wins over every punch target chosen above.
            if (end) {
                *arrive = end;
                if (!spotting) {
                    destination = end->Position();
                }
            }
            StarAni* icon = TakeIcon();
            // Copied for this icon, because later items overwrite the shared value before it
            // lands.
            const engine::Ref<engine::Transform> target = *arrive;
            auto land = [this, id, target] {
                Flight* landing = FindFlight(id);
                if (landing == nullptr || landing->done) {
                    return;
                }
                PlayArriveTargetAni(target.Get(), nullptr);
                if (++landing->landed >= landing->needed) {
                    EndFlight(id);
                }
            };
            // Without an icon the item counts as landed at once, so the flight can still reach its
            // count and run its callback.
            if (icon == nullptr) {
                land();
                return;
            }
            icon->ShowStarGetAni(start, destination, StarAniShowType::UseItem, land, entry.Id, true);
        });
    }
}

// Works in two phases within one flight: each icon first pops in place at its slot, and the nth
// finished pop schedules the jumps to the item target. Only the jumps count as landings.
void RewardFlyOverlay::PlayItemAni(const std::vector<HomeRewardInfo>& homeRewardInfos, Callback finishCb)
{
    const auto n = static_cast<std::int32_t>(homeRewardInfos.size());
    if (EndsEmpty(n, finishCb)) {
        return;
    }
    const engine::Ref<engine::Transform> arrive(GameData::CurScene == GameScene::Game ? ShopButton()
                                                                                      : MainUI_FixedPage::GetPlayBtn());
    if (m_ItemListPoint && m_ItemListPoint->GetGameObject().ChildCount() > 0) {
        engine::GameObject& points = m_ItemListPoint->GetGameObject();
        // Index of the last slot in use: three items on five slots give 2, seven items give 4.
        // Neither subtraction can wrap, as empty lists have returned and the row has a child here.
        const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(n - 1), points.ChildCount() - 1);
        // Centres the row: its world y becomes minus the world y of its last used slot.
        Vector3 at = m_ItemListPoint->Position();
        at.y = -points.GetChild(last)->GetTransform().Position().y;
        // Done before any icon is scheduled, so the slot positions read on creation already
        // include the shift.
        m_ItemListPoint->SetPosition(at);
    }
    Flight& flight = StartFlight(Kind::ItemRow, n, std::move(finishCb));
    const int id = flight.id;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t itemId = homeRewardInfos[static_cast<std::size_t>(i)].Id;
        Schedule(*FindFlight(id), createCoinDealy * static_cast<float>(i), [this, id, i, n, itemId, arrive] {
            Flight* current = FindFlight(id);
            if (!ShowFlag() || m_Closed || current == nullptr || current->done) {
                return;
            }
            Vector3 slot(0.0f, 0.0f, 0.0f);
            if (m_ItemListPoint && m_ItemListPoint->GetGameObject().ChildCount() > 0) {
                engine::GameObject& points = m_ItemListPoint->GetGameObject();
                // Surplus items share the last slot here, unlike in ItemsFromStartPoints: with
                // three slots, item 4 uses slot 2.
                const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(i), points.ChildCount() - 1);
                slot = points.GetChild(index)->GetTransform().Position();
            }
            StarAni* icon = TakeIcon();
            if (icon == nullptr) {
                return;
            }
            // Added before the pop starts, because the pop's callback takes the icons to jump from
            // this list.
            m_ItemStarAniList.emplace_back(icon);
            // Start and destination are the same slot, so the icon stays in place while it pops.
            icon->ShowStarGetAni(slot, slot, StarAniShowType::UseItem, [this, id, n, arrive] {
                Flight* popping = FindFlight(id);
                // With n = 3 the first two pops return here and the third goes on to start the
                // jumps.
                if (popping == nullptr || popping->done || ++popping->popped < n) {
                    return;
                }
                // Comes before the jumps are scheduled on the same flight, so that it stops only
                // earlier timers.
                StopTimers(*popping);
                const auto m = static_cast<std::int32_t>(m_ItemStarAniList.size());
                popping->needed = m;
                for (std::int32_t j = 1; j <= m; ++j) {
                    // Walks the list backwards: with m = 3, index 2 jumps with no delay, index 1
                    // after 0.07 s and index 0 after 0.14 s.
                    const engine::Ref<StarAni> jumping = m_ItemStarAniList[static_cast<std::size_t>(m - j)];
                    Schedule(*popping, createCoinDealy * static_cast<float>(j - 1), [this, id, jumping, arrive] {
                        Flight* flying = FindFlight(id);
                        if (!jumping || flying == nullptr || flying->done) {
                            return;
                        }
                        // The icon flies to the stored itemTargetPosition, while the landing
                        // punches m_TargetItemTrans and passes along the transform chosen when
                        // PlayItemAni was called.
                        jumping->ItemJumpAni(itemTargetPosition, [this, id, arrive] {
                            Flight* landing = FindFlight(id);
                            if (landing == nullptr || landing->done) {
                                return;
                            }
                            PlayArriveTargetAni(m_TargetItemTrans.Get(), arrive.Get());
                            if (++landing->landed >= landing->needed) {
                                EndFlight(id);
                            }
                        });
                    });
                }
            });
        });
    }
}

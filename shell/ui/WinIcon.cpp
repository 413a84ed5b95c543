/*
 * Decides which live events get an icon on the win panel, starts their progress animations and
 * slides the two sides in and out. Start must come first, because it resolves the side objects
 * that the slides move. InitIcons then shows or hides each event's place and parks both sides at
 * their outer positions, from which ShowIcons brings them in and HideIcons sends them back. An
 * event finds its place through the Event value of a WinEventButton; the tower's place is also
 * looked up by name.
 */
#include "shell/ui/WinIcon.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "events/airship_race/AirshipRaceButton.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/hundred_race/HundredRaceButton.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/solo_race/SoloRaceButton.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/team_collect/TeamCollectButton.h"
#include "events/team_collect/TeamCollectManager.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/EngineExtension.h"
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/honour_pass/HonorPassButton.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/space_trip/SpaceTripButton.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "rewards/PopIconUtil.h"
#include "services/UserData.h"
#include "shell/ui/WinEventButton.h"
#include "shell/ui/effects/ParticleEffectMgr.h"
#include "shop/ConvertStoreManager.h"
#include "shop/OfferEventButtons.h"
#include "shop/ThreeBoxManager.h"

#include <optional>

namespace {

// InitIcons and AnyEventShown see only the events listed here, so a new WinEvent needs an entry
// here as well as a case in both switches.
constexpr WinEvent kOrder[] = {WinEvent::PearlRush,    WinEvent::HonorPass,   WinEvent::SoloRace,
                               WinEvent::ThreeBox,     WinEvent::AirshipRace, WinEvent::ClimbingTower,
                               WinEvent::SailingRace,  WinEvent::HundredRace, WinEvent::TeamCollect,
                               WinEvent::ConvertStore, WinEvent::SpaceTrip};

/// Whether the event's progress animation plays, and with which argument.
struct Progress {
    bool play = false;
    std::optional<int> value;
};

// InitIcons asks this only for an event that is shown, which is why HonorPass, ThreeBox and
// HundredRace can answer true without a test of their own.
Progress ProgressOf(WinEvent event)
{
    switch (event) {
    case WinEvent::PearlRush:
        return {PearlRushManager::Instance().IsJoin() && PearlRushManager::Instance().IsOpen(UserData::PlayLevel()),
                {}};
    case WinEvent::HonorPass:
    case WinEvent::ThreeBox:
    case WinEvent::HundredRace: return {true, {}};
    case WinEvent::SoloRace: return {SoloRaceManage::Instance().IsJoinAndNotEnd(), {}};
    case WinEvent::AirshipRace: return {AirshipRaceManager::Instance().IsJoin(), 1};
    case WinEvent::ClimbingTower: return {ClimbingTowerMgr::Instance().IsJoin(), 1};
    case WinEvent::SailingRace: return {SailingRaceManager::Instance().IsJoin(), 1};
    case WinEvent::TeamCollect: {
        // Joining is not enough: a count of 3 plays with 3, while a count of 0 leaves the icon
        // shown without an animation.
        const int count = TeamCollectManager::Instance().tempCollectCount();
        return {TeamCollectManager::Instance().IsJoin() && count > 0, count};
    }
    case WinEvent::ConvertStore: {
        const int count = ConvertStoreManager::Instance().GetFightTempCollect();
        return {count > 0, count};
    }
    case WinEvent::SpaceTrip: {
        const int multiple = SpaceTripManager::Instance().GetEnterGameMultiple();
        return {multiple > 0, multiple};
    }
    }
    return {};
}

} // namespace

bool WinIcon::IsEventShown(WinEvent event)
{
    switch (event) {
    case WinEvent::PearlRush: return PearlRushManager::Instance().IsShowIcon();
    case WinEvent::HonorPass: return HonorPassManager::Instance().honorPassConfig()->IsShowIcon();
    case WinEvent::SoloRace: return SoloRaceManage::Instance().IsShowIcon(false);
    case WinEvent::ThreeBox: return ThreeBoxManager::Instance().Config().IsShowIcon();
    case WinEvent::AirshipRace: return AirshipRaceManager::Instance().IsShowIcon();
    case WinEvent::ClimbingTower: return ClimbingTowerMgr::Instance().IsShowIcon(true);
    // OnSailingRaceRefresh repeats this test, so the two have to change together.
    case WinEvent::SailingRace: return SailingRaceManager::Instance().IsShowIcon(true);
    case WinEvent::HundredRace: return HundredRaceManager::Instance().IsShowIcon(true);
    case WinEvent::TeamCollect: return TeamCollectManager::Instance().IsShowIcon(true);
    case WinEvent::ConvertStore: return ConvertStoreManager::Instance().IsShowIcon(true);
    case WinEvent::SpaceTrip: return SpaceTripManager::Instance().IsShowIcon(true);
    }
    return false;
}

// True means that at least one event passes its test, not that the template has a button for it.
bool WinIcon::AnyEventShown()
{
    for (WinEvent event : kOrder) {
        if (IsEventShown(event)) {
            return true;
        }
    }
    return false;
}

void WinIcon::Start()
{
    // A path that finds nothing leaves the side null, and the slide code then skips that side.
    if (engine::GameObject* left = GetGameObject().Find(m_LeftPath)) {
        m_LeftSide = &left->GetTransform();
    }
    if (engine::GameObject* right = GetGameObject().Find(m_RightPath)) {
        m_RightSide = &right->GetTransform();
    }
    for (ParticleEffectMgr* effects : GetGameObject().GetComponents<ParticleEffectMgr>()) {
        effects->Init();
    }
    // The delegate is kept in a member because OnDestroy hands it back to unsubscribe; it captures
    // this, so it must not stay registered after the component is gone.
    m_SailingListener = NotificationDelegate([this](const Notification& n) { OnSailingRaceRefresh(n); });
    NotificationController::Instance().RegisterNotify(NotifyConst::RefreshSelectSailingRace, m_SailingListener);
    m_Started = true;
}

void WinIcon::OnDestroy()
{
    // Without a Start there are no initialised effects and no listener, so there is nothing to
    // undo.
    if (!m_Started) {
        return;
    }
    for (ParticleEffectMgr* effects : GetGameObject().GetComponents<ParticleEffectMgr>()) {
        effects->Release();
    }
    NotificationController::Instance().RemoveEventListener(NotifyConst::RefreshSelectSailingRace, m_SailingListener);
}

WinEventButton* WinIcon::FindButton(WinEvent event) const
{
    // The first match wins. The search passes true to take in inactive objects, since
    // OnSailingRaceRefresh must find a button whose holder InitIcons has switched off.
    for (WinEventButton* button : GetGameObject().GetComponentsInChildren<WinEventButton>(true)) {
        if (button->Event == event) {
            return button;
        }
    }
    return nullptr;
}

namespace {

/// The tower's entry icon from its package in the tower's place (made once), with the climb played when
/// the player has joined; the place's stand-in button is hidden. False when the icon does not load.
bool ShowTowerEnter(engine::GameObject& place)
{
    ClimbingTowerMgr& tower = ClimbingTowerMgr::Instance();
    // An icon made by an earlier call is found here and reused, so repeated set-ups do not stack
    // copies.
    auto found = place.GetComponentsInChildren<ClimbingTowerEnter>(true);
    ClimbingTowerEnter* enter = found.empty() ? nullptr : found.front();
    if (enter == nullptr) {
        const auto description = tower.LoadPrefabSync("ClimbingTowerEnter");
        engine::GameObject* made =
            description ? engine::Templates::InstantiateJson(description->description, &place, "ClimbingTowerEnter")
                        : nullptr;
        // A failed load, a failed instantiation and an object without the component all end as
        // null here, and the caller falls back to the ordinary button.
        enter = made != nullptr ? made->GetComponent<ClimbingTowerEnter>() : nullptr;
    }
    if (enter == nullptr) {
        return false;
    }
    if (engine::GameObject* standIn = place.FindChild("Entry")) {
        standIn->SetActive(false);
    }
    if (tower.IsJoin()) {
        enter->PlayExpAni(1);
    }
    return true;
}

} // namespace

void WinIcon::InitIcons()
{
    // This value is shared, so it is reset before the animations below start and nothing carries
    // over from an earlier pass.
    PopIconUtil::Delay = 0.0f;
    for (WinEvent event : kOrder) {
        WinEventButton* button = FindButton(event);
        engine::GameObject* holder = button != nullptr && button->GetGameObject().Parent() != nullptr
                                         ? button->GetGameObject().Parent()
                                         : nullptr;
        const bool shown = IsEventShown(event);
        if (event == WinEvent::ClimbingTower) {
            // The tower's place is hidden as a whole when its test fails; it shows the package's icon.
            if (engine::Transform* place = EngineExtension::FindChildByChild(GetTransform(), "ClimbingTower")) {
                place->GetGameObject().SetActive(shown);
                // On success the tower is finished, and continue skips the holder and animation
                // steps meant for ordinary buttons. On failure the tower goes through them like
                // the other events.
                if (shown && ShowTowerEnter(place->GetGameObject())) {
                    continue;
                }
            }
        }
        // Switches the button's parent, so whatever else sits in the place goes with it, and does
        // so before the animations start.
        if (holder != nullptr) {
            holder->SetActive(shown);
        }
        if (shown && button != nullptr) {
            const Progress progress = ProgressOf(event);
            if (progress.play) {
                // This call only counts and stores the value; the event's own button on the same
                // object gets a separate call below. Those checks go by component, not by event,
                // so the value_or defaults count only if a button sits on the place of an event
                // that gives no value.
                button->PlayExpAni(progress.value);
                // The race's own button on this place plays its "+N".
                if (auto* sailing = button->GetGameObject().GetComponent<SailingRaceButton>()) {
                    sailing->PlayExpAni(progress.value.value_or(1));
                }
                if (auto* chests = button->GetGameObject().GetComponent<ThreeBoxButton>()) {
                    chests->PlayExpAni();
                }
                if (auto* store = button->GetGameObject().GetComponent<ConvertStoreButton>()) {
                    store->PlayExpAni(progress.value.value_or(0));
                }
                if (auto* airship = button->GetGameObject().GetComponent<AirshipRaceButton>()) {
                    airship->PlayExpAni(progress.value.value_or(1));
                }
                if (auto* pearl = button->GetGameObject().GetComponent<PearlRushButton>()) {
                    pearl->PlayExpAni();
                }
                if (auto* solo = button->GetGameObject().GetComponent<SoloRaceButton>()) {
                    solo->PlayExpAni();
                }
                if (auto* team = button->GetGameObject().GetComponent<TeamCollectButton>()) {
                    team->PlayExpAni(progress.value.value_or(0));
                }
                if (auto* hundred = button->GetGameObject().GetComponent<HundredRaceButton>()) {
                    hundred->PlayExpAni();
                }
                if (auto* trip = button->GetGameObject().GetComponent<SpaceTripButton>()) {
                    trip->PlayExpAni(progress.value.value_or(1));
                }
                if (auto* pass = button->GetGameObject().GetComponent<HonorPassButton>()) {
                    pass->PlayExpAni();
                }
            }
        }
    }
    // Parks the first child of each side at once, left at x = -200 and right at x = 200, so that
    // ShowIcons has a distance to cover. The position is read first to keep y and z.
    for (auto [side, x] : {std::pair{m_LeftSide.Get(), -200.0f}, std::pair{m_RightSide.Get(), 200.0f}}) {
        if (side != nullptr && side->GetGameObject().ChildCount() > 0) {
            engine::Transform& slider = side->GetGameObject().GetChild(0)->GetTransform();
            engine::Vector3 local = slider.LocalPosition();
            local.x = x;
            slider.SetLocalPosition(local);
        }
    }
}

void WinIcon::ShowIcons()
{
    for (engine::Transform* side : {m_LeftSide.Get(), m_RightSide.Get()}) {
        if (side != nullptr && side->GetGameObject().ChildCount() > 0) {
            // The 0.1 delay and the 0.2 move bring both sides to x = 0 after 0.3; OutBack runs
            // slightly past 0 before settling.
            engine::Tweens::LocalMoveX(side->GetGameObject().GetChild(0)->GetTransform(), 0.0f, 0.2f)
                .SetDelay(0.1f)
                .SetEase(engine::Ease::OutBack);
        }
    }
}

void WinIcon::HideIcons()
{
    // These offsets match those in InitIcons, so a later ShowIcons starts from the same place;
    // change both pairs together.
    for (auto [side, x] : {std::pair{m_LeftSide.Get(), -200.0f}, std::pair{m_RightSide.Get(), 200.0f}}) {
        if (side != nullptr && side->GetGameObject().ChildCount() > 0) {
            engine::Tweens::LocalMoveX(side->GetGameObject().GetChild(0)->GetTransform(), x, 0.2f)
                .SetEase(engine::Ease::InBack);
        }
    }
}

void WinIcon::OnSailingRaceRefresh(const Notification& /*notification*/)
{
    // Updates visibility only; the progress animation is not played again.
    if (WinEventButton* button = FindButton(WinEvent::SailingRace)) {
        if (engine::GameObject* holder = button->GetGameObject().Parent()) {
            holder->SetActive(SailingRaceManager::Instance().IsShowIcon(true));
        }
    }
}

void WinIcon::ReadTemplate(engine::TemplateReader& reader, WinIcon& icon)
{
    // Stores paths, not objects: Start resolves them once, so a path changed after that has no
    // effect.
    reader("m_LeftSide", icon.m_LeftPath)("m_RightSide", icon.m_RightPath);
}

/*
 * Builds the closing dialog of a race and guards its payment with a single flag. References to the
 * children are bound on awake; start then makes one card per player, writes the labels and queues
 * a tween sequence that reveals the parts in order. isPlayAni is raised before that sequence and
 * lowered by its last callback, then raised again from the claim until the coin flight ends, so
 * OnClaim acts only between the two. The first entry of the manager's player list is treated as
 * the local player, the rest as the other finishers.
 */
#include "events/hundred_race/HundredRaceResultPanel.h"

#include "events/ActivityViewManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePieces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/UserData.h"

#include <string>

namespace {

// Sent with the ItemChange broadcast once the coin flight has ended.
constexpr std::int32_t kCoin = 99991;

} // namespace

// Both arguments are ignored, and nothing is shown when the manager returns no view.
void HundredRaceResultPanel::ShowView(bool /*autoClaim*/, bool /*sendReq*/)
{
    HundredRaceManager& manager = HundredRaceManager::Instance();
    if (auto* panel = ActivityViewManager::GetABView<HundredRaceResultPanel>(manager.PackageName, kPath)) {
        panel->ShowEx();
    }
}

void HundredRaceResultPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::Transform>(tf1, self, "Frame/tf1", kAtPath);
    Bind<engine::Transform>(tf2, self, "Frame/tf2", kAtPath);
    Bind<engine::Transform>(tf3, self, "Frame/tf3", kAtPath);
    Bind<engine::Transform>(tf4, self, "Frame/tf4", kAtPath);
    Bind<engine::Transform>(tf6, self, "Frame/tf6", kAtPath);
    Bind<engine::Transform>(tf8, self, "Frame/tf8", kAtPath);
    playerPrefab = self.Find("Frame/PlayerTemplate");
    Bind<engine::Transform>(myPanel, self, "Frame/myPanel", kAtPath);
    Bind<engine::Transform>(otherPanel, self, "Frame/otherPanel", kAtPath);
    Bind<engine::Label>(coinText, self, "Frame/tf4/coinText", kAtPath);
    Bind<engine::Label>(tipText, self, "Frame/tf2/tipText", kAtPath);
    Bind<engine::Transform>(getCoinTrans, self, "Frame/tf4/getCoinTrans", kAtPath);
    Bind<engine::Transform>(coinTrans, self, "CoinTrans", kAtPath);
    Bind<engine::Label>(coinNumTxt, self, "CoinTrans/coinNumTxt", kAtPath);
}

void HundredRaceResultPanel::OnItemStart()
{
    engine::GameObject& self = GetGameObject();
    engine::Ref<HundredRaceResultPanel> panel(this);
    if (engine::GameObject* close = self.Find("Frame/Close")) {
        UIEventListener::Get(*close).onClick = [panel](engine::GameObject&) {
            if (panel) {
                panel->OnClaim();
            }
        };
    }
    HundredRaceManager& manager = HundredRaceManager::Instance();
    const std::vector<HundredRacePlayerData>& players = manager.HundredRaceData().Players;
    // Without the template no cards are made, yet the labels and the entrance below still run.
    for (std::size_t i = 0; i < players.size() && playerPrefab; ++i) {
        engine::Transform* parent = i == 0 ? myPanel.Get() : otherPanel.Get();
        if (parent == nullptr) {
            continue;
        }
        engine::GameObject* made = engine::Instantiate(*playerPrefab, &parent->GetGameObject());
        if (made == nullptr) {
            continue;
        }
        engine::GameObject& view = *made;
        view.SetName("Racer_" + std::to_string(players[i].index));
        view.SetActive(true);
        view.GetOrAddComponent<HundredRacePlayer>().InitPlayer(players[i], false);
        // An active card at scale zero stays invisible until its pop in the entrance.
        view.GetTransform().SetLocalScale(engine::Vector3::Zero());
        // If this card could not be made, myTf stays empty and its turn in the entrance is only a
        // wait.
        if (i == 0) {
            myTf = &view.GetTransform();
        } else {
            otherTfs.emplace_back(&view.GetTransform());
        }
    }
    coinCount = manager.FinalShare();
    if (coinText) {
        coinText->SetText(engine::Format("{0}", coinCount));
    }
    if (coinNumTxt) {
        coinNumTxt->SetText(std::to_string(UserData::m_nCoin()));
    }
    if (tipText) {
        // The empty case is split off because the size is unsigned and 0 - 1 would wrap. A list of
        // 10 gives 9 others.
        const auto others = static_cast<std::int32_t>(players.empty() ? 0 : players.size() - 1);
        tipText->SetText(engine::Format(
            I18n::GetValueOr("HundredRace_ResultTip", "You are sharing the reward\nwith {0} other winners!"), others));
    }

    // Raised before the sequence is built, so a tap on the close control cannot claim until the
    // last callback below.
    isPlayAni = true;
    const engine::TweenTarget owner = engine::Tweens::TargetOf(self);
    engine::Sequence& entrance = engine::Tweens::NewSequence();
    entrance.SetTarget(owner);
    // The scale drops to zero while the sequence is being built, not when the part's turn comes,
    // so later parts are hidden from the start. A missing part still adds its wait. With all parts
    // present and 9 others, the entrance takes 4.2 s up to tf6, 9 x 0.35 s for the others and 0.8
    // s for tf8, about 8.15 s.
    auto pop = [&entrance](engine::Transform* part, float time, float wait) {
        if (part != nullptr) {
            part->SetLocalScale(engine::Vector3::Zero());
            entrance.Append(engine::Tweens::Scale(*part, 1.0f, time).SetEase(engine::Ease::OutBack));
        }
        entrance.AppendInterval(wait);
    };
    pop(tf1.Get(), 0.4f, 0.3f);
    pop(tf2.Get(), 0.4f, 0.3f);
    pop(tf3.Get(), 0.4f, 0.3f);
    if (tf4) {
        tf4->SetLocalScale(engine::Vector3::Zero());
    }
    // The label already holds the final share; while tf4 grows, this count overwrites it from 1
    // upwards. The cast drops fractions, so 62.7 shows as 62.
    engine::Tweener& count = engine::Tweens::Float(1.0f, static_cast<float>(coinCount), 0.4f, [panel](float value) {
        if (panel && panel->coinText) {
            panel->coinText->SetText(std::to_string(static_cast<std::int32_t>(value)));
        }
    });
    entrance.Append(count);
    if (tf4) {
        // Joined rather than appended, so the growth runs during the count. This part settles at
        // 0.8, unlike the popped ones, which end at 1.
        entrance.Join(engine::Tweens::Scale(*tf4, 0.8f, 0.4f).SetEase(engine::Ease::OutBack));
    }
    entrance.AppendInterval(0.3f);
    pop(myTf.Get(), 0.4f, 0.3f);
    pop(tf6.Get(), 0.4f, 0.3f);
    for (const engine::Ref<engine::Transform>& other : otherTfs) {
        pop(other.Get(), 0.2f, 0.15f);
    }
    pop(tf8.Get(), 0.4f, 0.4f);
    // Has to stay last: it is what opens OnClaim after the entrance.
    entrance.AppendCallback([panel] {
        if (panel) {
            panel->isPlayAni = false;
        }
    });
}

void HundredRaceResultPanel::OnClaim()
{
    if (isPlayAni) {
        return;
    }
    // Raised before the claim, so a second tap during the flight returns above instead of claiming
    // again.
    isPlayAni = true;
    // The coins and the pot's taken mark commit together before anything flies.
    const std::int32_t coins = HundredRaceManager::Instance().ClaimFinalAward();
    if (coinTrans) {
        coinTrans->GetGameObject().SetActive(true);
    }
    // The flight starts at the dialog's own position when the marker is missing.
    const engine::Vector3 start = getCoinTrans ? getCoinTrans->Position() : GetTransform().Position();
    engine::Ref<HundredRaceResultPanel> panel(this);
    CommonHomeGetRewardTip::Instance().PlayCoinAni(coins, start, coinTrans.Get(), [panel] {
        // Sent before the panel is tested, so listeners hear of the coins even if the dialog was
        // destroyed during the flight.
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), kCoin);
        if (!panel) {
            return;
        }
        panel->isPlayAni = false;
        if (panel->coinTrans) {
            panel->coinTrans->GetGameObject().SetActive(false);
        }
        panel->Close();
    });
}

void HundredRaceResultPanel::OnItemDestroy() { ActivityViewManager::CloseView<HundredRaceResultPanel>(); }

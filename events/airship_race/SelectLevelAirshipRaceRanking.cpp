/*
 * Draws one of three faces of the airship race from the state AirshipRaceManager holds, and passes
 * the sign-up and the reward claim back to it. RefreshUI is the centre: it runs at start, on the
 * RefreshSelectAirshipRace notification, after a sign-up reply and after a claim, and reads phase,
 * config and standings anew each time. It first picks the join face or the list, then lets
 * InitGetRewardUI override that choice once the phase is decided. The standings it stores in
 * respSailingData are what IsDecided and OwnEntry consult afterwards, so a tap on the box is
 * judged by the last refresh.
 */
#include "events/airship_race/SelectLevelAirshipRaceRanking.h"

#include "events/airship_race/AirshipRaceManager.h"
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/StringUtil.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/OpenBoxView.h"
#include "services/UserData.h"

#include <algorithm>
#include <string>

using corvane::Modules::RankListItem;

namespace {

// Accepts null, so a template part that Find did not locate can be passed straight from its Ref
// without a check at the call.
void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// A row without a FadeGroup is left as it is, so it cannot be made transparent this way.
void SetAlpha(engine::GameObject& row, float alpha)
{
    if (auto* fade = row.GetComponent<engine::FadeGroup>()) {
        fade->SetAlpha(alpha);
    }
}

} // namespace

void SelectLevelAirshipRaceRanking::ReadTemplate(engine::TemplateReader& reader, SelectLevelAirshipRaceRanking& widget)
{
    std::optional<std::vector<std::string>> names;
    reader("m_SprBox", names);
    // A template that does not mention m_SprBox leaves the current list alone, while one that
    // gives an empty list clears it. The order matters: InitGetRewardUI takes index 0 for phase 1.
    if (names) {
        widget.m_SprBox.clear();
        for (const std::string& name : *names) {
            widget.m_SprBox.push_back(engine::Sprites::Named(name));
        }
    }
}

void SelectLevelAirshipRaceRanking::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    O_Join = self.Find("O_Join");
    O_Items = self.Find("O_Items");
    O_ShowReward = self.Find("O_ShowReward");
    Btn_Start = self.Find("O_Join/Btn_Start");
    O_LoadingRotate = self.Find("O_Join/O_LoadingRotate");
    Bind<engine::SkeletonGraphic>(mSke, self, "O_Join/mSke", kAtPath);
    Btn_Reward = self.Find("O_ShowReward/Btn_Reward");
    Bind<CountDown>(countDown, self, "CountDown", kAtPath);
    Bind<engine::Label>(Txt_Label, self, "Txt_Label", kAtPath);
    if (O_Items) {
        gridLayoutGroup = O_Items->GetComponent<engine::GridLayoutGroup>();
        // Only children carrying SelectLevelRacePlayerInfo count as rows, so decorations may sit
        // in the same grid. Child order becomes display order: the first row kept shows the entry
        // with the lowest rank.
        for (engine::GameObject* row : O_Items->Children()) {
            if (row->GetComponent<SelectLevelRacePlayerInfo>() != nullptr) {
                rankingItemGos.emplace_back(row);
            }
        }
    }
    engine::Ref<SelectLevelAirshipRaceRanking> widget(this);
    if (auto* box = Lookup<engine::Button>(self, "O_ShowReward/Box_Icon", kAtPath)) {
        // The handler holds a Ref instead of a bare this and tests it first, so a tap arriving
        // after the widget is gone does nothing.
        box->OnClick().Subscribe([widget] {
            if (widget) {
                widget->OnBtnGetAwardClick();
            }
        });
    }
}

void SelectLevelAirshipRaceRanking::OnItemStart()
{
    RefreshUI();
    if (Btn_Start) {
        engine::Ref<SelectLevelAirshipRaceRanking> self(this);
        UIEventListener::Get(*Btn_Start).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBtnStart();
            }
        };
    }
    // Set last, and cleared in OnItemDestroy. The sign-up reply in OnBtnStart tests this flag as
    // well as its Ref, so a late reply does not redraw a widget that has been torn down.
    mIsValid = true;
}

void SelectLevelAirshipRaceRanking::OnItemDestroy() { mIsValid = false; }

std::vector<std::uint32_t>& SelectLevelAirshipRaceRanking::AddNotify()
{
    notifyList.push_back(NotifyConst::RefreshSelectAirshipRace);
    return notifyList;
}

void SelectLevelAirshipRaceRanking::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::RefreshSelectAirshipRace) {
        RefreshUI();
    }
}

void SelectLevelAirshipRaceRanking::OneSecondExecute()
{
    // The config pointer stays null until the first RefreshUI, which OnItemStart runs, so a tick
    // before that has nothing to judge by.
    if (airshipRaceConfig == nullptr || !Btn_Start) {
        return;
    }
    if (airshipRaceConfig->IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Start);
    } else {
        UITools::SetUIGray(*Btn_Start);
    }
}

void SelectLevelAirshipRaceRanking::RefreshUI()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    airshipRaceData = &manager.AirshipRaceData();
    respSailingData = manager.NewSailingData();
    playerDataAirshipRace = &manager.PlayerData();
    airshipRaceConfig = &manager.Config();
    phasesConfigItem = manager.GetPhasesConfigItemById(0);
    const std::int32_t phase = manager.PlayerData().PhasesId();
    if (Txt_Label) {
        // The title prefers the phase id of the config item and falls back to the player's own
        // phase when there is no item. If the translation key is absent too, plain English is
        // shown, for example "Airship Race 2".
        const std::int32_t shown = phasesConfigItem != nullptr ? phasesConfigItem->phasesId : phase;
        Txt_Label->SetText(I18n::GetValueOr(engine::Format("AirShipRace_Title_{0}", shown),
                                            engine::Format("Airship Race {0}", shown)));
    }
    if (gridLayoutGroup) {
        const float spacing = phase == 1 ? 10.0f : phase == 2 ? 40.0f : 80.0f;
        gridLayoutGroup->SetSpacing({spacing, 0.0f});
    }
    const bool joined = manager.IsJoin();
    SetActive(O_Join.Get(), !joined);
    SetActive(O_Items.Get(), joined);
    // Hidden on each refresh; only InitGetRewardUI turns it on again, so the box of an earlier
    // phase cannot linger.
    SetActive(O_ShowReward.Get(), false);
    if (countDown) {
        countDown->UpdateSecond(manager.Config().endTime);
    }
    if (!joined) {
        if (mSke) {
            // Skins are named by phase number, so phase 2 asks for skin "2". The name has to be
            // set before Initialize, which builds the skeleton from it; true forces a rebuild when
            // one already exists.
            mSke->SetInitialSkinName(std::to_string(phase));
            mSke->Initialize(true);
        }
        // OnBtnStart hides the button while it waits, so the join face has to bring it back.
        SetActive(Btn_Start.Get(), true);
    }
    // All rows go off before the early return below, so a refresh without standings shows no
    // entries from the previous one.
    for (const engine::Ref<engine::GameObject>& row : rankingItemGos) {
        SetActive(row.Get(), false);
    }
    if (!respSailingData || !joined || phasesConfigItem == nullptr) {
        return;
    }
    // A local copy: neither the sort nor the maxProgress written below reaches respSailingData.
    // The stable sort keeps entries of equal rank in the order they arrived.
    std::vector<RankListItem> rows = respSailingData->Rows();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RankListItem& a, const RankListItem& b) { return a.rank < b.rank; });
    // A negative peopleNum is raised to 0 before the cast, as it would otherwise wrap to a huge
    // size. With peopleNum 5 and 4 row objects, 4 are shown.
    const std::size_t shown =
        std::min(static_cast<std::size_t>(std::max(phasesConfigItem->peopleNum, 0)), rankingItemGos.size());
    for (std::size_t i = 0; i < rankingItemGos.size(); ++i) {
        if (engine::GameObject* row = rankingItemGos[i].Get()) {
            row->SetActive(i < shown);
            // Rows start transparent and only those with an entry are made opaque below. With 5
            // places and 3 entries, rows 4 and 5 stay active but invisible.
            SetAlpha(*row, 0.0f);
        }
    }
    for (std::size_t i = 0; i < shown && i < rows.size(); ++i) {
        engine::GameObject* row = rankingItemGos[i].Get();
        if (row == nullptr) {
            continue;
        }
        SetAlpha(*row, 1.0f);
        rows[i].maxProgress = phasesConfigItem->score;
        if (auto* info = row->GetComponent<SelectLevelRacePlayerInfo>()) {
            info->SetData(static_cast<std::int32_t>(i), rows[i], 1);
        }
    }
    // Must come last, since it switches off the list face chosen above when the phase is decided.
    InitGetRewardUI();
}

// Either source is enough: the manager's progress check or the complete flag of the stored
// standings. Without standings the first alone decides.
bool SelectLevelAirshipRaceRanking::IsDecided() const
{
    return AirshipRaceManager::Instance().IsProgressFulfill() || (respSailingData && respSailingData->complete);
}

const RankListItem* SelectLevelAirshipRaceRanking::OwnEntry() const
{
    // The loop does not stop at a match, so the last one wins if several rows are the player's.
    // Don't keep the pointer across a RefreshUI, which replaces the standings it was taken from.
    const RankListItem* own = nullptr;
    if (respSailingData) {
        for (const RankListItem& row : respSailingData->Rows()) {
            if (AirshipRaceManager::IsMyRow(row)) {
                own = &row;
            }
        }
    }
    return own;
}

void SelectLevelAirshipRaceRanking::InitGetRewardUI()
{
    if (!IsDecided()) {
        return;
    }
    SetActive(O_ShowReward.Get(), true);
    SetActive(O_Join.Get(), false);
    SetActive(O_Items.Get(), false);
    const RankListItem* own = OwnEntry();
    if (own == nullptr) {
        return;
    }
    if (own->rank != 1) {
        GetGameObject().SetActive(false);
        return;
    }
    const std::int32_t phase = AirshipRaceManager::Instance().PlayerData().PhasesId();
    auto* box = O_ShowReward ? Lookup<engine::Image>(*O_ShowReward, "Box_Icon", kAtPath) : nullptr;
    if (box != nullptr && static_cast<std::size_t>(phase) <= m_SprBox.size()) {
        box->SetSprite(m_SprBox[static_cast<std::size_t>(phase - 1)]);
        box->SetNativeSize();
    }
}

void SelectLevelAirshipRaceRanking::OnBtnStart()
{
    SetActive(Btn_Start.Get(), false);
    SetActive(O_LoadingRotate.Get(), true);
    engine::Ref<SelectLevelAirshipRaceRanking> self(this);
    AirshipRaceManager::Instance().AirshipRaceSignUp([self](const corvane::Modules::RespRaceData&) {
        if (self && self->mIsValid) {
            SetActive(self->O_LoadingRotate.Get(), false);
            self->RefreshUI();
        }
    });
}

void SelectLevelAirshipRaceRanking::OnBtnGetAwardClick()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    const RankListItem* own = OwnEntry();
    // A phase already settled, or a player no longer in the group, has nothing left to take here.
    if (!IsDecided() || own == nullptr || own->rank != 1 || !manager.IsJoin() || manager.PlayerData().isGet) {
        return;
    }
    const auto* phase = manager.GetPhasesConfigItemById(0);
    if (phase == nullptr) {
        return;
    }
    // The reward text is a list of "id,count" entries split by semicolons. "1,5;2,3;1,2" yields 7
    // of item 1 and 3 of item 2, because repeated ids add up. Empty entries, as from a trailing
    // semicolon, are skipped, and a missing text gives an empty map.
    OpenBoxView::RewardMap rewards;
    std::string_view rest = phase->reward ? std::string_view(*phase->reward) : std::string_view();
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        if (!entry.empty()) {
            const auto [id, count] = StringUtil::SplitNumbers(entry, ',');
            rewards[id] += count;
        }
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
    const std::int32_t phaseId = manager.PlayerData().PhasesId();
    // Box types run against the phases: phase 1 opens AirshipRace_3, phase 2 AirshipRace_2, and
    // later ones AirshipRace_1.
    const BoxType box = phaseId == 1   ? BoxType::AirshipRace_3
                        : phaseId == 2 ? BoxType::AirshipRace_2
                                       : BoxType::AirshipRace_1;
    OpenBoxParam param;
    engine::Ref<SelectLevelAirshipRaceRanking> self(this);
    // Rewards and phase number are captured by value, so the grant goes through even if the widget
    // has gone by then; only the redraw depends on self.
    param.ClaimCallback = [rewards, phaseId, self] {
        AirshipRaceManager& race = AirshipRaceManager::Instance();
        {
            // The inner braces close this transaction before any notification goes out, so
            // listeners and RefreshUI already find the next phase saved. Claiming phase 1 stores
            // 2.
            engine::PrefsTransaction grant;
            UserData::AddItemNotBroad(rewards, false);
            EventLogger::Instance().LogEvent("AirshipRace", std::to_string(phaseId));
            race.PlayerData().PhasesId(phaseId + 1);
            race.Save();
        }
        if (race.Config().IsForbiddenTime()) {
            NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectAirshipRace);
        }
        // Redrawn whatever the sign-up state, so the box of the claimed phase is gone.
        if (self) {
            self->RefreshUI();
        }
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    };
    if (engine::GameObject* icon = O_ShowReward ? O_ShowReward->Find("Box_Icon") : nullptr) {
        param.StartPos = icon->GetTransform().Position();
    }
    param.JumpStartScale = 0.5f;
    param.JumpEndScale = 1.0f;
    OpenBoxView::ShowView(box, rewards, param);
}

/*
 * Keeps a compact race widget in step with the race manager. RefreshUI is the centre: it runs at
 * start, on the refresh notification and after a successful sign-up, and unless it hides the
 * widget it picks a face again. With standings at hand it stores them in respSailingData and
 * rebuilds the rows from a sorted copy. InitGetRewardUI then reads the stored standings and may
 * put the result face over the list. The row class at the end draws a single player from the
 * position and record the widget hands it. Children are looked up on awake, which has to come
 * before a refresh.
 */
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"

#include "events/sailing_race/SailingRaceAssets.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRacePanel.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "services/UserData.h"

#include <algorithm>

using corvane::Modules::RankListItem;

namespace {

struct PlaceText {
    const char* key;
    const char* english;
    const char* box;
};

// In order of place, because InitGetRewardUI indexes it with rank - 1: first place reads entry 0
// with box "bx3", third place entry 2 with "bx1". The English text is the fallback when the key
// has no translation.
constexpr PlaceText kPlaces[] = {
    {"SailingRace_Finished_1", "You finished first!", "bx3"},
    {"SailingRace_Finished_2", "You finished second!", "bx2"},
    {"SailingRace_Finished_3", "You finished third!", "bx1"},
};

// Accepts null, so callers can pass Get() of a child the template lacks.
void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

SelectLevelSailingRaceRanking::SelectLevelSailingRaceRanking(const SelectLevelSailingRaceRanking& other)
    : ItemBase(other), P_SelectLevelSailingRacePlayerInfo(other.P_SelectLevelSailingRacePlayerInfo)
{}

void SelectLevelSailingRaceRanking::ReadTemplate(engine::TemplateReader& reader, SelectLevelSailingRaceRanking& widget)
{
    reader("P_SelectLevelSailingRacePlayerInfo", widget.P_SelectLevelSailingRacePlayerInfo);
}

void SelectLevelSailingRaceRanking::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    O_Join = self.Find("O_Join");
    O_Items = self.Find("O_Items");
    O_ShowReward = self.Find("O_ShowReward");
    Btn_Start = self.Find("O_Join/Btn_Start");
    O_LoadingRotate = self.Find("O_Join/O_LoadingRotate");
    Btn_Reward = self.Find("O_ShowReward/Btn_Reward");
    Bind<CountDown>(countDown, self, "CountDown", kAtPath);
    if (engine::GameObject* items = self.Find("O_Items/T_itemsNode")) {
        T_itemsNode = &items->GetTransform();
    }
}

void SelectLevelSailingRaceRanking::OnItemStart()
{
    sailingRaceData = &SailingRaceManager::Instance().SailingRaceData();
    RefreshUI();
    if (Btn_Start) {
        engine::Ref<SelectLevelSailingRaceRanking> self(this);
        UIEventListener::Get(*Btn_Start).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBtnStart();
            }
        };
    }
}

// The name added here must be the one HandleNoti tests. The list is a member that is appended to,
// so a second call would add the name again.
std::vector<std::uint32_t>& SelectLevelSailingRaceRanking::AddNotify()
{
    notifyList.push_back(NotifyConst::RefreshSelectSailingRace);
    return notifyList;
}

void SelectLevelSailingRaceRanking::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::RefreshSelectSailingRace) {
        RefreshUI();
    }
}

void SelectLevelSailingRaceRanking::OneSecondExecute()
{
    if (!Btn_Start) {
        return;
    }
    if (SailingRaceManager::Instance().Config().IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Start);
    } else {
        UITools::SetUIGray(*Btn_Start);
    }
}

void SelectLevelSailingRaceRanking::RefreshUI()
{
    SailingRaceManager& manager = SailingRaceManager::Instance();
    sailingRaceData = &manager.SailingRaceData();
    const SailingRace::SailingRaceConfig& config = manager.Config();
    if (config.IsOpenNotForbiddenTime(0) && !manager.IsRewardMaxCount()) {
        GetGameObject().SetActive(false);
        return;
    }
    // Shown again when the reason it hid is gone (a later edition, a reward still to give).
    GetGameObject().SetActive(true);
    const bool joined = manager.IsJoin();
    // These are the base faces. The result face is cleared as well, since an earlier pass may have
    // shown it; InitGetRewardUI turns it on again at the end if it still applies.
    SetActive(O_Join.Get(), !joined);
    SetActive(O_Items.Get(), joined);
    SetActive(O_ShowReward.Get(), false);
    if (countDown) {
        countDown->UpdateSecond(config.endTime);
    }
    respSailingData = manager.NewSailingData();
    // Without a group or standings the face chosen above stands, and the old rows, the tap handler
    // and the result face are left as they were.
    if (!respSailingData || respSailingData->Rows().empty() || !joined) {
        return;
    }
    // Rows are made anew instead of refilled. SetData turns a place picture on but turns none off,
    // so a reused row that moved from position 2 to 0 would show both pictures.
    for (const engine::Ref<engine::GameObject>& made : rankingItemGos) {
        if (made) {
            engine::Destroy(*made);
        }
    }
    rankingItemGos.clear();
    std::vector<RankListItem> rows = respSailingData->Rows();
    // Works on a copy, leaving respSailingData in its own order. The stable sort keeps ties as
    // they came: progress 5, 8, 5 becomes 8, then the first 5, then the last.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RankListItem& a, const RankListItem& b) { return a.progress > b.progress; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* parent = T_itemsNode ? &T_itemsNode->GetGameObject() : &GetGameObject();
        engine::GameObject* row = engine::Templates::Instantiate(P_SelectLevelSailingRacePlayerInfo, parent);
        // All rows come from the same template path, so a failure ends the loop. The tap handler
        // and the result face are still set up below.
        if (row == nullptr) {
            break;
        }
        // The row prints this as the right-hand number of its score, so the race length from the
        // config replaces what the record carried: progress 7 of 10 levels reads "7/10".
        rows[i].maxProgress = config.raceLevelCount;
        if (auto* info = row->GetComponent<SelectLevelRacePlayerInfo>()) {
            info->SetData(static_cast<std::int32_t>(i), rows[i], 0);
        }
        row->SetActive(true);
        rankingItemGos.emplace_back(row);
    }
    UIEventListener::Get(GetGameObject()).onClick = [](engine::GameObject&) {
        SailingRacePanel::ShowView(false, true, false);
    };
    InitGetRewardUI();
}

// Runs last in RefreshUI because it overrides the base faces. Either condition is enough: the
// manager reporting the progress fulfilled, or the standings being marked complete.
void SelectLevelSailingRaceRanking::InitGetRewardUI()
{
    SailingRaceManager& manager = SailingRaceManager::Instance();
    if (!manager.IsProgressFulfill() && !(respSailingData && respSailingData->complete)) {
        return;
    }
    SetActive(O_ShowReward.Get(), true);
    SetActive(O_Join.Get(), false);
    SetActive(O_Items.Get(), false);
    // The result face is already on at this point. Without standings, or without an own row in
    // them, it keeps the text and box it had.
    if (!respSailingData || respSailingData->Rows().empty()) {
        return;
    }
    const RankListItem* own = nullptr;
    for (const RankListItem& row : respSailingData->Rows()) {
        if (SailingRaceManager::IsMyRow(row)) {
            own = &row;
        }
    }
    if (own == nullptr) {
        return;
    }
    // Uses the rank in the player's record, not the position in the sorted list. The range check
    // also guards the array index: rank 2 reads kPlaces[1], while 0 or 4 never reaches it.
    if (own->rank >= 1 && own->rank <= 3 && O_ShowReward) {
        const PlaceText& place = kPlaces[own->rank - 1];
        if (auto* desc = Lookup<engine::Label>(*O_ShowReward, "Txt_Reward_Desc", kAtPath)) {
            desc->SetText(I18n::GetValueOr(place.key, place.english));
        }
        SailingRaceAssets::SetSprite(Lookup<engine::Image>(*O_ShowReward, "Box_Icon", kAtPath), place.box);
    }
    // Takes back the activation done earlier in RefreshUI, so this has to stay after it.
    if (own->rank == 4 || own->rank == 5) {
        GetGameObject().SetActive(false);
    }
    engine::Log::Info(engine::Format("当前排名:{0}", own->rank));
}

// The button goes before the request is sent, so a second tap cannot start another sign-up while
// the first is under way. The reply itself is ignored: RefreshUI asks the manager again whether
// the player has joined.
void SelectLevelSailingRaceRanking::OnBtnStart()
{
    SetActive(Btn_Start.Get(), false);
    SetActive(O_LoadingRotate.Get(), true);
    engine::Ref<SelectLevelSailingRaceRanking> self(this);
    SailingRaceManager::Instance().SailingRaceSignUp([self](const corvane::Modules::RespRaceData&) {
        if (self) {
            self->RefreshUI();
        }
    });
}

// ----- the row -----

void SelectLevelRacePlayerInfo::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    // Picture numbers start at 1 and must have no gap, as the first missing one ends the search:
    // 1, 2 and 4 give two entries. "Img_ranking_1" lands at index 0, matching the zero-based
    // position SetData receives.
    for (int i = 1;; ++i) {
        engine::GameObject* place = self.Find("Img_ranking_" + std::to_string(i));
        if (place == nullptr) {
            break;
        }
        Img_rankings.emplace_back(place->GetComponent<engine::Image>());
    }
    ImgBgOther = self.Find("ImgBgOther");
    ImgBgMy = self.Find("ImgBgMy");
    Bind<engine::Label>(Txt_Score, self, "Txt_Score", kAtPath);
    Bind<engine::Label>(Txt_Username, self, "Txt_Username", kAtPath);
    Bind<HeadFrame>(headFrame, self, "Head", kAtPath);
}

void SelectLevelRacePlayerInfo::SetData(std::int32_t rankingIndex, const RankListItem& itemData, std::int32_t /*type*/)
{
    // The number of pictures found on awake limits the positions: with five, position 4 is the
    // last one drawn.
    if (rankingIndex < 0 || static_cast<std::size_t>(rankingIndex) >= Img_rankings.size()) {
        return;
    }
    if (engine::Image* place = Img_rankings[rankingIndex].Get()) {
        place->GetGameObject().SetActive(true);
    }
    SetActive(ImgBgOther.Get(), false);
    SetActive(ImgBgMy.Get(), false);
    if (headFrame) {
        headFrame->SetHeadFrame(itemData.headId.value_or(""), itemData.photoFrameId.value_or(""));
    }
    const bool mine = SailingRaceManager::IsMyRow(itemData);
    SetActive(mine ? ImgBgMy.Get() : ImgBgOther.Get(), true);
    if (Txt_Username) {
        Txt_Username->SetColor(mine ? engine::Color(0.15f, 0.31f, 0.0f, 1.0f)
                                    : engine::Color(0.145f, 0.15f, 0.05f, 1.0f));
        Txt_Username->SetText(itemData.nickName.value_or(""));
    }
    if (Txt_Score) {
        Txt_Score->SetText(std::to_string(itemData.progress) + "/" + std::to_string(itemData.maxProgress));
    }
    const bool vip = itemData.passVip == 6;
    if (Txt_Username) {
        UserData::SetupHonorPassVipFrameName(&Txt_Username->GetGameObject(), vip);
    }
    if (headFrame && headFrame->img_head) {
        UserData::SetupHonorPassVipFrame(&headFrame->img_head->GetTransform(), vip, 1.0f, false);
    }
}

/*
 * Draws the competition's panel and its ranking rows, and hands out the final reward when the
 * event is over. OnItemStart binds the nodes and calls RefreshUI, which asks the manager for a
 * fresh report and draws the list at once or as soon as rows arrive. InitUI then builds the
 * scrolling list, pins the player's own row while it is out of view, and scrolls to it. After the
 * end, ShowGetReward either opens the chest or marks the edition as settled. Panel and rows read
 * the rank list from the manager, so it can change between two reads.
 */
#include "events/pearl_rush/PearlRushPanel.h"

#include "events/ActivityViewManager.h"
#include "events/RequestActivityManager.h"
#include "events/pearl_rush/PearlRushManager.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/components/LoopScroll.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/TextConvert.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxView.h"
#include "services/CommonDataManager.h"
#include "services/UserData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

using corvane::Modules::RankListItem;

namespace {

void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// A template without the field keeps the sprites that into already holds, while a field with an
// empty list clears them.
void ReadSprites(engine::TemplateReader& reader, const char* field,
                 std::vector<std::shared_ptr<const engine::Sprite>>& into)
{
    std::optional<std::vector<std::string>> names;
    reader(field, names);
    if (names) {
        into.clear();
        for (const std::string& name : *names) {
            into.push_back(engine::Sprites::Named(name));
        }
    }
}

bool HasRows()
{
    const auto& list = PearlRushManager::Instance().NewSailingData();
    return list && !list->Rows().empty();
}

} // namespace

PearlRushPanel::PearlRushPanel() = default;
PearlRushPanel::PearlRushPanel(const PearlRushPanel& other) : DialogBaseEx(other) {}
PearlRushPanel::~PearlRushPanel() = default;

void PearlRushPanel::ShowView()
{
    if (PearlRushPanel* panel = ActivityViewManager::GetView<PearlRushPanel>(kPath)) {
        panel->ShowEx();
    }
}

void PearlRushPanel::ShowEx()
{
    ShowStartAnim(false);
    GetGameObject().SetActive(true);
    m_Interactable = true;
}

void PearlRushPanel::OnItemStart()
{
    engine::GameObject& self = GetGameObject();
    multiple_1 = self.Find("Frame/Top/Img_multiple_Bg/multiple_1");
    multiple_2 = self.Find("Frame/Top/Img_multiple_Bg/multiple_2");
    multiple_4 = self.Find("Frame/Top/Img_multiple_Bg/multiple_4");
    multiple_6 = self.Find("Frame/Top/Img_multiple_Bg/multiple_6");
    multiple_10 = self.Find("Frame/Top/Img_multiple_Bg/multiple_10");
    ::Bind<engine::ScrollRect>(Sc_ContentRect, self, "Frame/Sc_ContentRect", kAtPath);
    Go_PearlRushRankingItem = self.Find("Frame/Go_PearlRushRankingItem");
    Go_LoadingRotate = self.Find("Frame/Go_LoadingRotate");
    Img_infoBtn = self.Find("Frame/Top/Img_infoBtn");
    Go_TipGo = self.Find("Frame/Go_TipGo");
    ::Bind<CountDown>(countDown, self, "Frame/Top/CountDown", kAtPath);
    engine::Ref<PearlRushPanel> panel(this);
    RegisterCloseButton(self, [panel] {
        if (panel) {
            panel->CloseThis();
        }
    });
    InitTips();
    // InitUI throws when the list or its row is missing. Catching it here leaves a panel that can
    // still be closed, since the close button is registered above.
    try {
        RefreshUI();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[PearlRushPanel] the panel could not be drawn: ") + error.what());
    }
}

void PearlRushPanel::InitTips()
{
    if (Img_infoBtn && Go_TipGo) {
        engine::Ref<PearlRushPanel> panel(this);
        UIEventListener::Get(*Img_infoBtn).onClick = [panel](engine::GameObject&) {
            if (panel && panel->Go_TipGo) {
                panel->PlayTipAnimation(panel->Go_TipGo->GetTransform(), nullptr);
                panel->Go_TipGo->SetActive(true);
            }
        };
        UIEventListener::Get(*Go_TipGo).onClick = [](engine::GameObject& tip) { tip.SetActive(false); };
    }
    PlaySpineAnim();
}

void PearlRushPanel::PlaySpineAnim()
{
    auto* spine = Lookup<engine::SkeletonGraphic>(GetGameObject(), "Frame/Top/Spine", kAtPath);
    if (spine == nullptr || spine->GetAnimationState() == nullptr) {
        return;
    }
    for (int track = 0; track < 5; ++track) {
        spine->GetAnimationState()->SetAnimation(track, std::to_string(track + 1), true);
    }
}

// Exactly one marker shows for a multiplier on the ladder: 4 lights multiple_4 and hides the other
// four. A value off the ladder hides all five.
void PearlRushPanel::SetMultipleUI(std::int32_t multiple)
{
    const std::pair<std::int32_t, engine::GameObject*> markers[] = {{1, multiple_1.Get()},
                                                                    {2, multiple_2.Get()},
                                                                    {4, multiple_4.Get()},
                                                                    {6, multiple_6.Get()},
                                                                    {10, multiple_10.Get()}};
    for (const auto& [value, marker] : markers) {
        SetActive(marker, value == multiple);
    }
}

void PearlRushPanel::RefreshUI()
{
    PearlRushManager& manager = PearlRushManager::Instance();
    SetMultipleUI(manager.GetMultiple());
    // isTimeEnd holds what IsTimeOpen returns, so true means that the event is still running.
    // EndLoadData, ShowGetReward and CloseThis all read it in that sense, and it must be set
    // before EndLoadData is called.
    isTimeEnd = manager.PearlRushConfig().IsTimeOpen();
    if (countDown) {
        countDown->UpdateSecond(manager.PearlRushConfig().endTime);
    }
    EndLoadData();
    // While the event runs, a list from an earlier report is drawn without waiting. After the end
    // EndLoadData has just emptied it, so the code goes on to the wait below and a reward is
    // decided on a newly fetched list only.
    if (HasRows()) {
        InitUI();
        manager.ReportMy(false, nullptr);
        return;
    }
    SetActive(Go_LoadingRotate.Get(), true);
    manager.ReportMy(false, nullptr);
    // The player may close the panel before the rows arrive. The wait itself looks only at the
    // manager, and the Ref is tested before the panel is touched.
    engine::Ref<PearlRushPanel> self(this);
    StartRoutine(engine::RoutineFrom([self]() -> engine::Routine {
        co_await engine::WaitUntil([] { return HasRows(); });
        if (self) {
            SetActive(self->Go_LoadingRotate.Get(), false);
            self->InitUI();
        }
    }));
}

void PearlRushPanel::EndLoadData()
{
    if (!isTimeEnd) {
        // The final list is fetched afresh.
        PearlRushManager::Instance().ClearRankListData();
    }
}

void PearlRushPanel::InitUI()
{
    if (!Sc_ContentRect || !Go_PearlRushRankingItem) {
        throw std::runtime_error("the list or its row is missing");
    }
    const engine::RectTransform* viewport = Sc_ContentRect->ViewRect();
    const float height = viewport != nullptr ? viewport->GetRect().height : 0.0f;
    // One row more than the rounded-up quotient, so that a partly scrolled list still fills the
    // view: a height of 900 gives 7.5, then 8, then 9 rows. Without a viewport the result is 1.
    const int rows = static_cast<int>(std::ceil(height / 120.0f)) + 1;
    const auto& list = PearlRushManager::Instance().NewSailingData();
    const int count = list ? static_cast<int>(list->Rows().size()) : 0;
    engine::Ref<PearlRushPanel> self(this);
    m_Loopscroll = std::make_unique<LoopScroll>(*Sc_ContentRect, 0.0f, -10.0f);
    m_Loopscroll->Init(
        *Go_PearlRushRankingItem, rows, count,
        [self](engine::GameObject& item, int index) {
            if (self) {
                self->SetItemInfo(item, index);
            }
        },
        0);
    // The rank is needed by LoadMyRanking, and the visibility check there needs m_Loopscroll, so
    // both are set before that call.
    myRankingIndex = PearlRushManager::Instance().GetMyRanking();
    LoadMyRanking();
    Sc_ContentRect->OnValueChanged().Subscribe([self](engine::Vector2) {
        if (self) {
            self->CurrentPageHaveMe();
        }
    });
    GotoRanking(myRankingIndex);
    ShowGetReward(myRankingIndex);
}

// index is 0-based and the rank shown is index + 1. The bounds are tested against the manager's
// present list, because it may have been cleared or replaced by a shorter one since Init was given
// its count.
void PearlRushPanel::SetItemInfo(engine::GameObject& item, int index)
{
    const auto& list = PearlRushManager::Instance().NewSailingData();
    if (index < 0 || index >= kMaxRows || !list || index >= static_cast<int>(list->Rows().size())) {
        return;
    }
    if (auto* row = item.GetComponent<PearlRushRankingItem>()) {
        row->SetData(&list->Rows()[static_cast<std::size_t>(index)], index + 1);
    }
}

// Go_PearlRushRankingItem is both the template of the list rows and the pinned row for the player.
// InitUI has already checked that it exists, so it is used here without a test.
void PearlRushPanel::LoadMyRanking()
{
    const RankListItem* own = PearlRushManager::Instance().GetMyRankingItemData();
    if (own == nullptr) {
        SetActive(Go_PearlRushRankingItem.Get(), false);
        return;
    }
    if (auto* row = Go_PearlRushRankingItem->GetComponent<PearlRushRankingItem>()) {
        row->SetData(own, myRankingIndex);
    }
    CurrentPageHaveMe();
}

// Hides the pinned row while the list itself shows the player. Row names are 0-based indexes and
// the rank is 1-based: active rows named 3 to 9 hold ranks 4 to 10, so rank 10 hides the pinned
// row and rank 11 shows it. Rank 0, a player not in the list, also hides it.
void PearlRushPanel::CurrentPageHaveMe()
{
    if (!m_Loopscroll || !Go_PearlRushRankingItem) {
        return;
    }
    int low = INT_MAX;
    int high = INT_MIN;
    for (engine::GameObject* item : m_Loopscroll->Items()) {
        if (item == nullptr || !item->ActiveSelf()) {
            continue;
        }
        const int index = TextConvert::ParseInteger<int>(item->Name()).value_or(0);
        low = std::min(low, index);
        high = std::max(high, index);
    }
    // No active row was found, so the pinned row stays as it was.
    if (low == INT_MAX) {
        return;
    }
    const bool held = myRankingIndex == 0 || (low + 1 <= myRankingIndex && myRankingIndex <= high + 1);
    Go_PearlRushRankingItem->SetActive(!held);
}

void PearlRushPanel::GotoRanking(std::int32_t ranking)
{
    engine::Ref<PearlRushPanel> self(this);
    NextFrame([self, ranking] {
        if (!self || !self->Sc_ContentRect) {
            return;
        }
        const auto& list = PearlRushManager::Instance().NewSailingData();
        const int count = list ? static_cast<int>(list->Rows().size()) : 0;
        // Position 1 is the top and 0 the bottom. In a list of 51 rows, rank 1 goes to 1, rank 11
        // to 1 - 10/50 = 0.8 and rank 51 to 0. A single row would divide by zero, so short lists
        // go to the top instead.
        if (count > 1) {
            const float to = 1.0f - static_cast<float>(ranking - 1) / static_cast<float>(count - 1);
            engine::Tweens::VerticalNormalizedPos(*self->Sc_ContentRect, to, 0.5f);
        } else {
            engine::Tweens::VerticalNormalizedPos(*self->Sc_ContentRect, 1.0f, 0.1f);
        }
    });
}

void PearlRushPanel::ShowGetReward(std::int32_t ranking)
{
    if (isTimeEnd) {
        return;
    }
    PearlRushManager& manager = PearlRushManager::Instance();
    const auto& list = manager.NewSailingData();
    if (!list || list->Rows().empty()) {
        return;
    }
    // A final list without the player settles the edition as one without a reward would, so that a
    // newer edition is no longer held back.
    if (ranking > 0 && static_cast<int>(list->Rows().size()) < ranking) {
        return;
    }
    // Rank 0 has no reward, so it skips the lookup and falls through to the settling below, as
    // does a rank whose reward is empty or already taken.
    const std::optional<std::vector<AwardInfo>> awards = ranking > 0 ? manager.GetAwardsByRank(ranking) : std::nullopt;
    if (awards && !awards->empty() && !manager.PlayerDataPearlRush().isGet) {
        GotoRanking(ranking);
        engine::Ref<PearlRushPanel> self(this);
        Delay(
            [self, ranking] {
                if (self) {
                    self->OpenChest(ranking);
                }
            },
            1.5f);
        return;
    }
    // isGet is saved before the refresh, because DataCheck lets a newer edition replace this one
    // only once it is set.
    manager.PlayerDataPearlRush().isGet = true;
    manager.Save();
    RequestActivityManager::Instance().RefreshPearlRush();
}

void PearlRushPanel::OpenChest(std::int32_t ranking)
{
    PearlRushManager& manager = PearlRushManager::Instance();
    // Looked up again because a delay has passed since ShowGetReward, and the configuration may
    // have changed meanwhile.
    const std::optional<std::vector<AwardInfo>> awards = manager.GetAwardsByRank(ranking);
    if (!awards) {
        return;
    }
    const BoxType box = ranking == 1   ? BoxType::PearlRush_1
                        : ranking == 2 ? BoxType::PearlRush_2
                        : ranking == 3 ? BoxType::PearlRush_3
                                       : BoxType::PearlRush_4;
    // Keyed by item id, so an id that appears twice in the award keeps its last count.
    OpenBoxView::RewardMap rewards;
    for (const AwardInfo& item : *awards) {
        rewards[item.ItemId] = item.ItemNum;
    }
    // The callbacks hold copies and reach the manager through its instance, because this panel is
    // destroyed at the end of the method. isGet is set only in the claim, so a chest that was not
    // claimed is offered again.
    OpenBoxParam param;
    engine::Ref<PearlRushPanel> self(this);
    // The grant and the mark that it was taken are stored together.
    param.ClaimCallback = [rewards, ranking] {
        PearlRushManager& pearl = PearlRushManager::Instance();
        engine::PrefsTransaction grant;
        UserData::AddItemNotBroad(rewards, false);
        pearl.PlayerDataPearlRush().isGet = true;
        if (ranking == 1) {
            ++pearl.PearlRushData().firstCount;
        }
        pearl.Save();
    };
    param.CloseCallback = [] {
        PearlRushManager::Instance().ClearRankListData();
        RequestActivityManager::Instance().RefreshPearlRush();
    };
    // The position has to be read before the panel and its rows are destroyed. A fixed point
    // stands in when the row or its box is not on screen.
    if (engine::GameObject* target = GetTargetNodeBox(ranking)) {
        param.StartPos = target->GetTransform().Position();
    } else {
        param.StartPos = engine::Vector3(0.0f, 1.0f, 0.0f);
    }
    param.JumpStartScale = 0.35f;
    param.JumpEndScale = 1.0f;
    OpenBoxView::ShowView(box, rewards, param);
    engine::Destroy(GetGameObject());
}

// Rows carry their 0-based index as name, so rank 3 looks for "2". The result is null when no row
// has that name or its box is hidden.
engine::GameObject* PearlRushPanel::GetTargetNodeBox(std::int32_t ranking) const
{
    if (!m_Loopscroll) {
        return nullptr;
    }
    const std::string name = std::to_string(ranking - 1);
    for (engine::GameObject* item : m_Loopscroll->Items()) {
        if (item != nullptr && item->Name() == name) {
            engine::GameObject* box = item->Find("Img_Box");
            return box != nullptr && box->ActiveSelf() ? box : nullptr;
        }
    }
    return nullptr;
}

void PearlRushPanel::CheckAvatarUnlock(std::int32_t ranking)
{
    if (ranking == 1) {
        PearlRushManager& manager = PearlRushManager::Instance();
        ++manager.PearlRushData().firstCount;
        manager.Save();
    }
}

// Sends the refresh only while the event runs; after the end, settling or closing the chest calls
// RefreshPearlRush instead.
void PearlRushPanel::CloseThis()
{
    if (isTimeEnd) {
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    }
}

// The callback runs last, after the panel has been marked as not interactable and handed over for
// destruction, so it must not count on the panel.
void PearlRushPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
}

void PearlRushPanel::OnItemDestroy() { ActivityViewManager::CloseView<PearlRushPanel>(); }

// ----- the row -----

PearlRushRankingItem::PearlRushRankingItem(const PearlRushRankingItem& other)
    : ItemBase(other),
      RankingSprites(other.RankingSprites),
      BoxSprites(other.BoxSprites),
      m_PlayerScoreColor(other.m_PlayerScoreColor),
      m_OtherScoreColor(other.m_OtherScoreColor)
{}

// Reads the fields that the row's copy constructor passes on, so every row copied from the
// template has the same sprites and colours.
void PearlRushRankingItem::ReadTemplate(engine::TemplateReader& reader, PearlRushRankingItem& item)
{
    ReadSprites(reader, "RankingSprites", item.RankingSprites);
    ReadSprites(reader, "BoxSprites", item.BoxSprites);
    reader("m_PlayerScoreColor", item.m_PlayerScoreColor)("m_OtherScoreColor", item.m_OtherScoreColor);
}

// The click handler is added here and not in SetData, which runs again whenever a row is refilled
// and would add another handler each time.
void PearlRushRankingItem::OnItemAwake()
{
    Bind();
    if (auto* box = Img_Box ? Img_Box->GetGameObject().GetComponent<engine::Button>() : nullptr) {
        engine::Ref<PearlRushRankingItem> row(this);
        box->OnClick().Subscribe([row] {
            if (row) {
                row->OnBoxClick();
            }
        });
    }
}

// Text_Score marks a bound row, so SetData can call this on every fill. The copy constructor
// leaves the node references out; if it copied them, this test would pass and a new row would
// write into the nodes of its template.
void PearlRushRankingItem::Bind()
{
    if (Text_Score) {
        return;
    }
    engine::GameObject& self = GetGameObject();
    ::Bind<engine::Image>(Img_RankingBg, self, "Img_RankingBg", kAtPath);
    ::Bind<engine::Label>(Text_Ranking, self, "Text_Ranking", kAtPath);
    Img_Bg_Other = self.Find("Img_Bg_Other");
    Img_Bg_My = self.Find("Img_Bg_My");
    Img_Score_Bg_Other = self.Find("Img_Score_Bg_Other");
    Img_Score_Bg_My = self.Find("Img_Score_Bg_My");
    ::Bind<engine::Label>(Text_Score, self, "Text_Score", kAtPath);
    ::Bind<engine::Image>(Img_Box, self, "Img_Box", kAtPath);
    ::Bind<engine::Label>(Text_UserName, self, "Text_UserName", kAtPath);
    ::Bind<engine::Image>(Img_Badge, self, "Img_Badge", kAtPath);
    ::Bind<HeadFrame>(headFrame, self, "Head", kAtPath);
    ::Bind<AwardTip>(m_AwardTip, self, "Img_Box/award_tip", kAtPath);
}

// A row is reused for different ranks, so each part is set for both outcomes, shown or hidden. A
// null item leaves the row and its rank as they were.
void PearlRushRankingItem::SetData(const RankListItem* rankListItem, std::int32_t index)
{
    Bind();
    if (rankListItem == nullptr) {
        return;
    }
    m_Rank = index;
    const bool mine = rankListItem->userId && *rankListItem->userId == CommonDataManager::Instance().UserID();
    SetActive(Img_Bg_My.Get(), mine);
    SetActive(Img_Score_Bg_My.Get(), mine);
    SetActive(Img_Bg_Other.Get(), !mine);
    SetActive(Img_Score_Bg_Other.Get(), !mine);
    if (Text_UserName) {
        // The player's own name and head come from the local profile, not from the list, so they
        // are right even if the server holds older ones.
        const std::string own = UserData::UserName();
        Text_UserName->SetText(mine ? (own.empty() ? std::string("Player") : own)
                                    : rankListItem->nickName.value_or(""));
    }
    if (Text_Score) {
        Text_Score->SetColor(mine ? m_PlayerScoreColor : m_OtherScoreColor);
        Text_Score->SetText(std::to_string(rankListItem->progress));
    }
    if (Img_Badge) {
        const bool badge = rankListItem->badgeId != 0;
        Img_Badge->GetGameObject().SetActive(badge);
        if (badge) {
            Img_Badge->SetSprite(UserData::GetItemSprite(rankListItem->badgeId, true));
        }
    }
    // Both calls below are made for false as well, so that a reused row does not keep the frame of
    // the player shown before.
    const bool vip = rankListItem->passVip == 6;
    if (Text_UserName) {
        UserData::SetupHonorPassVipFrameName(&Text_UserName->GetGameObject(), vip);
    }
    engine::Image* head = headFrame ? headFrame->img_head.Get() : nullptr;
    if (head != nullptr) {
        UserData::SetupHonorPassVipFrame(&head->GetTransform(), vip, 1.0f, true);
    }
    if (Img_RankingBg) {
        const bool medal = index >= 1 && index <= 3 && static_cast<std::size_t>(index) <= RankingSprites.size();
        Img_RankingBg->GetGameObject().SetActive(medal);
        if (medal) {
            Img_RankingBg->SetSprite(RankingSprites[static_cast<std::size_t>(index - 1)]);
            Img_RankingBg->SetNativeSize();
        }
    }
    if (Text_Ranking) {
        Text_Ranking->SetEnabled(index > 3);
        Text_Ranking->SetText(std::to_string(index));
    }
    // Another player's headId arrives as text and is forced into 0 to 16: "40" becomes 16, "-2"
    // becomes 0, and a missing or unreadable one becomes 0.
    if (head != nullptr) {
        const std::int32_t id =
            mine ? UserData::HeadID()
                 : std::clamp(TextConvert::ParseInteger<std::int32_t>(rankListItem->headId.value_or("")).value_or(0), 0,
                              16);
        head->SetSprite(UserData::GetPlayerHeadSprite(id));
    }
    if (Img_Box) {
        const auto awards = PearlRushManager::Instance().GetAwardsByRank(index);
        // The test for empty BoxSprites also protects the size() - 1 below, which would wrap
        // around to a huge index.
        const bool chest = awards && !awards->empty() && !BoxSprites.empty();
        Img_Box->GetGameObject().SetActive(chest);
        if (chest) {
            // Ranks 1 to 3 have a sprite each and all others share the last one. With four sprites
            // rank 2 takes index 1 and rank 7 index 3; with only two, rank 3 is held at index 1.
            const std::size_t at = index >= 1 && index <= 3
                                       ? std::min(static_cast<std::size_t>(index - 1), BoxSprites.size() - 1)
                                       : BoxSprites.size() - 1;
            Img_Box->SetSprite(BoxSprites[at]);
            Img_Box->SetNativeSize();
        }
    }
    // A tip opened for the row's previous rank must not stay up over the new one.
    if (m_AwardTip) {
        m_AwardTip->GetGameObject().SetActive(false);
    }
}

void PearlRushRankingItem::OnBoxClick()
{
    // The rank drawn on the row: a list row's name gives the same, and the pinned row has no number.
    const std::int32_t rank = m_Rank;
    // The same lookup feeds the chest in OpenChest, so under one configuration the tip lists what
    // a claim at this rank would grant. A rank without a reward opens nothing.
    const auto awards = PearlRushManager::Instance().GetAwardsByRank(rank);
    if (m_AwardTip && awards) {
        m_AwardTip->GetGameObject().SetActive(true);
        m_AwardTip->ShowAwards(*awards, rank, AwardTip::FixType::ThreeOneRow);
    }
}

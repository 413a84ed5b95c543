/*
 * Draws the sailing race's dialog from the standings the manager holds. ShowView obtains the panel
 * from the asset package and stores the flags, OnItemAwake finds the children, and OnItemStart
 * either asks for a report or waits a moment before RefreshUI draws. DrawStandings sets the result
 * line and isGet, fills the rows, places the badges and starts the boats, then makes the shown
 * standings the old ones and saves. isGet links drawing to closing: EventClose drops the player's
 * race only when nothing is left to claim. A claim goes from a row to GetReward, which hands the
 * grant to the chest view and closes the panel.
 */
#include "events/sailing_race/SailingRacePanel.h"

#include "events/ActivityViewManager.h"
#include "events/RaceLanes.h"
#include "events/sailing_race/SailingRaceAssets.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRaceRankingItem.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/StringUtil.h"
#include "home/FightPopManager.h"
#include "home/I18n.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxView.h"
#include "services/CommonDataManager.h"
#include "services/UserData.h"

#include <stdexcept>

using corvane::Modules::RankListItem;
using corvane::Modules::RespRaceData;

namespace {

struct ResultText {
    const char* key;
    const char* english;
};

// Indexed by rank - 1, so rank 2 reads entry 1. The order must stay first, second, third, and a
// caller must check that the rank is 1 to 3 before reading.
constexpr ResultText kPlaceTexts[] = {
    {"SailingRace_Won_1", "Congratulations! You finished\nfirst and won a reward!"},
    {"SailingRace_Won_2", "Congratulations! You finished\nsecond and won a reward!"},
    {"SailingRace_Won_3", "Congratulations! You finished\nthird and won a reward!"},
};
constexpr ResultText kFailedText = {"SailingRace_Failed", "Race failed!\nBetter luck next time!"};
// {0} takes raceLevelCount from the configuration, so with 20 levels the English line reads "Beat
// 20 levels before others to". A translation needs the same placeholder to show the number.
constexpr ResultText kGoalText = {"SailingRace_Desc", "Beat {0} levels before others to\nwin amazing rewards!"};

std::string TextOf(const ResultText& text) { return I18n::GetValueOr(text.key, text.english); }

/// Opens the post-level pop-up gate again, when the queue exists.
void LetPopUpsGoOn()
{
    if (FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

} // namespace

void SailingRacePanel::ShowView(bool autoClaim, bool sendReq, bool showNext)
{
    SailingRaceManager& manager = SailingRaceManager::Instance();
    if (!manager.HotUpdateIsReady) {
        return;
    }
    SailingRacePanel* panel =
        ActivityViewManager::GetABView<SailingRacePanel>(manager.PackageName, SailingRaceAssets::kPanelPath);
    if (panel == nullptr) {
        return;
    }
    // Kept on the panel because it is read at the very end, in OnItemDestroy, to decide whether
    // closing opens the pop-up gate again.
    panel->_showNext = showNext;
    panel->ShowEx(autoClaim, sendReq);
}

void SailingRacePanel::ShowEx(bool autoClaim, bool sendReq)
{
    // Both flags are stored before the object becomes active, since OnItemStart reads
    // SendNowRequest to choose between a report and the standings already held.
    mAutoClaim = autoClaim;
    SendNowRequest = sendReq;
    GetGameObject().SetActive(true);
    m_Interactable = true;
}

void SailingRacePanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    for (std::size_t i = 1; i <= kBoxCount; ++i) {
        engine::GameObject* box = self.Find("Frame/Boxes/Btn_Box" + std::to_string(i));
        // A missing box still takes a slot, so index i keeps meaning Btn_Box(i + 1) and the reward
        // text at awards[i]. Leaving the slot out would shift the later boxes onto the wrong
        // rewards.
        Btn_Boxs.emplace_back(box != nullptr ? box->GetComponent<engine::Button>() : nullptr);
    }
    if (engine::GameObject* count = self.Find("Frame/CountDown")) {
        countDown = count->GetComponent<CountDown>();
    }
    P_loadingRotate = self.Find("Frame/P_loadingRotate");
    if (engine::GameObject* rows = self.Find("Frame/Rows")) {
        for (SailingRaceRankingItem* row : rows->GetComponentsInChildren<SailingRaceRankingItem>(true)) {
            SailingRaceRankingItems.emplace_back(row);
        }
    }
    const auto image = [&self](const char* path) -> engine::Image* {
        engine::GameObject* found = self.Find(path);
        return found != nullptr ? found->GetComponent<engine::Image>() : nullptr;
    };
    Img_Ranking_1 = image("Frame/Img_Ranking_1");
    Img_Ranking_2 = image("Frame/Img_Ranking_2");
    Img_Ranking_3 = image("Frame/Img_Ranking_3");
    if (engine::GameObject* desc = self.Find("Frame/Txt_Desc")) {
        Txt_Desc = desc->GetComponent<engine::Label>();
    }
    // The boxes and badges wear the race's packaged pictures.
    for (std::size_t i = 0; i < Btn_Boxs.size(); ++i) {
        if (Btn_Boxs[i]) {
            SailingRaceAssets::SetSprite(Btn_Boxs[i]->GetGameObject().GetComponent<engine::Image>(),
                                         SailingRaceAssets::BoxSprite(static_cast<int>(i)));
        }
    }
    SailingRaceAssets::SetSprite(Img_Ranking_1.Get(), "ranking_1");
    SailingRaceAssets::SetSprite(Img_Ranking_2.Get(), "ranking_2");
    SailingRaceAssets::SetSprite(Img_Ranking_3.Get(), "ranking_3");
}

void SailingRacePanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject(), &SailingRacePanel::EventClose);
    SailingRaceManager& manager = SailingRaceManager::Instance();
    sailingRaceData = &manager.SailingRaceData();
    if (countDown) {
        countDown->UpdateSecond(manager.Config().endTime);
    }
    for (const engine::Ref<SailingRaceRankingItem>& row : SailingRaceRankingItems) {
        if (row) {
            // Rows start invisible and a row's own redraw sets its alpha back to 1. With three
            // players in the group, the last two of five rows therefore stay hidden instead of
            // showing unfilled contents.
            row->SetAlpha(0.0f);
        }
    }
    for (std::size_t i = 0; i < Btn_Boxs.size(); ++i) {
        if (Btn_Boxs[i]) {
            engine::Ref<SailingRacePanel> self(this);
            Btn_Boxs[i]->OnClick().Subscribe([self, i] {
                if (self) {
                    self->ShowBoxPreview(i);
                }
            });
        }
    }
    engine::Ref<SailingRacePanel> self(this);
    if (SendNowRequest) {
        if (P_loadingRotate) {
            P_loadingRotate->SetActive(true);
        }
        // The reply can arrive after the player has closed the panel, so the callback holds a Ref
        // and tests it rather than using a bare this.
        manager.SailingRaceReport([self](const RespRaceData&) {
            if (self && self->P_loadingRotate) {
                self->P_loadingRotate->SetActive(false);
                self->RefreshUI();
            }
        });
    } else {
        Delay(
            [self] {
                if (self) {
                    self->RefreshUI();
                }
            },
            0.1f);
    }
}

void SailingRacePanel::RefreshUI()
{
    // Drawing throws when there are no standings, and this runs from a delayed call or a reply
    // callback, so the exception ends here. What was drawn before the throw stays on screen. The
    // old standings are replaced only at the end of DrawStandings, so a draw that fails before
    // that point leaves them as they were and a later draw can still show the moves.
    try {
        DrawStandings();
    } catch (const std::exception& error) {
        engine::sdk::CrashReport& crash = engine::sdk::Sdks::Current().GetCrashReport();
        const SailingRaceManager& manager = SailingRaceManager::Instance();
        crash.Log(engine::Format("当前活动:{0}", GetGameObject().Name()));
        crash.Log(engine::Format("当前用户UserId: {0}", CommonDataManager::Instance().UserID()));
        // The standings may be the very thing that is absent, so the optional is tested and the
        // word null is logged in their place.
        crash.Log(engine::Format("服务器返回数据: {0}", manager.NewSailingData()
                                                            ? engine::ToJsonText(*manager.NewSailingData())
                                                            : std::string("null")));
        crash.Log(engine::Format("存档信息: {0}", engine::ToJsonText(manager.SailingRaceData())));
        engine::Log::Error(std::string("[SailingRacePanel] the standings could not be drawn: ") + error.what());
    }
}

void SailingRacePanel::DrawStandings()
{
    SailingRaceManager& manager = SailingRaceManager::Instance();
    SailingRace::PlayerDataSailingRace& player = manager.PlayerData();
    const SailingRace::SailingRaceConfig& config = manager.Config();
    const std::optional<RespRaceData>& latest = manager.NewSailingData();
    if (!latest) {
        throw std::runtime_error("no standings to draw");
    }

    // 1-6: what was shown last with newcomers after it, the own row first.
    const RaceLanes::LaneRows lanes =
        RaceLanes::Arrange(player.GetOldSailingData(), *latest, SailingRaceManager::IsMyRow);
    const RankListItem* ownNew = lanes.ownLatest;
    const bool fulfilled = manager.IsProgressFulfill();
    if (latest->complete || fulfilled) {
        // isGet true means nothing is left to claim, and EventClose may then drop the race. It is
        // set first and taken back only for a player who reached the goal in the first three. With
        // rank 2 and the goal reached, entry 1 of the texts is shown and isGet ends false; with
        // rank 4 the failed line is shown and isGet stays true.
        player.isGet = true;
        if (ownNew != nullptr) {
            if (ownNew->rank >= 1 && ownNew->rank <= 3) {
                Txt_Desc->SetText(TextOf(kPlaceTexts[ownNew->rank - 1]));
                if (fulfilled) {
                    player.isGet = false;
                }
            } else if (ownNew->rank == 4 || ownNew->rank == 5) {
                Txt_Desc->SetText(TextOf(kFailedText));
            }
        }
    } else {
        Txt_Desc->SetText(engine::Format(TextOf(kGoalText), config.raceLevelCount));
    }
    // Comes after the block above because it overrides its result. Once the race is closed, a
    // player short of the goal has failed whatever the rank says: rank 2 with levels still missing
    // gets the failed line and isGet true. A player who reached the goal is left alone and can
    // still claim.
    if (!fulfilled && !config.IsOpenNotForbiddenTime(0)) {
        Txt_Desc->SetText(TextOf(kFailedText));
        player.isGet = true;
    }

    // view counts row widgets, not entries of lanes.order. A null entry uses up no widget, so no
    // gap appears between the players, and entries beyond the last widget are not drawn.
    std::size_t view = 0;
    for (const RankListItem* row : lanes.order) {
        if (view >= SailingRaceRankingItems.size()) {
            break;
        }
        if (row == nullptr) {
            continue;
        }
        if (SailingRaceRankingItem* item = SailingRaceRankingItems[view].Get()) {
            item->SetData(*row, this);
        }
        ++view;
    }

    // 8: place badges on the rows of the first three.
    PlaceBadges();

    // 9: boats that moved sail; what was just shown becomes the old standings.
    if (const auto moves = manager.GetSailingMoveDatas(); moves && !moves->empty()) {
        for (const engine::Ref<SailingRaceRankingItem>& ref : SailingRaceRankingItems) {
            SailingRaceRankingItem* item = ref.Get();
            if (item == nullptr || item->userId.empty()) {
                continue;
            }
            if (const corvane::Modules::RaceMoveData* move = RaceLanes::MoveOf(*moves, item->userId)) {
                item->SailingMove(move->oldProgress, move->newProgress, move->differenceValue);
            }
        }
    }
    // From here on these standings count as shown, and saving them keeps the same boats from
    // sailing again when the panel is next opened. The notification goes out last, so its
    // listeners find the updated record.
    manager.ReplaceOldValue();
    manager.Save();
    NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectSailingRace);
}

void SailingRacePanel::PlaceBadges()
{
    // Read without a test, so this may be called only when standings exist; DrawStandings has
    // already thrown if there are none. The rows must be filled as well, because a badge finds its
    // row by userId and takes the position of that row's Pos_Ranking anchor.
    const std::optional<RespRaceData>& latest = SailingRaceManager::Instance().NewSailingData();
    engine::Image* badges[] = {Img_Ranking_1.Get(), Img_Ranking_2.Get(), Img_Ranking_3.Get()};
    for (const RankListItem& row : latest->Rows()) {
        if (row.rank < 1 || row.rank > 3 || badges[row.rank - 1] == nullptr) {
            continue;
        }
        for (const engine::Ref<SailingRaceRankingItem>& ref : SailingRaceRankingItems) {
            SailingRaceRankingItem* item = ref.Get();
            if (item == nullptr || !row.userId || item->userId != *row.userId || !item->Pos_Ranking) {
                continue;
            }
            engine::GameObject& badge = badges[row.rank - 1]->GetGameObject();
            badge.SetActive(true);
            badge.GetTransform().SetPosition(item->Pos_Ranking->Position());
        }
    }
}

void SailingRacePanel::ShowBoxPreview(std::size_t box)
{
    const SailingRace::SailingRaceConfig& config = SailingRaceManager::Instance().Config();
    if (box >= Btn_Boxs.size() || !Btn_Boxs[box]) {
        return;
    }
    const std::string rewards = box < config.awards.size() ? config.awards[box] : std::string();
    engine::GameObject& target = Btn_Boxs[box]->GetGameObject();
    const auto* rect = target.GetComponent<engine::RectTransform>();
    const float height = rect != nullptr ? rect->SizeDelta().y : 0.0f;
    // Half the box's scaled height, downwards: a box 120 high with a y scale of 0.5 gives -30.
    // Without a RectTransform the offset is 0.
    const float offsetY = -height / 2.0f * target.GetTransform().LocalScale().y;
    // _awardTip is a plain pointer and cannot tell that its object was destroyed, so the Ref
    // beside it is tested too. A tip that still exists is shown again at the tapped box; otherwise
    // a new one is created.
    if (_awardTip == nullptr || !m_AwardTipObject) {
        _awardTip = CreatePreviewRewards(GetGameObject(), target, rewards, offsetY);
        m_AwardTipObject = _awardTip != nullptr ? &_awardTip->GetGameObject() : nullptr;
    } else {
        ShowPreviewRewards(_awardTip, GetGameObject(), target, rewards, offsetY);
    }
}

void SailingRacePanel::GetReward(std::int32_t rankingIndex)
{
    engine::Log::Info(engine::Format("当前要领取的宝箱是:{0}", rankingIndex));
    SailingRaceManager& manager = SailingRaceManager::Instance();
    const SailingRace::SailingRaceConfig& config = manager.Config();
    // The chest types run opposite to the places: index 0, the first place, opens SailingRace_3
    // and index 2 opens SailingRace_1. The range check below guards this table, since the index
    // comes from a row's rank - 1 and is -1 for rank 0.
    static constexpr BoxType kBoxes[] = {BoxType::SailingRace_3, BoxType::SailingRace_2, BoxType::SailingRace_1};
    if (rankingIndex < 0 || rankingIndex >= static_cast<std::int32_t>(std::size(kBoxes))) {
        return;
    }
    OpenBoxView::RewardMap rewards;
    const std::string text =
        static_cast<std::size_t>(rankingIndex) < config.awards.size() ? config.awards[rankingIndex] : std::string();
    std::string_view rest = text;
    // Reads entries of the form id,count separated by semicolons and adds up repeated ids:
    // "1,5;2,3;1,2" becomes 7 of item 1 and 3 of item 2. An empty entry, such as the one between
    // two semicolons, is skipped.
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        if (!entry.empty()) {
            const auto [id, count] = StringUtil::SplitNumbers(entry, ',');
            rewards[id] += count;
        }
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
    // Closing below destroys the panel, and OnItemDestroy would then open the pop-up gate while
    // the chest is still on screen. FlyCallback takes over that decision.
    _showNext = false;

    OpenBoxParam param;
    const std::int64_t edition = config.activityId;
    const std::int32_t place = rankingIndex + 1;
    // The grant, the count and the end of the player's race happen together, at the claim tap.
    param.ClaimCallback = [rewards, edition, place] {
        SailingRaceManager& race = SailingRaceManager::Instance();
        UserData::AddItemNotBroad(rewards, false);
        EventLogger::Instance().LogEvent("SailingRace", std::to_string(place));
        // Emptied before the count is added, because AddGetRewardCountByActivityId saves the
        // record. That one save then holds both the ended race and the taken reward.
        race.SailingRaceData().playerDataSailingRace = {};
        race.AddGetRewardCountByActivityId(edition);
    };
    param.CloseCallback = [] {
        NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectSailingRace);
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    };
    param.FlyCallback = [] {
        const SailingRaceManager& race = SailingRaceManager::Instance();
        // The launcher is offered only while the race is open and this edition may still give a
        // reward. Otherwise no further race dialog follows, and the waiting pop-ups may go on.
        if (race.Config().IsOpenNotForbiddenTime(0) && race.IsRewardMaxCount()) {
            SailingRaceLauncherPanel::ShowView(true);
        } else {
            LetPopUpsGoOn();
        }
    };
    if (static_cast<std::size_t>(rankingIndex) < Btn_Boxs.size() && Btn_Boxs[rankingIndex]) {
        // The chest starts from the tapped place's box on the panel, so its position is copied
        // before Close destroys that box.
        param.StartPos = Btn_Boxs[rankingIndex]->GetTransform().Position();
    }
    param.JumpStartScale = 0.4f;
    param.JumpEndScale = 1.0f;
    OpenBoxView::ShowView(kBoxes[rankingIndex], rewards, param);
    Close();
}

void SailingRacePanel::EventClose()
{
    SailingRaceManager& manager = SailingRaceManager::Instance();
    if (!manager.NewSailingData()) {
        return;
    }
    // A decided race with nothing to claim ends here, for instance after a fourth place, and the
    // launcher offers a new one while the race is open. A winner who closes without claiming has
    // isGet false, keeps the race and can open the panel again to claim.
    if (manager.NewSailingData()->complete && manager.PlayerData().isGet) {
        manager.ClearPlayerData();
        if (manager.Config().IsOpenNotForbiddenTime(0)) {
            SailingRaceLauncherPanel::ShowView(false);
        }
    }
    if (!manager.Config().IsOpenNotForbiddenTime(0) && manager.PlayerData().IsGet()) {
        manager.ClearPlayerData();
    }
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
}

void SailingRacePanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
}

void SailingRacePanel::OnItemDestroy()
{
    // Tells the view manager that the panel is gone, whichever way it was destroyed, so that a
    // later ShowView can open a new one.
    ActivityViewManager::CloseView<SailingRacePanel>();
    if (_showNext) {
        LetPopUpsGoOn();
    }
}

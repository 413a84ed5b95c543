/*
 * Draws the latest standings as lanes and leads a decided phase to its chest or to the next
 * period. Opening stores the flags, start-up fills the fixed parts, and then either a report reply
 * or a short delay calls RefreshUI, which draws the lanes, starts the flights and later brings the
 * close button back. The race's state lives in the manager: DrawLanes writes the player's isGet
 * there, and EventClose reads it to decide whether closing ends the phase. A winner's phase moves
 * on in GetReward's claim callback instead. Delayed steps and replies hold a Ref and test it,
 * because the panel can be destroyed before they run.
 */
#include "events/airship_race/AirshipRacePanel.h"

#include "events/ActivityViewManager.h"
#include "events/RaceLanes.h"
#include "events/airship_race/AirshipItem.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRaceManager.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringUtil.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/FightPopManager.h"
#include "home/I18n.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxView.h"
#include "services/UserData.h"

#include <algorithm>
#include <stdexcept>

using AirshipRace::AirshipRacePhasesConfigItem;
using corvane::Modules::RankListItem;
using corvane::Modules::RespRaceData;

namespace {

// Accepts null, so callers can pass a Ref's Get() directly even when the child was not found.
void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// The existence check comes first, so closing this panel leaves the pop-up queue alone when there
// is none.
void LetPopUpsGoOn()
{
    if (FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

/// A phase reward: entries at ";", id and count at ","; a repeated id adds up.
OpenBoxView::RewardMap RewardsOf(const std::optional<std::string>& text)
{
    OpenBoxView::RewardMap rewards;
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        // Empty entries are skipped, so a trailing ";" does no harm. "1,50;2,3;1,10" gives 60 of
        // id 1 and 3 of id 2; a missing text gives an empty map.
        if (!entry.empty()) {
            const auto [id, count] = StringUtil::SplitNumbers(entry, ',');
            rewards[id] += count;
        }
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
    return rewards;
}

// The phase number goes into the key before the lookup, so each phase has its own translation:
// phase 2 looks up "AirShipRace_Title_2" and falls back to "Airship Race 2".
std::string PhaseText(const char* key, const char* english, std::int32_t phase)
{
    return I18n::GetValueOr(engine::Format(key, phase), engine::Format(english, phase));
}

} // namespace

void AirshipRacePanel::ReadTemplate(engine::TemplateReader& reader, AirshipRacePanel& panel)
{
    std::optional<std::vector<float>> positions;
    reader("BoxPosY", positions);
    // A template without the field leaves the panel's list as it was; with an empty list
    // OnItemStart does not move the box.
    if (positions) {
        panel.BoxPosY = *positions;
    }
}

void AirshipRacePanel::ShowView(bool autoClaim, bool sendReq, bool showNext)
{
    AirshipRacePanel* panel = ActivityViewManager::GetView<AirshipRacePanel>(kPath);
    if (panel == nullptr) {
        return;
    }
    panel->_showNext = showNext;
    panel->ShowEx(autoClaim, sendReq);
}

void AirshipRacePanel::ShowEx(bool autoClaim, bool sendReq)
{
    // Both flags are stored before the object is activated, because OnItemStart and InitPanel
    // choose their path by them.
    mAutoClaim = autoClaim;
    SendNowRequest = sendReq;
    GetGameObject().SetActive(true);
    m_Interactable = true;
}

void AirshipRacePanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::Image>(Img_Main_Bg, self, "Frame/Img_Main_Bg", kAtPath);
    Bind<engine::Image>(Img_Top_Bg, self, "Frame/Img_Top_Bg", kAtPath);
    Bind<engine::Label>(Txt_Label, self, "Frame/Img_Top_Bg/Txt_Label", kAtPath);
    Bind<CountDown>(countDown, self, "Frame/Img_Top_Bg/CountDown", kAtPath);
    Bind<engine::Image>(Img_Box, self, "Frame/Img_Box", kAtPath);
    Bind<AwardTip>(m_AwardTip, self, "Frame/Img_Box/award_tip", kAtPath);
    Bind<engine::Label>(Txt_Desc, self, "Frame/Txt_Desc", kAtPath);
    O_ItemNodes = self.Find("Frame/O_ItemNodes");
    if (O_ItemNodes) {
        // The order found here is the lane order: DrawLanes puts row i into AirshipItems[i], so
        // the player's own row, which is sorted first, lands in the first lane found.
        for (AirshipItem* lane : O_ItemNodes->GetComponentsInChildren<AirshipItem>(true)) {
            AirshipItems.emplace_back(lane);
        }
    }
    P_loadingRotate = self.Find("Frame/P_loadingRotate");
    Bind<engine::Button>(Btn_info, self, "Frame/Btn_info", kAtPath);
    TipGo = self.Find("Frame/TipGo");
    // Boxes are numbered from 1 without gaps, and the search ends at the first missing one: with
    // Box1, Box2 and Box4 only two are bound. OnBtnInfo pairs them by position with the configured
    // phases.
    for (int i = 1;; ++i) {
        auto* box = Lookup<engine::Button>(self, ("Frame/TipGo/Boxs/Box" + std::to_string(i)).c_str(), kAtPath);
        if (box == nullptr) {
            break;
        }
        Boxs.emplace_back(box);
    }
    Bind<engine::Image>(Img_ProgressBar, self, "Frame/TipGo/Img_Track/Img_ProgressBar", kAtPath);
    m_BtnClose = self.Find("Frame/Close");
    // The handlers capture a Ref instead of this, so a click arriving after the panel is gone does
    // nothing.
    engine::Ref<AirshipRacePanel> panel(this);
    if (auto* top = Lookup<engine::Button>(self, "Frame/Img_Box", kAtPath)) {
        top->OnClick().Subscribe([panel] {
            if (panel) {
                panel->OnMainBoxClick();
            }
        });
    }
    if (Btn_info) {
        Btn_info->OnClick().Subscribe([panel] {
            if (panel) {
                panel->OnBtnInfo();
            }
        });
    }
    if (TipGo) {
        UIEventListener::Get(*TipGo).onClick = [](engine::GameObject& tip) { tip.SetActive(false); };
    }
}

void AirshipRacePanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject(), &AirshipRacePanel::EventClose);
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    airshipRaceData = &manager.AirshipRaceData();
    if (countDown) {
        countDown->UpdateSecond(manager.Config().endTime);
    }
    // Null when the configuration lacks the player's phase; InitPanel then shows no lanes.
    phasesConfigItem = manager.GetPhasesConfigItemById(0);
    const std::int32_t phase = manager.PlayerData().PhasesId();
    if (Img_Top_Bg) {
        // When no picture is found for the phase, the image keeps the one it already has.
        if (auto sprite = SpritesTool::GetApriteFromResources("Images/AirshipRace/top_bg_" + std::to_string(phase))) {
            Img_Top_Bg->SetSprite(std::move(sprite));
        }
    }
    if (Img_Box) {
        if (auto sprite = SpritesTool::GetApriteFromResources("Images/AirshipRace/top_box_" + std::to_string(phase))) {
            Img_Box->SetSprite(std::move(sprite));
        }
        if (!BoxPosY.empty()) {
            auto* rect = engine::RectTransform::Of(Img_Box->GetGameObject());
            // Phases count from 1 and the list from 0, and phases past the end take the last
            // entry. With three positions, phase 2 reads index 1, and phase 4 would give 3, which
            // is cut to 2.
            const std::size_t at = std::min(static_cast<std::size_t>(phase - 1), BoxPosY.size() - 1);
            if (rect != nullptr) {
                rect->SetAnchoredPosition({rect->AnchoredPosition().x, BoxPosY[at]});
            }
        }
    }
    if (Txt_Label) {
        Txt_Label->SetText(PhaseText("AirShipRace_Title_{0}", "Airship Race {0}", phase));
    }
    InitPanel();
    engine::Ref<AirshipRacePanel> self(this);
    // With a request the lanes stay hidden behind the loading sign until the reply has stored new
    // standings. Otherwise the panel draws what the manager already holds.
    if (SendNowRequest) {
        SetActive(P_loadingRotate.Get(), true);
        SetActive(O_ItemNodes.Get(), false);
        manager.AirshipRaceReport([self](const RespRaceData&) {
            // mIsValid is set at the end of OnItemStart and cleared in OnItemDestroy, so a reply
            // touches the panel only between the two.
            if (self && self->mIsValid) {
                SetActive(self->P_loadingRotate.Get(), false);
                SetActive(self->O_ItemNodes.Get(), true);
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
    mIsValid = true;
}

void AirshipRacePanel::InitPanel()
{
    if (mAutoClaim) {
        // An automatically opened panel starts without a close button. ShowCloseButton returns it,
        // either at once on a loss or one second after RefreshUI.
        SetActive(m_BtnClose.Get(), false);
    }
    if (auto* mask = Lookup<engine::Image>(GetGameObject(), "Mask", kAtPath)) {
        mask->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Every lane is first hidden and made transparent, so lanes beyond the group size stay out of
    // sight; the loop below activates only those needed, without raising their alpha.
    for (const engine::Ref<AirshipItem>& lane : AirshipItems) {
        if (lane) {
            lane->GetGameObject().SetActive(false);
            lane->SetCanvasGroupAlpha(0.0f);
        }
    }
    // Without the phase in the configuration there is no group size to show.
    const std::size_t shown =
        phasesConfigItem != nullptr
            ? std::min(static_cast<std::size_t>(std::max(phasesConfigItem->peopleNum, 0)), AirshipItems.size())
            : 0;
    for (std::size_t i = 0; i < shown; ++i) {
        if (AirshipItem* lane = AirshipItems[i].Get()) {
            lane->GetGameObject().SetActive(true);
            // The last shown lane gets no line: with five shown, the first four have one and the
            // fifth does not.
            if (i + 1 < shown) {
                lane->LineShow();
            } else {
                lane->LineHide();
            }
        }
    }
}

void AirshipRacePanel::RefreshUI()
{
    // An exception is logged and not passed on, so the code below still runs and the close button
    // returns even when nothing could be drawn. Only a false result skips it, because the panel is
    // then about to close itself.
    try {
        if (!DrawLanes()) {
            return;
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[AirshipRacePanel] the lanes could not be drawn: ") + error.what());
    }
    engine::Ref<AirshipRacePanel> self(this);
    Delay(
        [self] {
            if (self) {
                self->ShowCloseButton();
            }
        },
        1.0f);
}

void AirshipRacePanel::ShowCloseButton() { SetActive(m_BtnClose.Get(), true); }

bool AirshipRacePanel::DrawLanes()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    AirshipRace::PlayerDataAirshipRace& player = manager.PlayerData();
    // Looked up again rather than kept from OnItemStart, since the configuration may have been
    // refreshed while the report was under way.
    phasesConfigItem = manager.GetPhasesConfigItemById(0);
    if (phasesConfigItem == nullptr) {
        throw std::runtime_error("no item for the player's phase in the configuration");
    }
    // A copy, so the rest of the drawing does not depend on the manager's list staying in place.
    const AirshipRacePhasesConfigItem phase = *phasesConfigItem;
    if (Txt_Desc) {
        Txt_Desc->SetText(engine::Format(
            I18n::GetValueOr("AirShipRace_Desc", "Win {0} levels in a row to reach\nthe finish first!"), phase.score));
    }
    const std::optional<RespRaceData>& latest = manager.NewSailingData();
    if (!latest) {
        throw std::runtime_error("no standings to draw");
    }

    // What was shown last with newcomers after it, the own row first.
    const RaceLanes::LaneRows lanes =
        RaceLanes::Arrange(player.GetOldSailingData(), *latest, AirshipRaceManager::IsMyRow);

    // How the phase stands for the player.
    const RankListItem* ownNew = lanes.ownLatest;
    const bool fulfilled = player.progress == phase.score;
    // The phase is decided when the server says so or when the player has reached the score, even
    // if the reply is not marked complete. isGet is set first as the general outcome, and the
    // winner's branch below may take it back.
    if (latest->complete || fulfilled) {
        player.isGet = true;
        if (ownNew == nullptr) {
            engine::Ref<AirshipRacePanel> self(this);
            Delay(
                [self] {
                    if (self) {
                        self->Close();
                    }
                },
                1.0f);
            return false;
        }
        if (ownNew->rank == 1) {
            Txt_Desc->SetText(I18n::GetValueOr("AirShipRace_Win", "You won the race!"));
            // A winner with a full score still has a chest to open. Clearing isGet keeps
            // EventClose from ending the phase through its isGet check, so that the claim in
            // GetReward can move it on.
            if (fulfilled) {
                player.isGet = false;
            }
        } else if (ownNew->rank >= 2 && ownNew->rank <= 5) {
            Txt_Desc->SetText(I18n::GetValueOr("AirShipRace_Lose", "Race lost!\nBetter luck next time!"));
            if (mAutoClaim) {
                ShowCloseButton();
            }
        }
    }
    // Comes after the rank check and overrides its text: once the race is no longer open, a
    // progress of 3 out of 5 counts as lost whatever the rank. isGet lets EventClose start the
    // next period.
    if (player.progress < phase.score && !manager.Config().IsOpenNotForbiddenTime(0)) {
        Txt_Desc->SetText(I18n::GetValueOr("AirShipRace_Lose", "Race lost!\nBetter luck next time!"));
        player.isGet = true;
        if (mAutoClaim) {
            ShowCloseButton();
        }
    }

    const std::vector<const RankListItem*>& order = lanes.order;
    const std::size_t laneCount = std::min(static_cast<std::size_t>(std::max(phase.peopleNum, 0)), AirshipItems.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Thrown at the first row without a lane, after the earlier ones were filled. Six rows for
        // five lanes leave five drawn, but the layout rebuild and the flights below are skipped,
        // so the standings last shown are not replaced.
        if (i >= laneCount) {
            throw std::runtime_error(engine::Format("{0} entries for {1} lanes", order.size(), laneCount));
        }
        const RankListItem& row = *order[i];
        AirshipRace::RacePlayerEntity entity;
        entity.headId = row.headId.value_or("");
        entity.nickName = row.nickName.value_or("");
        entity.passVip = row.passVip;
        entity.userId = row.userId.value_or("");
        entity.photoFrameId = row.photoFrameId.value_or("");
        if (AirshipItem* lane = AirshipItems[i].Get()) {
            lane->SetData(entity, row, phase, this);
        }
    }
    if (O_ItemNodes) {
        if (auto* rect = engine::RectTransform::Of(*O_ItemNodes)) {
            // Laid out at once, so the lanes are in place before the flights start.
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
    engine::Ref<AirshipRacePanel> self(this);
    Delay(
        [self] {
            if (self) {
                // The flights come before the notification, so its listeners find the replaced and
                // saved standings.
                self->PlayMoveAnimation();
                NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectAirshipRace);
            }
        },
        0.01f);
    return true;
}

void AirshipRacePanel::PlayMoveAnimation()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    // The moves must be read before ReplaceOldValue below. Afterwards the shown and the latest
    // standings are the same, and no difference would be left to fly.
    if (const auto moves = manager.GetAirshipMoveDatas(); moves && !moves->empty()) {
        for (const engine::Ref<AirshipItem>& ref : AirshipItems) {
            AirshipItem* lane = ref.Get();
            // Skips lanes that hold no player or were left hidden by InitPanel.
            if (lane == nullptr || lane->userId.empty() || !lane->GetGameObject().ActiveSelf()) {
                continue;
            }
            if (const corvane::Modules::RaceMoveData* move = RaceLanes::MoveOf(*moves, lane->userId)) {
                lane->Move(move->oldProgress, move->newProgress, move->differenceValue);
            }
        }
    }
    // Done even when nothing moved, so newcomers count as shown from now on; saving keeps the same
    // flights from playing again at the next start.
    manager.ReplaceOldValue();
    manager.Save();
}

void AirshipRacePanel::GetReward(const engine::Vector3& boxPos)
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    const AirshipRacePhasesConfigItem* phase = manager.GetPhasesConfigItemById(0);
    if (phase == nullptr) {
        return;
    }
    const OpenBoxView::RewardMap rewards = RewardsOf(phase->reward);
    const std::int32_t phaseId = manager.PlayerData().PhasesId();
    // Destroying the panel below would otherwise let the pop-ups go on while the chest is still
    // open. FlyCallback takes over that duty.
    _showNext = false;
    OpenBoxParam param;
    // The grant and the next phase are stored together, at the claim tap.
    param.ClaimCallback = [rewards, phaseId] {
        AirshipRaceManager& race = AirshipRaceManager::Instance();
        // Must be created before the grant and last until the callback ends, so that the items and
        // the new phase are written as one. Split apart, an interruption could leave the reward
        // granted with the phase still open to claim.
        engine::PrefsTransaction grant;
        UserData::AddItemNotBroad(rewards, false);
        EventLogger::Instance().LogEvent("AirshipRace", std::to_string(phaseId));
        race.PlayerData().StageUp();
        race.Save();
    };
    param.CloseCallback = [] {
        if (AirshipRaceManager::Instance().Config().IsForbiddenTime()) {
            NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectAirshipRace);
        }
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    };
    param.FlyCallback = [] {
        if (AirshipRaceManager::Instance().Config().IsForbiddenTime()) {
            AirshipRaceLauncherPanel::ShowView(true);
        } else {
            LetPopUpsGoOn();
        }
    };
    param.StartPos = boxPos;
    param.JumpStartScale = 0.4f;
    param.JumpEndScale = 1.0f;
    // Phases 1 and 2 have their own box; every other number takes the third.
    const BoxType box = phaseId == 1   ? BoxType::AirshipRace_1
                        : phaseId == 2 ? BoxType::AirshipRace_2
                                       : BoxType::AirshipRace_3;
    OpenBoxView::ShowView(box, rewards, param);
    // Comes last, and the callbacks hold copies of the rewards and the phase number, so the claim
    // tap does not need this panel.
    engine::Destroy(GetGameObject());
}

void AirshipRacePanel::OnMainBoxClick()
{
    const AirshipRacePhasesConfigItem* phase = AirshipRaceManager::Instance().GetPhasesConfigItemById(0);
    if (m_AwardTip && phase != nullptr) {
        m_AwardTip->ShowAwards(phase->reward.value_or(""), 0, AwardTip::FixType::ThreeOneRow);
    }
}

void AirshipRacePanel::OnBtnInfo()
{
    if (!TipGo) {
        return;
    }
    PlayTipAnimation(TipGo->GetTransform(), nullptr);
    TipGo->SetActive(true);
    const AirshipRaceManager& manager = AirshipRaceManager::Instance();
    if (Img_ProgressBar) {
        // A third of the track for each phase: phase 1 fills 0.333, phase 2 0.666 and phase 3
        // 0.999.
        Img_ProgressBar->SetFillAmount(static_cast<float>(manager.PlayerData().PhasesId()) * 0.333f);
    }
    const auto& phases = manager.Config().phasesConfigs;
    // Stops at the shorter of the two lists, so a missing configuration or an extra box leaves
    // boxes without a new handler.
    for (std::size_t i = 0; phases && i < phases->size() && i < Boxs.size(); ++i) {
        engine::Button* box = Boxs[i].Get();
        if (box == nullptr) {
            continue;
        }
        // This runs at every tap on the info button; without clearing, each opening would add
        // another handler to the box.
        box->OnClick().Clear();
        engine::Ref<AwardTip> tip(Lookup<AwardTip>(box->GetGameObject(), "award_tip", kAtPath));
        // Copied into the handler, so a later configuration refresh cannot pull the text away from
        // it.
        const std::string reward = (*phases)[i].reward.value_or("");
        box->OnClick().Subscribe([tip, reward] {
            if (tip) {
                tip->ShowAwards(reward, 0, AwardTip::FixType::ThreeOneRow);
            }
        });
    }
}

void AirshipRacePanel::EventClose()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    // Without standings from this run there is no result to settle, and only the last notification
    // is sent.
    if (manager.NewSailingData()) {
        // Read before anything changes, so both NextPeriod calls below get the number of the phase
        // being closed.
        const std::int32_t phase = manager.PlayerData().PhasesId();
        if (manager.NewSailingData()->complete && manager.PlayerData().isGet) {
            manager.PlayerData().NextPeriod(phase);
            manager.Save();
            if (manager.Config().IsForbiddenTime() && manager.Config().IsTimeOpen()) {
                AirshipRaceLauncherPanel::ShowView(false);
            }
        }
        if (manager.PlayerData().IsGet() && !manager.Config().IsOpenNotForbiddenTime(0)) {
            manager.PlayerData().NextPeriod(phase);
            manager.Save();
        }
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    }
    NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectAirshipRace);
}

// The force flag makes no difference: the panel is destroyed on every hide, and an empty cb is
// allowed.
void AirshipRacePanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
}

void AirshipRacePanel::OnItemDestroy()
{
    mIsValid = false;
    ActivityViewManager::CloseView<AirshipRacePanel>();
    // Clearing _showNext beforehand, as GetReward does, is the way to keep the queue waiting after
    // the panel has gone.
    if (_showNext) {
        LetPopUpsGoOn();
    }
}

/*
 * Shows the duel on one panel that moves between entry offer, search, running duel and result by
 * showing and hiding objects found by path. An entry button leads to StartSearch, which only arms
 * a countdown; OneSecondExecute then sends the sign-ups, and a match leads to ShowMatched. Opening
 * the panel after the duel's end fetches a report first and passes through RefreshUI to
 * ShowResult. Collect and Continue clear the manager's player part before the entry offer is drawn
 * again. Callbacks hold a Ref to the panel and test it, since the panel may be gone when they run.
 */
#include "events/solo_race/SoloRacePanel.h"

#include "events/ActivityViewManager.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/solo_race/SoloRaceProgress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/LoadingAdUIPanel.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/CommonDataManager.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shop/PurchaseShop.h"

#include <string>
#include <vector>

namespace SoloRace {

namespace {

// Accepts null, so an object absent from the layout is skipped and callers need no test of their
// own.
void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown)
{
    if (T* element = component.Get()) {
        element->GetGameObject().SetActive(shown);
    }
}

// A non-template function wins over a template on an equal match, so references to game objects
// come here. The template would ask the object for GetGameObject(), which is meant for components.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) { SetShown(object.Get(), shown); }

/// The reward's entries in text order; none when it does not read.
std::vector<PropData> RewardEntries(const std::optional<std::string>& text)
{
    // Entries with the same id stay separate here, unlike in RewardPairs, because RefreshUI
    // chooses the layout by the number of entries.
    try {
        return RewardTools::ParseRewards(text).value_or(std::vector<PropData>());
    } catch (const FlatTextError& error) {
        engine::Log::Warning(std::string("[SoloRace] the reward does not read: ") + error.what());
        return {};
    }
}

} // namespace

void SoloRacePanel::ShowView()
{
    // No view means nothing to show, and the call ends quietly.
    if (SoloRacePanel* panel = ActivityViewManager::GetView<SoloRacePanel>(kPath)) {
        panel->ShowEx();
    }
}

bool SoloRacePanel::IsDisplay() { return ActivityViewManager::HasView<SoloRacePanel>(); }

void SoloRacePanel::Bind(engine::Ref<engine::GameObject>& field, const char* path)
{
    // A path that is not found leaves the field as it was, so code using these fields tests them
    // or goes through SetShown.
    if (engine::GameObject* found = GetGameObject().Find(path)) {
        field = found;
    }
}

void SoloRacePanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    // Gives null both for a missing object and for one without a Label.
    auto label = [&self](const char* path) -> engine::Label* {
        engine::GameObject* found = self.Find(path);
        return found != nullptr ? found->GetComponent<engine::Label>() : nullptr;
    };
    Bind(Go_MainContent, "Frame/Go_MainContent");
    Bind(Go_Tip, "Frame/Go_Tip");
    Bind(Btn_BackMain, "Frame/Go_Tip/Btn_BackMain");
    Bind(Btn_Info, "Frame/Go_MainContent/Btn_Info");
    Bind(Go_Btns, "Frame/Go_MainContent/Go_Btns");
    Bind(Btn_Coin, "Frame/Go_MainContent/Go_Btns/Btn_Coin");
    Bind(Btn_Free, "Frame/Go_MainContent/Go_Btns/Btn_Free");
    Bind(Btn_LookAd, "Frame/Go_MainContent/Go_Btns/Btn_LookAd");
    Bind(Go_PlayBtn, "Frame/Go_MainContent/Go_PlayBtn");
    Bind(Btn_Play, "Frame/Go_MainContent/Go_PlayBtn/Btn_Play");
    Bind(Btn_Collect, "Frame/Go_MainContent/Btn_Collect");
    Bind(Btn_Continue, "Frame/Go_MainContent/Btn_Continue");
    Bind(Go_Reward, "Frame/Go_MainContent/Go_Reward");
    Bind(Go_Tip_1, "Frame/Go_MainContent/Go_Tip_1");
    Bind(Spine_Start, "Frame/Go_MainContent/Spine_Start");
    Bind(Spine_Win, "Frame/Go_MainContent/Spine_Win");
    Bind(Spine_Fail, "Frame/Go_MainContent/Spine_Fail");
    Bind(m_ObjWinEffect, "Frame/Go_MainContent/m_ObjWinEffect");
    Text_Coin = label("Frame/Go_MainContent/Go_Btns/Btn_Coin/Text_Coin");
    Text_Countdown = label("Frame/Go_MainContent/Text_Countdown");
    Text_Fail = label("Frame/Go_MainContent/Text_Fail");
    Text_Opponent = label("Frame/Go_MainContent/Text_Opponent");
    Text_Win = label("Frame/Go_MainContent/Text_Win");
    if (engine::GameObject* bar = self.Find("Frame/Go_MainContent/SoloRaceProgress")) {
        soloRaceProgress = bar->GetComponent<SoloRaceProgress>();
    }
    if (engine::GameObject* count = self.Find("Frame/Go_MainContent/CountDown")) {
        countDown = count->GetComponent<CountDown>();
    }
    if (engine::GameObject* wall = self.Find("Frame/Go_MainContent/HeadVertucalAnimation")) {
        headVertucalAnimation = wall->GetComponent<HeadVertucalAnimation>();
    }
}

void SoloRacePanel::OnItemStart()
{
    SoloRaceManage& manager = SoloRaceManage::Instance();
    // A copy: a configuration merged while the panel is open does not change its price, reward or
    // entry buttons.
    soloRaceConfig = manager.SoloRaceConfig();
    RegisterCloseButton(GetGameObject());
    // Without a match or with a running duel the record has all there is to draw. Once the duel is
    // over the winner must come from the server, so drawing waits for the report's callback.
    if (!manager.IsJoin() || manager.IsJoinAndNotEnd()) {
        RefreshUI(false);
    } else {
        engine::Ref<SoloRacePanel> self(this);
        manager.Report(false, [self](const RespReportData&) {
            if (self) {
                self->RefreshUI(true);
            }
        });
    }
    engine::Ref<SoloRacePanel> self(this);
    // The click handler keeps its own copy of the Ref and not the local one captured here by
    // reference, so it stays valid after OnItemStart returns and does nothing once the panel is
    // gone.
    auto wire = [&self](const engine::Ref<engine::GameObject>& button, void (SoloRacePanel::*action)()) {
        if (engine::GameObject* object = button.Get()) {
            UIEventListener::Get(*object).onClick = [self, action](engine::GameObject&) {
                if (self) {
                    ((*self.Get()).*action)();
                }
            };
        }
    };
    wire(Btn_Free, &SoloRacePanel::StartSearch);
    wire(Btn_Coin, &SoloRacePanel::OnCoinEntry);
    wire(Btn_LookAd, &SoloRacePanel::OnAdvertEntry);
    wire(Btn_Play, &SoloRacePanel::OnPlay);
    wire(Btn_Collect, &SoloRacePanel::OnCollect);
    wire(Btn_Continue, &SoloRacePanel::OnContinue);
    if (Btn_Info) {
        UIEventListener::Get(*Btn_Info).onClick = [self](engine::GameObject&) {
            if (self) {
                // Go_Tip and Go_MainContent trade places; Btn_BackMain swaps them back.
                SetShown(self->Go_Tip, true);
                SetShown(self->Go_MainContent, false);
            }
        };
    }
    if (Btn_BackMain) {
        UIEventListener::Get(*Btn_BackMain).onClick = [self](engine::GameObject&) {
            if (self) {
                SetShown(self->Go_Tip, false);
                SetShown(self->Go_MainContent, true);
            }
        };
    }
}

// Looked up by path on each call. StartSearch hides the close button, and RefreshUI or ShowMatched
// brings it back when the search is over.
void SoloRacePanel::SetCloseShown(bool shown) { SetShown(GetGameObject().Find("Frame/Close"), shown); }

// Draws in layers: first the entry state, then the duel on top if there is one, then the result on
// top of that. Each later step hides what it does not want from the earlier ones, so the order
// matters.
void SoloRacePanel::RefreshUI(bool checkIsEnd)
{
    SoloRaceManage& manager = SoloRaceManage::Instance();
    SetCloseShown(true);
    SetShown(Text_Countdown, true);
    RefreshEntryButtons();
    SetSpineAnimationState(1);
    SetShown(headVertucalAnimation, false);

    if (engine::GameObject* rewards = Go_Reward.Get()) {
        // All reward layouts are switched off first, so that just the one matching the number of
        // entries is left on.
        for (std::size_t i = 0; i < rewards->ChildCount(); ++i) {
            rewards->GetChild(i)->SetActive(false);
        }
        const std::vector<PropData> entries = RewardEntries(soloRaceConfig.reward);
        if (!entries.empty()) {
            // Two entries pick the child "Reward2". If there is no child for the number, no layout
            // is shown.
            if (engine::GameObject* layout = rewards->Find("Reward" + std::to_string(entries.size()))) {
                layout->SetActive(true);
                if (entries[0].count >= 1) {
                    if (engine::GameObject* count = layout->Find("Text_RewardCoinCount")) {
                        Text_RewardCoinCount = count->GetComponent<engine::Label>();
                        if (Text_RewardCoinCount) {
                            Text_RewardCoinCount->SetText(std::to_string(entries[0].count));
                        }
                    }
                }
                // "1,100;5,2" puts 100 in the first count label, and the sprite of item 5 with a
                // count of 2 beside it. Entries after the second fill no field here.
                if (entries.size() > 1) {
                    if (engine::GameObject* icon = layout->Find("Img_RewardProp")) {
                        Img_RewardProp = icon->GetComponent<engine::Image>();
                    }
                    if (engine::GameObject* count = layout->Find("Text_RewardPropCount")) {
                        Text_RewardPropCount = count->GetComponent<engine::Label>();
                    }
                    if (Img_RewardProp) {
                        if (auto sprite =
                                UserData::GetItemSprite(static_cast<std::int32_t>(entries[1].propsId), true)) {
                            Img_RewardProp->SetSprite(sprite);
                        }
                    }
                    if (Text_RewardPropCount) {
                        Text_RewardPropCount->SetText(std::to_string(entries[1].count));
                    }
                }
            }
        }
    }
    if (Text_Coin) {
        Text_Coin->SetText(std::to_string(soloRaceConfig.coinCount));
    }
    if (manager.IsJoin()) {
        // With no callback the opponent's new points go into the record without a redraw;
        // ShowMatched draws whatever is stored when it runs.
        manager.Report(false, nullptr);
        ShowMatched();
    }
    // Must follow ShowMatched, which turns on the play button and the countdown that the result
    // views turn off.
    if (checkIsEnd && !manager.IsJoinAndNotEnd()) {
        ShowResult();
    }
}

void SoloRacePanel::RefreshEntryButtons()
{
    SetShown(Btn_Coin, false);
    SetShown(Btn_Free, false);
    SetShown(Btn_LookAd, false);
    const SoloRaceManage& manager = SoloRaceManage::Instance();
    // A player not matched before enters free. So does one whose advert has not led to a match
    // yet: the flag outlives a failed search, so no second advert is needed.
    if (!manager.SoloRaceData().IsNewUser || manager.PlayerDataSoloRace().isVideoFree) {
        SetShown(Btn_Free, true);
        return;
    }
    // Two buttons have to share the row, so each is shrunk to 0.8 and moved 155 to its side of the
    // centre. Single buttons keep the place the layout gives them.
    auto place = [](const engine::Ref<engine::GameObject>& button, float x) {
        if (engine::GameObject* object = button.Get()) {
            object->SetActive(true);
            object->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
            object->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        }
    };
    switch (soloRaceConfig.signCondition) {
    case 1: SetShown(Btn_Coin, true); break;
    case 2: SetShown(Btn_LookAd, true); break;
    case 3:
        place(Btn_Coin, -155.0f);
        place(Btn_LookAd, 155.0f);
        break;
    case 4: SetShown(Btn_Free, true); break;
    default: break;
    }
}

// Holding exactly the price is enough. The coins are only marked here and taken by the manager's
// Match, so a search that finds nobody costs nothing.
void SoloRacePanel::OnCoinEntry()
{
    if (UserData::m_nCoin() < soloRaceConfig.coinCount) {
        PurchaseShop::ShowView(nullptr);
        return;
    }
    SoloRaceManage& manager = SoloRaceManage::Instance();
    manager.PlayerDataSoloRace().isTakeCoin = true;
    // Saved before the search, so a match completed by the next launch's sign-up still takes the
    // price.
    manager.Save();
    StartSearch();
}

void SoloRacePanel::OnAdvertEntry()
{
    engine::Ref<SoloRacePanel> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            SoloRaceManage& manager = SoloRaceManage::Instance();
            // Stored before the panel is tested: if the panel has closed meanwhile, the advert
            // still counts and the free button is offered next time.
            manager.PlayerDataSoloRace().isVideoFree = true;
            manager.Save();
            if (self) {
                self->StartSearch();
            }
        },
        nullptr, "SoloRace");
}

// Sends nothing itself. It sets the counters and the search view, and OneSecondExecute does the
// rest while startCounting is true.
void SoloRacePanel::StartSearch()
{
    signIndexCount = 0;
    countdownSecond = 30;
    startCounting = true;
    SetCloseShown(false);
    if (Text_Countdown) {
        Text_Countdown->SetText("30");
    }
    engine::Log::Info("--报名--");
    if (soloRaceProgress) {
        soloRaceProgress->SetImgOtherHeadEnable(true);
    }
    SetShown(Go_Btns, false);
    SetShown(Text_Opponent, true);
    if (HeadVertucalAnimation* wall = headVertucalAnimation.Get()) {
        wall->GetGameObject().SetActive(true);
        wall->SetSpeed(200.0f);
        engine::Ref<SoloRacePanel> self(this);
        engine::Ref<HeadVertucalAnimation> target(wall);
        // Speeds the wall of heads up to 1000 over four seconds. The panel and the wall are tested
        // separately, as either may be gone while the tween runs.
        engine::Tweens::Float(headAnimationSpeed, 1000.0f, 4.0f, [self, target](float value) {
            if (self) {
                self->headAnimationSpeed = value;
            }
            if (target) {
                target->SetSpeed(value);
            }
        }).SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    }
}

void SoloRacePanel::OneSecondExecute()
{
    // Comes before the startCounting test, so the buttons turn grey when entries or the event
    // close even if no search is running.
    if (!soloRaceConfig.IsForbiddenTime() || !soloRaceConfig.IsTimeOpen()) {
        for (const engine::Ref<engine::GameObject>* button : {&Btn_Play, &Btn_Coin, &Btn_Free, &Btn_LookAd}) {
            if (engine::GameObject* object = button->Get()) {
                UITools::SetUIGray(*object);
            }
        }
    }
    if (!startCounting) {
        return;
    }
    if (Text_Countdown) {
        Text_Countdown->SetText(std::to_string(countdownSecond));
    }
    // The first tick shows 30 and sends a sign-up at 29; the last is sent at 1, which makes 29 in
    // all. The tick reaching 0 sends nothing and the one reaching -1 ends the search, which leaves
    // the last request some time to be answered.
    --countdownSecond;
    if (countdownSecond < 0) {
        startCounting = false;
        // The search failed, so the entry offer returns. RefreshUI sets the single buttons, but
        // their parent Go_Btns was hidden by StartSearch and has to be shown separately.
        RefreshUI(false);
        SetShown(headVertucalAnimation, false);
        SetShown(Go_Btns, true);
        SetShown(Text_Opponent, false);
    } else if (countdownSecond >= 1) {
        ++signIndexCount;
        engine::Log::Info("signIndexCount:" + std::to_string(signIndexCount));
        engine::Ref<SoloRacePanel> self(this);
        SoloRaceManage::Instance().SignUp(
            [self](const RespSoloRaceSignUp&) {
                if (!self) {
                    return;
                }
                // Stops the countdown, and with it further sign-ups. The match is already saved at
                // this point; the two-second delay only holds back the drawing.
                self->startCounting = false;
                SetShown(self->Text_Countdown, false);
                self->Delay(
                    [self] {
                        if (self) {
                            self->ShowMatched();
                        }
                    },
                    2.0f);
            },
            true);
    }
}

void SoloRacePanel::ShowMatched()
{
    SoloRaceManage& manager = SoloRaceManage::Instance();
    const auto& reply = manager.PlayerDataSoloRace().RespSoloRaceSignUp;
    // The duel may have been cleared during the delay, so it is checked again here.
    if (!reply || !reply->pkUser) {
        return;
    }
    // Done when the match is drawn, which also covers one made by the launch sign-up, where no
    // panel was involved. From now on signCondition decides the entry.
    if (!manager.SoloRaceData().IsNewUser) {
        manager.SoloRaceData().IsNewUser = true;
        manager.Save();
    }
    SetCloseShown(true);
    SetShown(Go_PlayBtn, true);
    SetShown(Go_Btns, false);
    SetShown(Text_Opponent, false);
    SetShown(headVertucalAnimation, false);
    if (CountDown* count = countDown.Get()) {
        count->GetGameObject().SetActive(true);
        count->UpdateSecond(reply->racingEndTime);
    }
    if (soloRaceProgress) {
        const std::int32_t mine = manager.PlayerDataSoloRace().progress;
        soloRaceProgress->SetSoloRaceProgress(*reply->pkUser, mine);
        // A tie counts for the player here: 10 against 10 gives the player the frame. The final
        // result goes by the server's winner instead.
        soloRaceProgress->SetWinnerHeadFrame(mine >= reply->pkUser->progress);
    }
}

void SoloRacePanel::ShowResult()
{
    SetShown(countDown, false);
    const auto& report = SoloRaceManage::Instance().RespReportData();
    // Until the server calls the duel complete, the matched view stays, just without its
    // countdown.
    if (!report || !report->complete) {
        return;
    }
    engine::Log::Info("活动结束了");
    const std::string& me = CommonDataManager::Instance().UserID();
    // A missing winner is read as an empty text, which an empty user id would equal; the first
    // test prevents that false win. A complete report naming no winner is shown as a loss.
    if (!me.empty() && report->winner.value_or("") == me) {
        ShowWin();
    } else {
        ShowFail();
    }
}

void SoloRacePanel::ShowWin()
{
    engine::Log::Info("我赢了 显示胜利页面");
    SetSpineAnimationState(2);
    // What is hidden and shown from here on is undone by OnCollect, partly through ResetView.
    SetShown(Go_Tip_1, false);
    SetShown(Text_Win, true);
    if (soloRaceProgress) {
        soloRaceProgress->SetWinnerHeadFrame(true);
    }
    SetShown(Go_PlayBtn, false);
    SetShown(Go_Btns, false);
    SetShown(Btn_Collect, true);
    SetShown(Text_Fail, false);
    SetShown(Go_Reward, true);
    SetShown(m_ObjWinEffect, true);
}

void SoloRacePanel::OnCollect()
{
    SoloRaceManage& manager = SoloRaceManage::Instance();
    CommomRewardPopTip::RewardMap rewards;
    // Read before Clear. With no readable reward the map stays empty, and the duel is still ended
    // below.
    for (const auto& [id, count] : manager.RewardPairs()) {
        rewards[id] += count;
    }
    {
        // The reward and the end of the duel commit together, before anything is shown.
        engine::PrefsTransaction commit;
        // If the two were saved apart, a stop between them could leave a reward to collect twice
        // or a duel closed without it. The commit ends with this block.
        UserData::AddItemNotBroad(rewards, false);
        manager.Clear();
    }
    // ResetView turns the play button on, so it has to run before the line below that hides it
    // again.
    ResetView();
    SetShown(Text_Win, false);
    SetShown(Btn_Collect, false);
    // Needs the cleared player part, since isVideoFree decides between the free button and the
    // configured entry.
    RefreshEntryButtons();
    SetShown(Go_Btns, true);
    SetShown(Go_PlayBtn, false);
    engine::Ref<SoloRacePanel> self(this);
    // The win animation stays until the popup calls back; then the start animation returns and the
    // panel closes if the event is over.
    CommomRewardPopTip::ShowRewardPopUIPanel(rewards, "Solo Race", [self] {
        if (self) {
            self->SetSpineAnimationState(1);
            self->CloseWhenOver();
        }
    });
}

void SoloRacePanel::ShowFail()
{
    SetSpineAnimationState(3);
    SetShown(Go_Tip_1, false);
    SetShown(Go_Reward, false);
    SetShown(Text_Fail, true);
    SetShown(Go_PlayBtn, false);
    // Continue takes the place of Collect: there is nothing to grant, but the player still has to
    // end the duel before entering again.
    SetShown(Btn_Continue, true);
    if (soloRaceProgress) {
        soloRaceProgress->SetWinnerHeadFrame(false);
    }
    SetShown(Go_Btns, false);
    engine::Log::Info("我输了 显示失败页面");
}

void SoloRacePanel::OnContinue()
{
    // Clear comes first, so that RefreshEntryButtons below sees the emptied player part.
    SoloRaceManage::Instance().Clear();
    ResetView();
    SetShown(Go_PlayBtn, false);
    RefreshEntryButtons();
    SetShown(Go_Btns, true);
    SetSpineAnimationState(1);
    CloseWhenOver();
}

// The part of the clean-up common to both results. It leaves the play button on, which both
// callers then hide; Text_Win and Btn_Collect are left to OnCollect.
void SoloRacePanel::ResetView()
{
    SetShown(Text_Fail, false);
    SetShown(Go_Tip_1, true);
    SetShown(Go_Reward, true);
    if (soloRaceProgress) {
        soloRaceProgress->ResetUI();
    }
    SetShown(Btn_Continue, false);
    SetShown(Go_PlayBtn, true);
}

void SoloRacePanel::OnPlay()
{
    // The level is entered from the callback handed to Close, not straight from the click.
    Close([] { GameRuntimeManager::Instance().EnterGamePlay(true); });
}

void SoloRacePanel::CloseWhenOver()
{
    // No further entry is possible then: SignUp returns at once when IsForbiddenTime is false.
    // While entries are open the panel stays for another duel.
    if (!soloRaceConfig.IsForbiddenTime() || !soloRaceConfig.IsTimeOpen()) {
        Close();
    }
}

// 1 is start, 2 win, 3 fail, and one of the three is visible at a time. Any other value keeps the
// current one.
void SoloRacePanel::SetSpineAnimationState(int state)
{
    if (state < 1 || state > 3) {
        return;
    }
    SetShown(Spine_Start, state == 1);
    SetShown(Spine_Win, state == 2);
    SetShown(Spine_Fail, state == 3);
}

// ShowView and IsDisplay ask ActivityViewManager about this view, so it is told when the panel is
// destroyed by whatever route.
void SoloRacePanel::OnItemDestroy() { ActivityViewManager::CloseView<SoloRacePanel>(); }

} // namespace SoloRace

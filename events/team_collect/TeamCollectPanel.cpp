/*
 * Draws the team collection's screen from the manager's data: three milestone boxes, a progress
 * bar with its count, the standings and a pinned row for the player. It opens on LastTotalCount,
 * the total last shown, and sends a report if asked to; the reply leads to RefreshView, which
 * fills the list, counts up to the new total and then settles a finished edition. Box taps come
 * back to the panel through callbacks set in FillBoxes, and grants go through the manager. The
 * count-up writes LastTotalCount step by step, and the boxes take their looks from it on the way.
 * Callbacks that can outlive the panel hold a Ref and test it first.
 */
#include "events/team_collect/TeamCollectPanel.h"

#include "events/ActivityViewManager.h"
#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectManager.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/TextConvert.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/FightPopManager.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/OpenBoxView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

/// The server's head number, clamped to the heads the atlas draws; 0 when it is not a number.
std::int32_t HeadNumber(const std::optional<std::string>& text)
{
    // The clamp keeps the sprite name within Head_0 to Head_16: "20" gives 16 and "-3" gives 0.
    return std::clamp(TextConvert::ParseInteger<std::int32_t>(text.value_or("")).value_or(0), 0, 16);
}

} // namespace

// ----- the box -----

void TeamCollectBoxItem::Awake()
{
    engine::GameObject& self = GetGameObject();
    ::Bind<engine::SkeletonGraphic>(SpineNode, self, "SpineNode", kAtPath);
    Done = self.Find("Done");
    Can = self.Find("Can");
    Amount = self.Find("Amount");
    Open = self.Find("Open");
    Open2 = self.Find("Open2");
    ::Bind<engine::Label>(amountText, self, "Amount/amountText", kAtPath);
    openBtn = Open;
    openBtn2 = Open2;
    // The click handlers hold a Ref instead of this, so a tap that arrives after the box is
    // destroyed does nothing. They read _boxIndex at the time of the tap, so they need setting
    // only once even though UpdateBoxItem assigns the index later.
    engine::Ref<TeamCollectBoxItem> box(this);
    if (openBtn) {
        UIEventListener::Get(*openBtn).onClick = [box](engine::GameObject&) {
            if (box && box->OpenClickEvent) {
                box->OpenClickEvent(box->_boxIndex);
            }
        };
    }
    if (openBtn2) {
        UIEventListener::Get(*openBtn2).onClick = [box](engine::GameObject&) {
            if (box && box->Open2ClickEvent && box->Open2) {
                // The position of Open2 goes along because the panel places its hint at that
                // point.
                box->Open2ClickEvent(box->Open2->GetTransform().Position(), box->_boxIndex);
            }
        };
    }
}

// Draws the box at once, without animation, for the state the manager gives. 1 shows the amount, 2
// the openable look, 3 the opened one and 4 the look whose tap brings a hint. An unchanged state
// returns before anything is touched, so repeated calls are cheap. With useOldata the state is
// asked for the old total, not the current one.
void TeamCollectBoxItem::UpdateBoxItem(const TeamCollectBoxAwardData& awardData, std::int32_t boxIndex, bool useOldata)
{
    const std::int32_t state = TeamCollectManager::Instance().TeamCollectData().GetAwardState(boxIndex, useOldata);
    if (state == _boxState) {
        return;
    }
    _boxIndex = boxIndex;
    _boxState = state;
    if (amountText) {
        amountText->SetText(std::to_string(awardData.amount));
    }
    SetActive(Amount.Get(), state == 1);
    SetActive(Can.Get(), state == 2 || state == 4);
    SetActive(Open.Get(), state == 2);
    SetActive(Done.Get(), state == 3);
    SetActive(Open2.Get(), state == 4);
    // ChangeState may have left a look partly scaled, or the amount shrunk to zero. Running tweens
    // are stopped and the scale goes back to one, or a node switched on here could stay invisible.
    for (engine::GameObject* look : {Open.Get(), Open2.Get(), Amount.Get()}) {
        if (look != nullptr) {
            engine::Tweens::Kill(look->GetTransform());
            look->GetTransform().SetLocalScale(engine::Vector3::One());
        }
    }
    if (state == 3 && SpineNode) {
        if (auto* animation = SpineNode->GetAnimationState()) {
            animation->SetAnimation(0, "opened", true);
        }
    }
}

// The animated counterpart of UpdateBoxItem, called for each step of the count-up. The comparison
// with _boxState makes the pop-in start once, when the count crosses the milestone, and not again
// at each later step. It does not set _boxIndex, so UpdateBoxItem must have run for this box
// before.
void TeamCollectBoxItem::ChangeState(std::int32_t boxIndex)
{
    const std::int32_t state = TeamCollectManager::Instance().TeamCollectData().GetAwardState(boxIndex, true);
    if (state == _boxState) {
        return;
    }
    _boxState = state;
    if (state != 2 && state != 4) {
        return;
    }
    SetActive(Can.Get(), true);
    if (engine::GameObject* look = state == 2 ? Open.Get() : Open2.Get()) {
        look->SetActive(true);
        look->GetTransform().SetLocalScale(engine::Vector3::Zero());
        engine::Tweens::Scale(look->GetTransform(), 1.0f, 0.2f);
    }
    if (Amount) {
        // The amount is switched off only after it has shrunk; the Ref covers a box destroyed
        // within those 0.2 seconds.
        engine::Ref<engine::GameObject> amount(Amount);
        engine::Tweens::Scale(Amount->GetTransform(), 0.0f, 0.2f).OnComplete([amount] {
            if (amount) {
                amount->SetActive(false);
            }
        });
    }
}

// ----- the row -----

void TeamCollectRankItem::Awake() { Bind(); }

// Looks the nodes up once. It is called from both Awake and UpdateRankItem, so a row can be filled
// whichever of the two comes first. Without a "Root" child the row's own object serves as the root
// for the lookups.
void TeamCollectRankItem::Bind()
{
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    Root = self.Find("Root");
    engine::GameObject& root = Root ? *Root : self;
    BG1 = root.Find("BG1");
    BG2 = root.Find("BG2");
    Icon = root.Find("Icon");
    RankImage1 = root.Find("RankImage1");
    RankImage2 = root.Find("RankImage2");
    RankImage3 = root.Find("RankImage3");
    RankNum = root.Find("RankNum");
    Name = root.Find("Name");
    MyName = root.Find("MyName");
    Count = root.Find("Count");
    MyCount = root.Find("MyCount");
    ::Bind<engine::Label>(CountText, root, "Count/CountText", kAtPath);
    ::Bind<engine::Label>(MyCountText, root, "MyCount/MyCountText", kAtPath);
    ::Bind<::AwardItem>(AwardItem, root, "AwardItem", kAtPath);
}

// Fills the row for a 1-based place. Name and count exist in two versions, one for the player's
// own row and one for others; both get the text and then one set is shown. A row object is reused
// for different entries, so each switch is set both ways. ItemData is kept because CheckPinnedRow
// later uses it to recognise the player's row.
void TeamCollectRankItem::UpdateRankItem(const corvane::Modules::RankListItem& itemData, std::int32_t rank)
{
    Bind();
    ItemData = itemData;
    const std::string name = itemData.nickName.value_or("");
    for (engine::GameObject* label : {Name.Get(), MyName.Get()}) {
        if (auto* text = label != nullptr ? label->GetComponent<engine::Label>() : nullptr) {
            text->SetText(name);
        }
    }
    for (engine::Label* text : {CountText.Get(), MyCountText.Get()}) {
        if (text != nullptr) {
            text->SetText(std::to_string(itemData.progress));
        }
    }
    // Places 1 to 3 have their own images; from 4 on the number is written, so place 4 shows "4"
    // and no image.
    SetActive(RankImage1.Get(), rank == 1);
    SetActive(RankImage2.Get(), rank == 2);
    SetActive(RankImage3.Get(), rank == 3);
    SetActive(RankNum.Get(), rank > 3);
    if (rank > 3 && RankNum) {
        if (auto* text = RankNum->GetComponent<engine::Label>()) {
            text->SetText(engine::Format("{0}", rank));
        }
    }
    const bool mine = TeamCollectManager::Instance().CheckIsMySelf(itemData);
    SetActive(MyName.Get(), mine);
    SetActive(MyCount.Get(), mine);
    SetActive(BG1.Get(), mine);
    SetActive(Name.Get(), !mine);
    SetActive(Count.Get(), !mine);
    SetActive(BG2.Get(), !mine);
    if (auto* icon = Icon ? Icon->GetComponent<engine::Image>() : nullptr) {
        if (auto sprite =
                SpritesTool::GetSpriteByName("Head_" + std::to_string(HeadNumber(itemData.headId)), "ImgAtlas")) {
            icon->SetSprite(sprite);
        }
    }
    if (!AwardItem) {
        return;
    }
    // The cell shows the award's first pair; an award that does not read shows none.
    std::optional<std::vector<PropData>> pairs;
    if (const std::optional<std::string> award = TeamCollectManager::Instance().GetRankAwards(rank)) {
        try {
            pairs = RewardTools::ParseRewards(*award);
        } catch (const FlatTextError& error) {
            engine::Log::Warning(std::string("[TeamCollect] a place award does not read: ") + error.what());
        }
    }
    // A place past the award list, an award that does not read and an empty one end alike, with
    // the cell hidden. The cell must be switched on again below, because the same row may have
    // shown such a place before.
    if (!pairs || pairs->empty()) {
        AwardItem->GetGameObject().SetActive(false);
        return;
    }
    AwardItem->GetGameObject().SetActive(true);
    AwardItem->Init(static_cast<std::int32_t>(pairs->front().propsId), static_cast<std::int32_t>(pairs->front().count),
                    false);
}

// ----- the panel -----

void TeamCollectPanel::ShowView(bool /*checkNext*/)
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    if (TeamCollectPanel* panel = ActivityViewManager::GetABView<TeamCollectPanel>(manager.PackageName, kPath)) {
        panel->ShowEx();
    }
}

void TeamCollectPanel::ShowEx()
{
    ShowStartAnim(false);
    GetGameObject().SetActive(true);
    m_IsRunning = false;
    m_Interactable = true;
}

// The callback runs after the panel has been given to Destroy, so it must not count on using the
// panel. The force flag has no effect here.
void TeamCollectPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
}

void TeamCollectPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    helpTipsGo = self.Find("HelpTips");
    ::Bind<CountDown>(countDown, self, "Frame/CountDown", kAtPath);
    loadingRotate = self.Find("Frame/loadingRotate");
    ::Bind<engine::LoopListView>(loopListView, self, "Frame/Scroll View", kAtPath);
    if (engine::GameObject* list = self.Find("Frame/Scroll View/Viewport/Content")) {
        content = &list->GetTransform();
    }
    ::Bind<engine::Image>(progressImg, self, "Frame/Progress/Bar", kAtPath);
    ::Bind<engine::Label>(collectCount, self, "Frame/Progress/collectCount", kAtPath);
    ::Bind<engine::Label>(boxTips, self, "Frame/boxTips", kAtPath);
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        // Node names count from one while the indexes count from zero: boxItems[0] is
        // "Frame/Boxes/Box1".
        const std::string path = "Frame/Boxes/Box" + std::to_string(i + 1);
        ::Bind<TeamCollectBoxItem>(boxItems[i], self, path.c_str(), kAtPath);
    }
    ::Bind<TeamCollectRankItem>(myTeamCollectRank, self, "Frame/MyRank", kAtPath);
}

// Wires the controls and shows the last known state before it asks the server. The list must be
// initialised before RefreshView can size it, which m_ListReady records. The report goes out last,
// so its reply finds the boxes and the list set up.
void TeamCollectPanel::OnItemStart()
{
    engine::GameObject& self = GetGameObject();
    RegisterCloseButton(self);
    TeamCollectManager& manager = TeamCollectManager::Instance();
    if (countDown) {
        countDown->UpdateSecond(manager.TeamCollectConfig().endTime);
    }
    engine::Ref<TeamCollectPanel> panel(this);
    if (helpTipsGo) {
        UIEventListener::Get(*helpTipsGo).onClick = [panel](engine::GameObject& tips) {
            // Taps on the help are ignored until its opening animation has ended, so the tap that
            // follows too quickly does not close it half open.
            if (panel && !panel->m_HelpBusy) {
                tips.SetActive(false);
            }
        };
    }
    if (engine::GameObject* help = self.Find("Frame/Help")) {
        UIEventListener::Get(*help).onClick = [panel](engine::GameObject&) {
            if (!panel || !panel->helpTipsGo) {
                return;
            }
            panel->helpTipsGo->SetActive(true);
            panel->m_HelpBusy = true;
            panel->PlayTipAnimation(panel->helpTipsGo->GetTransform(), [panel] {
                if (panel) {
                    panel->m_HelpBusy = false;
                }
            });
        };
    }
    if (loopListView) {
        // The list starts with no rows; RefreshView sets the real number once standings have come
        // back.
        loopListView->InitListView(0, [panel](engine::LoopListView& view, int index) -> engine::LoopListViewItem* {
            return panel ? panel->MakeRow(view, index) : nullptr;
        });
        m_ListReady = true;
    }
    FillBoxes();
    if (_sendNowRequest) {
        SetActive(loadingRotate.Get(), true);
        manager.TeamCollectReport([panel](const corvane::Modules::RespRaceData&) {
            if (panel && panel->loadingRotate) {
                panel->RefreshView();
            }
        });
    }
}

// Draws boxes, bar and number from LastTotalCount rather than the newest total, so that CountUp
// has a visible starting point. The loop stops at the shorter of the panel's slots and the
// configured boxes. Callbacks are assigned, not added, so calling this again does not make a tap
// act twice.
void TeamCollectPanel::FillBoxes()
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    const std::vector<TeamCollectBoxAwardData>& boxes = manager.TeamCollectConfig().Boxes();
    engine::Ref<TeamCollectPanel> panel(this);
    for (std::size_t i = 0; i < kBoxCount && i < boxes.size(); ++i) {
        TeamCollectBoxItem* box = boxItems[i].Get();
        if (box == nullptr) {
            continue;
        }
        box->UpdateBoxItem(boxes[i], static_cast<std::int32_t>(i), true);
        box->OpenClickEvent = [panel](std::int32_t index) {
            if (panel) {
                panel->OpenBox(index);
            }
        };
        box->Open2ClickEvent = [panel](const engine::Vector3& position, std::int32_t index) {
            if (panel) {
                panel->ShowBoxHint(position, index);
            }
        };
        const auto index = static_cast<std::int32_t>(i);
        UIEventListener::Get(box->GetGameObject()).onClick = [panel, index](engine::GameObject&) {
            if (panel) {
                panel->ShowBoxPreview(index);
            }
        };
    }
    const ::TeamCollectData& data = manager.TeamCollectData();
    if (progressImg) {
        progressImg->SetFillAmount(data.CalculateProgress(data.LastTotalCount));
    }
    ShowCount(data.LastTotalCount);
}

void TeamCollectPanel::ShowCount(std::int32_t total)
{
    if (collectCount) {
        collectCount->SetText(
            engine::Format("{0}/{1}", total, TeamCollectManager::Instance().TeamCollectData().GetMaxAmount()));
    }
}

void TeamCollectPanel::ShowBoxPreview(std::int32_t boxIndex)
{
    const std::vector<TeamCollectBoxAwardData>& boxes = TeamCollectManager::Instance().TeamCollectConfig().Boxes();
    // A negative index turns into a huge unsigned number here, so the one comparison with the size
    // rejects it as well as an index past the end.
    const auto at = static_cast<std::size_t>(boxIndex);
    if (at >= boxes.size() || at >= kBoxCount || !boxItems[at]) {
        return;
    }
    engine::GameObject& box = boxItems[at]->GetGameObject();
    float height = 0.0f;
    if (auto* rect = engine::RectTransform::Of(box)) {
        height = rect->GetRect().height;
    }
    // Half the box's height, scaled as the box is, taken as a negative offset: a height of 100 at
    // scale 0.8 gives -40. The last box alone also gets a sideways offset.
    const float offsetY = -height / 2.0f * box.GetTransform().LocalScale().y;
    const float offsetX = at + 1 == kBoxCount ? -120.0f : 0.0f;
    const std::string rewards = boxes[at].rewards.value_or("");
    // The tip is created on the first preview and reused for later ones, with the new box's
    // rewards and offsets.
    if (!_awardTip) {
        _awardTip = CreatePreviewRewards(GetGameObject(), box, rewards, offsetY, offsetX);
    } else {
        ShowPreviewRewards(_awardTip.Get(), GetGameObject(), box, rewards, offsetY, offsetX);
    }
}

void TeamCollectPanel::ShowBoxHint(const engine::Vector3& worldPosition, std::int32_t boxIndex)
{
    if (!boxTips) {
        return;
    }
    engine::Transform& tip = boxTips->GetTransform();
    // A second tap must stop the first tap's tween, which would otherwise go on moving the tip and
    // hide it too early.
    engine::Tweens::Kill(tip);
    engine::Vector3 position = worldPosition;
    // Index 2 is the third box; its hint starts one unit further left than the tapped point.
    if (boxIndex == 2) {
        position.x -= 1.0f;
    }
    boxTips->GetGameObject().SetActive(true);
    tip.SetPosition(position);
    engine::Ref<engine::GameObject> shown(boxTips->GetGameObject());
    engine::Tweens::MoveY(tip, position.y + 0.5f, 0.5f).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

// Shows the opening of a ready box; nothing is granted until the claim callback runs. The state is
// asked for the current total, not the one on display, so a box already marked opened stops here.
// The rewards read here are for the view only, since the manager works out its own grant. boxIndex
// has to be the index of a configured box, as it is used on Boxes() directly.
void TeamCollectPanel::OpenBox(std::int32_t boxIndex)
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    if (manager.TeamCollectData().GetAwardState(boxIndex, false) != static_cast<std::int32_t>(TeamBoxState::Ready)) {
        return;
    }
    const ItemCountMap rewards = TeamCollectManager::ReadRewards(
        manager.TeamCollectConfig().Boxes()[static_cast<std::size_t>(boxIndex)].rewards);
    OpenBoxParam param;
    if (static_cast<std::size_t>(boxIndex) < kBoxCount && boxItems[static_cast<std::size_t>(boxIndex)]) {
        param.StartPos = boxItems[static_cast<std::size_t>(boxIndex)]->GetTransform().Position();
    }
    param.JumpStartScale = 0.45f;
    param.JumpPower = 3.0f;
    engine::Ref<TeamCollectPanel> panel(this);
    param.ClaimCallback = [panel, boxIndex] {
        // The grant and the box's mark commit together, also when the panel has gone meanwhile.
        TeamCollectManager::Instance().OpenBox(boxIndex);
        if (!panel) {
            return;
        }
        // With the total already shown in full, CountUp takes its direct branch and redraws the
        // box from its new state.
        panel->CountUp();
        // _waitClose means the place award has been given and the panel stayed open for unopened
        // boxes. Each claim therefore checks again whether it can close now.
        if (panel->_waitClose) {
            panel->NextTurnCheck();
        }
    };
    // The box type is found by adding the index to TeamCollect_1, so index 2 is the value two
    // after it. The enum has to keep the team's box types consecutive and in box order.
    OpenBoxView::ShowView(static_cast<BoxType>(static_cast<std::int32_t>(BoxType::TeamCollect_1) + boxIndex), rewards,
                          param);
}

// Runs when standings have arrived. The list, the pinned row and the count-up come first and the
// settling last, because settling may put a held-back edition in place of the one being shown.
void TeamCollectPanel::RefreshView()
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    SetActive(loadingRotate.Get(), false);
    const std::vector<corvane::Modules::RankListItem> rows =
        manager.RankData() ? manager.RankData()->Rows() : std::vector<corvane::Modules::RankListItem>{};
    if (loopListView && m_ListReady) {
        loopListView->SetListItemCount(static_cast<int>(rows.size()), true);
        loopListView->MovePanelToItemIndex(0);
        loopListView->RefreshAllShownItem();
    }
    // Cleared before the search, so that a pinned row filled from earlier standings is not shown
    // when the player is missing from the new ones.
    m_PinnedFilled = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (manager.CheckIsMySelf(rows[i])) {
            if (myTeamCollectRank) {
                // The rows are in place order, so a row's place is its index plus one: the row at
                // index 4 is place 5.
                myTeamCollectRank->UpdateRankItem(rows[i], static_cast<std::int32_t>(i) + 1);
                m_PinnedFilled = true;
            }
            break;
        }
    }
    CountUp();
    PlayEntrance();
    if (manager.CheckCurTurnFinished()) {
        return;
    }
    if (manager.CheckCanFetchRankAward()) {
        // Set before the popup opens, so that a box claimed later carries on with the closing if
        // NextTurnCheck has to wait for it.
        _waitClose = true;
        // The award and the settling commit together; the list only shows what was granted.
        const ItemCountMap award = manager.FetchRankAward();
        engine::Ref<TeamCollectPanel> panel(this);
        CommomRewardPopTip::ShowRewardPopUIPanel(
            award, I18n::GetValueOr("TeamCollect_LastRankAwards", "Last Rank Awards"),
            [panel] {
                if (panel) {
                    panel->NextTurnCheck();
                }
            },
            {}, nullptr, true);
        return;
    }
    manager.FinishedRank();
}

// Moves the display from LastTotalCount to the current total, capped at the last milestone. A rise
// is animated; otherwise everything is set and saved at once, which also covers a missing
// configuration (max 0) and a total that has gone down, where LastTotalCount follows it down.
void TeamCollectPanel::CountUp()
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    ::TeamCollectData& data = manager.TeamCollectData();
    const std::vector<TeamCollectBoxAwardData>& boxes = manager.TeamCollectConfig().Boxes();
    const std::int32_t max = data.GetMaxAmount();
    const std::int32_t start = data.LastTotalCount;
    const std::int32_t now = std::min(data.GetTotalCollectCount(), max);
    if (start < now && max > 0) {
        // The speed is constant: the whole bar takes kWholeBarSeconds and a part takes its share.
        // With max 200, going from 100 to 150 takes a quarter of it.
        const float seconds = static_cast<float>(now - start) * kWholeBarSeconds / static_cast<float>(max);
        const engine::TweenTarget owner = engine::Tweens::TargetOf(GetGameObject());
        if (progressImg) {
            engine::Tweens::Kill(*progressImg);
            progressImg->SetFillAmount(data.CalculateProgress(start));
            engine::Tweens::FillAmount(*progressImg, data.CalculateProgress(now), seconds)
                .SetEase(engine::Ease::OutSine);
        }
        engine::Ref<TeamCollectPanel> panel(this);
        const std::size_t count = std::min(kBoxCount, boxes.size());
        engine::Tweens::Float(static_cast<float>(start), static_cast<float>(now), seconds,
                              [panel, count](float value) {
                                  if (!panel) {
                                      return;
                                  }
                                  // Halves go to the even neighbour, as the default rounding mode does.
                                  const auto shown = static_cast<std::int32_t>(std::nearbyint(value));
                                  panel->ShowCount(shown);
                                  // Written before the boxes are asked, because ChangeState takes
                                  // the state for the old total. In the other order a box would
                                  // react one step late.
                                  TeamCollectManager::Instance().TeamCollectData().LastTotalCount = shown;
                                  for (std::size_t i = 0; i < count; ++i) {
                                      if (TeamCollectBoxItem* box = panel->boxItems[i].Get()) {
                                          box->ChangeState(static_cast<std::int32_t>(i));
                                      }
                                  }
                              })
            .SetEase(engine::Ease::OutSine)
            .SetTarget(owner)
            .OnComplete([now] {
                // Steps on the way change the total in memory only; the exact end value is set and
                // saved here. The manager is used without the panel, so this part needs no Ref.
                TeamCollectManager& team = TeamCollectManager::Instance();
                team.TeamCollectData().LastTotalCount = now;
                team.Save();
            });
        return;
    }
    for (std::size_t i = 0; i < kBoxCount && i < boxes.size(); ++i) {
        if (TeamCollectBoxItem* box = boxItems[i].Get()) {
            box->UpdateBoxItem(boxes[i], static_cast<std::int32_t>(i), false);
        }
    }
    data.LastTotalCount = now;
    if (progressImg) {
        progressImg->SetFillAmount(data.CalculateProgress(now));
    }
    ShowCount(now);
    manager.Save();
}

// Slides the rows in from the side, one after another. Only each row's Root moves, so the position
// of the row itself is left to the list.
void TeamCollectPanel::PlayEntrance()
{
    if (content) {
        const std::vector<engine::GameObject*> rows = content->GetGameObject().Children();
        int handled = 0;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            engine::GameObject* row = *it;
            engine::GameObject* root = row->ActiveSelf() ? row->Find("Root") : nullptr;
            if (root == nullptr) {
                continue;
            }
            engine::Transform& transform = root->GetTransform();
            // An earlier entrance may still be running after a quick second refresh; two tweens on
            // the same node would pull against each other.
            engine::Tweens::Kill(transform);
            engine::Vector3 local = transform.LocalPosition();
            local.x = 720.0f;
            transform.SetLocalPosition(local);
            // handled counts only rows that really move, so inactive children leave no gap: the
            // first starts at once and the third after 0.2 seconds.
            engine::Tweens::MoveX(transform, 0.0f, 0.3f)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(0.1f * static_cast<float>(handled));
            ++handled;
        }
    }
    if (myTeamCollectRank && myTeamCollectRank->GetGameObject().ActiveSelf() && myTeamCollectRank->Root) {
        engine::Transform& transform = myTeamCollectRank->Root->GetTransform();
        engine::Tweens::Kill(transform);
        engine::Vector3 local = transform.LocalPosition();
        local.x = 720.0f;
        transform.SetLocalPosition(local);
        engine::Tweens::MoveX(transform, 0.0f, 0.3f).SetDelay(0.4f);
    }
}

// Closes the panel once no box is left to open, then offers the sign-up if the event's icon may be
// shown. While a box is still waiting it only returns; the claim callback in OpenBox calls it
// again.
void TeamCollectPanel::NextTurnCheck()
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    if (manager.CheckCanFetchBoxAward()) {
        return;
    }
    Close();
    if (manager.IsShowIcon(true)) {
        TeamCollectApply::ShowView();
    }
}

engine::LoopListViewItem* TeamCollectPanel::MakeRow(engine::LoopListView& view, int index)
{
    const auto& rank = TeamCollectManager::Instance().RankData();
    // The index is checked against the standings held now, as the list's item count was set
    // earlier from a separate reading. The null result leaves the place without a row.
    if (!rank || index < 0 || static_cast<std::size_t>(index) >= rank->Rows().size()) {
        return nullptr;
    }
    engine::LoopListViewItem* row = view.NewListViewItem(kRowTemplate);
    if (row == nullptr) {
        return nullptr;
    }
    // Row objects are reused, so the component is remembered by object. A first lookup inserts an
    // empty Ref, and a Ref whose component is gone also tests false; both cases get the component
    // afresh.
    engine::Ref<TeamCollectRankItem>& item = m_mapRankItemDict[&row->GetGameObject()];
    if (!item) {
        item = &row->GetGameObject().GetOrAddComponent<TeamCollectRankItem>();
    }
    item->UpdateRankItem(rank->Rows()[static_cast<std::size_t>(index)], index + 1);
    return row;
}

void TeamCollectPanel::OneFrameExecute() { CheckPinnedRow(); }

// Shows the pinned row only while the player's own row in the list is out of sight. Until a list
// row has been made it leaves the pinned row as it is.
void TeamCollectPanel::CheckPinnedRow()
{
    if (m_mapRankItemDict.empty() || !myTeamCollectRank) {
        return;
    }
    engine::GameObject& pinned = myTeamCollectRank->GetGameObject();
    // Hidden is the starting point for the returns below; the pinned row comes back only where it
    // is switched on explicitly.
    pinned.SetActive(false);
    if (!m_PinnedFilled) {
        // The player is not in the standings: there is nothing to pin.
        return;
    }
    const TeamCollectManager& manager = TeamCollectManager::Instance();
    TeamCollectRankItem* found = nullptr;
    // The search does not stop at the match, because the same pass drops entries whose row has
    // been destroyed. Inactive rows are passed over, since a row put back by the list still
    // carries the ItemData of its last use.
    for (auto it = m_mapRankItemDict.begin(); it != m_mapRankItemDict.end();) {
        TeamCollectRankItem* item = it->second.Get();
        if (item == nullptr) {
            it = m_mapRankItemDict.erase(it);
            continue;
        }
        if (found == nullptr && item->GetGameObject().ActiveInHierarchy() && item->ItemData &&
            manager.CheckIsMySelf(*item->ItemData)) {
            found = item;
        }
        ++it;
    }
    // No active row holds the player, so the list has none on display and the pinned one stands
    // in.
    if (found == nullptr) {
        pinned.SetActive(true);
        return;
    }
    engine::ScrollRect* scroll = loopListView ? loopListView->GetScrollRect() : nullptr;
    engine::RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
    auto* rect = engine::RectTransform::Of(found->GetGameObject());
    if (viewport == nullptr || rect == nullptr) {
        return;
    }
    const engine::Rect view = viewport->GetRect();
    const float viewTop = view.y + view.height;
    const auto corners = rect->GetWorldCorners();
    // Both edges are measured from the viewport's top, negative going down. With a viewport 600
    // high, a row from -650 to -750 lies wholly below and is pinned; one from 40 to -60 is still
    // partly visible and is not.
    const float top = viewport->InverseTransformPoint(corners[1]).y - viewTop;
    const float bottom = viewport->InverseTransformPoint(corners[0]).y - viewTop;
    pinned.SetActive(top < -view.height || bottom > 0.0f);
}

void TeamCollectPanel::OnItemDestroy()
{
    ActivityViewManager::CloseView<TeamCollectPanel>();
    // The existence check comes first so that Instance() is not called when there is no
    // FightPopManager, for example while things are being torn down.
    if (FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

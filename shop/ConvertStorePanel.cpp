/*
 * Shows the store's state and turns taps into calls on ConvertStoreManager. OnItemAwake finds the
 * child objects, and OnItemStart then fills them from the stored configuration and hooks up the
 * buttons, so binding has to come first. Cells report taps to the panel, which exchanges, shows a
 * reward popup and redraws from the saved data. _myCollectionsCount is the number on display and
 * can lag behind the saved balance while the pack's icons fly; _bPlaying blocks exchanges,
 * purchases and the chest during that time. When the panel is destroyed, EnterLast settles an
 * ended edition.
 */
#include "shop/ConvertStorePanel.h"

#include "events/ActivityViewManager.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"
#include "rewards/StarAni.h"
#include "rewards/UIParticalHelper.h"

#include <memory>
#include <string>
#include <utility>

namespace {

ConvertStoreManager& Manager() { return ConvertStoreManager::Instance(); }

} // namespace

// ----- a cell -----

void ConvertStoreCell::Awake()
{
    // A child that is not found leaves its reference empty, and InitCell tests each one before
    // using it.
    engine::GameObject& root = GetGameObject();
    Btn = root.GetComponent<engine::Button>();
    Done = root.Find("Done");
    Ready = root.Find("Ready");
    Bind<engine::TextGraphic>(amountText, root, "Ready/amountText", kAtPath);
    Bind<AwardItem>(awardItem, root, "AwardItem", kAtPath);
    if (Btn) {
        // The handler tests its Ref, so a click arriving after the cell is gone does nothing.
        // ClickEvent is looked up at click time, which lets the panel assign it after this
        // subscription.
        engine::Ref<ConvertStoreCell> self(this);
        Btn->OnClick().Subscribe([self] {
            if (self && self->ClickEvent) {
                self->ClickEvent(*self);
            }
        });
    }
}

void ConvertStoreCell::InitCell(const ConvertStoreCellData& config)
{
    // Runs at the first fill and again after an exchange, so Done and Ready are each set both
    // ways. Storing Config also makes the cell respond: CellClickEvent ignores a cell that has
    // none.
    Config = config;
    const bool done = Manager().CheckCellConverted(config.id);
    if (Done) {
        Done->SetActive(done);
    }
    if (Ready) {
        Ready->SetActive(!done);
    }
    if (amountText) {
        amountText->SetText(std::to_string(config.amount));
    }
    if (awardItem) {
        // A cell carries one reward pair.
        const auto pairs = OfferEventRewards::ParsePairs(config.reward, "ConvertStore");
        awardItem->GetGameObject().SetActive(!pairs.empty());
        if (!pairs.empty()) {
            awardItem->Init(pairs.front().first, pairs.front().second, false);
        }
    }
}

// ----- the panel -----

void ConvertStorePanel::ShowView(bool /*checkNext*/)
{
    ConvertStoreManager& manager = Manager();
    if (ConvertStorePanel* panel = ActivityViewManager::GetABView<ConvertStorePanel>(manager.PackageName, kPath)) {
        panel->ShowEx();
    }
}

void ConvertStorePanel::ShowEx()
{
    ShowStartAnim(false);
    DoShow(nullptr, true);
}

void ConvertStorePanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    // Closing destroys the dialog instead of deactivating it, so the next opening builds its state
    // anew from the saved record. Interaction is switched off first, and the callback runs once
    // destruction has been requested.
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
}

void ConvertStorePanel::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    helpTipsGo = root.Find("Frame/HelpTips");
    Bind<CountDown>(countDown, root, "Frame/CountDown", kAtPath);
    Bind<engine::Transform>(buyStartTrans, root, "Frame/BuyContent/BuyButton", kAtPath);
    Bind<engine::Transform>(buyTargetTrans, root, "Frame/Collect/Icon", kAtPath);
    Bind<engine::TextGraphic>(buyAwardCount, root, "Frame/BuyContent/buyAwardCount", kAtPath);
    Bind<engine::Image>(progressImage, root, "Frame/Progress/Fill", kAtPath);
    Bind<engine::TextGraphic>(progressText, root, "Frame/Progress/progressText", kAtPath);
    box = root.Find("Frame/Progress/box");
    boxOpen = root.Find("Frame/Progress/boxOpen");
    Bind<engine::Button>(buyButton, root, "Frame/BuyContent/BuyButton", kAtPath);
    Bind<engine::TextGraphic>(priceText, root, "Frame/BuyContent/BuyButton/priceText", kAtPath);
    Bind<engine::TextGraphic>(collectCount, root, "Frame/Collect/collectCount", kAtPath);
    Bind<engine::TextGraphic>(cellTips, root, "Frame/cellTips", kAtPath);
    Bind<engine::TextGraphic>(propNum, root, "Frame/propNum", kAtPath);
}

void ConvertStorePanel::OnItemStart()
{
    InitView();
    RegisterCloseButton(GetGameObject());
    if (countDown) {
        countDown->UpdateSecond(Manager().StoreConfig().endTime);
    }
    if (engine::GameObject* help = GetGameObject().Find("Frame/Help")) {
        engine::Ref<ConvertStorePanel> self(this);
        UIEventListener::Get(*help).onClick = [self](engine::GameObject&) {
            if (!self || !self->helpTipsGo) {
                return;
            }
            engine::GameObject& tip = *self->helpTipsGo;
            tip.SetActive(true);
            UIEventListener& taps = UIEventListener::Get(tip);
            // The tip answers taps only once it has popped in.
            taps.onClick = nullptr;
            // The tip may be gone when the animation ends, hence the Ref. A tap on the open tip
            // hides it, and the next tap on Help replays the whole sequence.
            engine::Ref<engine::GameObject> shown(tip);
            self->PlayTipAnimation(tip.GetTransform(), [shown] {
                if (shown) {
                    UIEventListener::Get(*shown).onClick = [](engine::GameObject& go) { go.SetActive(false); };
                }
            });
        };
    }
    if (buyButton) {
        engine::Ref<ConvertStorePanel> self(this);
        buyButton->OnClick().Subscribe([self] {
            // A purchase during the flight could start a second flight over the first, and
            // whichever finished earlier would clear _bPlaying while icons were still in the air.
            if (self && !self->_bPlaying) {
                self->OnBuyClick();
            }
        });
    }
}

void ConvertStorePanel::OneSecondExecute()
{
    // Tokens are credited only to an open edition, so its pack is sold only while open.
    if (buyButton) {
        // Between two ticks the edition can close while the button still looks normal, so
        // OnBuyClick tests the window itself as well.
        if (Manager().StoreConfig().IsOpen(0)) {
            UITools::ResetUI(buyButton->GetGameObject());
        } else {
            UITools::SetUIGray(buyButton->GetGameObject());
        }
    }
}

void ConvertStorePanel::InitView()
{
    const ConvertStoreConfig& config = Manager().StoreConfig();
    engine::Ref<ConvertStorePanel> self(this);
    // Child names count from 1 and the vector from 0, so ConvertStoreCell1 shows storeCells[0].
    // With six cells configured, children 7 to 9 are hidden and keep an empty Config.
    for (std::size_t i = 1; i <= 9; ++i) {
        engine::GameObject* child = GetGameObject().Find("Frame/ConvertContent/ConvertStoreCell" + std::to_string(i));
        if (child == nullptr) {
            continue;
        }
        ConvertStoreCell* cell = child->GetComponent<ConvertStoreCell>();
        if (cell == nullptr) {
            cell = &child->AddComponent<ConvertStoreCell>();
        }
        // An edition of fewer cells leaves the rest empty and hidden.
        child->SetActive(i <= config.storeCells.size());
        if (i <= config.storeCells.size()) {
            cell->InitCell(config.storeCells[i - 1]);
        }
        cell->ClickEvent = [self](ConvertStoreCell& tapped) {
            if (self) {
                self->CellClickEvent(tapped);
            }
        };
        _cellList.emplace_back(cell);
    }
    const auto pairs = OfferEventRewards::ParsePairs(config.purchaseConfig.rewards, "ConvertStore");
    // The slots follow the same numbering as the cells: three reward pairs fill AwardItem1 to
    // AwardItem3 and hide the other slots.
    for (std::size_t i = 1; i <= 6; ++i) {
        engine::GameObject* slot = GetGameObject().Find("Frame/BuyContent/Content/AwardItem" + std::to_string(i));
        if (slot == nullptr) {
            continue;
        }
        AwardItem* item = slot->GetComponent<AwardItem>();
        if (item == nullptr) {
            item = &slot->AddComponent<AwardItem>();
        }
        slot->SetActive(i <= pairs.size());
        if (i <= pairs.size()) {
            item->Init(pairs[i - 1].first, pairs[i - 1].second, false);
        }
        _awardItems.emplace_back(item);
    }
    if (buyAwardCount) {
        buyAwardCount->SetText("x" + std::to_string(config.purchaseConfig.propCount));
    }
    _myCollectionsCount = Manager().StoreData().MyCollectionsCount;
    if (collectCount) {
        collectCount->SetText(std::to_string(_myCollectionsCount));
    }
    ShowProgress();
    if (box) {
        UIEventListener::Get(*box).onClick = [self](engine::GameObject& chest) {
            if (!self) {
                return;
            }
            const auto* rect = dynamic_cast<const engine::RectTransform*>(&chest.GetTransform());
            const float height = rect != nullptr ? rect->SizeDelta().y : 0.0f;
            // Half the chest's scaled height, negated: a height of 120 at scale 1 gives -60. A
            // transform that is not a RectTransform counts as height 0.
            const float offsetY = -(height * chest.GetTransform().LocalScale().y * 0.5f);
            engine::GameObject& parent = self->GetGameObject();
            const std::string& rewards = Manager().StoreConfig().finalAwards;
            // The first tap creates the preview and keeps its pointer; later taps show that same
            // preview again, with the rewards read afresh from the configuration.
            if (self->_awardTip == nullptr) {
                self->_awardTip = self->CreatePreviewRewards(parent, chest, rewards, offsetY, -72.0f);
            } else {
                self->ShowPreviewRewards(self->_awardTip, parent, chest, rewards, offsetY, -72.0f);
            }
        };
    }
    if (priceText) {
        priceText->SetText("US$ " + config.purchaseConfig.price);
    }
    // The last cell may have been exchanged in an earlier visit that ended before the chest was
    // claimed. Checking on opening offers the chest again, since FinalAwardDone is still false.
    CheckFinalAward();
    if (cellTips) {
        cellTips->SetText(I18n::GetValueOr(kNotEnough, kNotEnough));
    }
}

void ConvertStorePanel::ShowProgress()
{
    const ConvertStoreData& data = Manager().StoreData();
    const std::size_t cells = Manager().StoreConfig().storeCells.size();
    if (progressText) {
        progressText->SetText(std::to_string(data.DoneCells.size()) + "/" + std::to_string(cells));
    }
    if (progressImage) {
        // With no cells the division would be zero by zero, so the bar is set empty. Three cells
        // out of nine fill it to about 0.33.
        progressImage->SetFillAmount(
            cells == 0 ? 0.0f : static_cast<float>(data.DoneCells.size()) / static_cast<float>(cells));
    }
    // The two chest images swap on the claim, not on the full bar, so a full bar beside a closed
    // chest means the award is still waiting.
    if (box) {
        box->SetActive(!data.FinalAwardDone);
    }
    if (boxOpen) {
        boxOpen->SetActive(data.FinalAwardDone);
    }
}

void ConvertStorePanel::RefreshView()
{
    const ConvertStoreConfig& config = Manager().StoreConfig();
    for (std::size_t i = 0; i < _cellList.size(); ++i) {
        if (ConvertStoreCell* cell = _cellList[i].Get(); cell != nullptr && i < config.storeCells.size()) {
            cell->InitCell(config.storeCells[i]);
        }
    }
    // The saved balance overrides whatever CellClickEvent or AddItemNum has made of the displayed
    // number, which brings the two back together.
    _myCollectionsCount = Manager().StoreData().MyCollectionsCount;
    if (collectCount) {
        collectCount->SetText(std::to_string(_myCollectionsCount));
    }
    ShowProgress();
}

void ConvertStorePanel::CellClickEvent(ConvertStoreCell& cell)
{
    if (_bPlaying || !cell.Config) {
        return;
    }
    const ConvertStoreCellData config = *cell.Config;
    engine::Log::Info("[ConvertStore] cell " + std::to_string(config.id) + " costs " + std::to_string(config.amount));
    // ExchangeCell makes the same test but would answer only with an empty map. Testing here first
    // lets the panel show the tip instead of a popup without rewards.
    if (!Manager().CheckCanConvert(config)) {
        ShowTips(cell.GetGameObject().GetTransform().Position());
        return;
    }
    // Lowers only the panel's own number; the text on screen follows when the popup's first
    // callback runs RefreshView.
    _myCollectionsCount -= config.amount;
    const ItemCountMap rewards = Manager().ExchangeCell(config);
    engine::Ref<ConvertStorePanel> self(this);
    // The exchange is already saved when the popup appears, so its callbacks only update the
    // screen. The first redraws the cells and the balance; the second asks for the final chest,
    // which opens only if no cell is left to exchange.
    CommomRewardPopTip::ShowRewardPopUIPanel(
        rewards, I18n::GetValueOr(kCellTitle, kCellTitle),
        [self] {
            if (self) {
                self->RefreshView();
            }
        },
        [self] {
            if (self) {
                self->CheckFinalAward();
            }
        },
        nullptr, true);
}

void ConvertStorePanel::ShowTips(const engine::Vector3& position)
{
    if (!cellTips) {
        return;
    }
    engine::Transform& tip = cellTips->GetGameObject().GetTransform();
    // A second tap can come while the tip is still rising from another cell. The old move has to
    // stop, or it would keep pulling the tip towards its own end point and hide it on completion.
    engine::Tweens::Kill(tip);
    cellTips->GetGameObject().SetActive(true);
    tip.SetPosition(position);
    engine::Ref<engine::GameObject> shown(cellTips->GetGameObject());
    engine::Tweens::Move(tip, position + engine::Vector3(0.0f, 0.5f, 0.0f), 0.5f).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

void ConvertStorePanel::CheckFinalAward()
{
    if (_bPlaying || !Manager().CheckCanFetchFinalAward()) {
        return;
    }
    const ItemCountMap rewards = Manager().GetFinalAwards();
    OpenBoxParam param;
    // The rewards above are read for display, while the grant waits for the claim. This callback
    // goes through the manager and captures no panel, so it does not depend on the dialog staying
    // open; the close callback does need the panel and tests its Ref.
    param.ClaimCallback = [] { Manager().GrantFinalAward(); };
    engine::Ref<ConvertStorePanel> self(this);
    param.CloseCallback = [self] {
        if (self) {
            self->RefreshView();
        }
    };
    if (box) {
        param.StartPos = box->GetTransform().Position();
    }
    param.JumpStartScale = 0.45f;
    param.JumpPower = 3.0f;
    OpenBoxView::ShowView(BoxType::ConvertStore, rewards, param);
}

void ConvertStorePanel::OnBuyClick()
{
    if (!Manager().StoreConfig().IsOpen(0)) {
        return;
    }
    // Both callbacks share this map: grantAndMark fills it and present reads it, so present has to
    // run second or the popup would have nothing to show. The grant captures only the map, never
    // the panel, and so works after the dialog has closed.
    auto rewards = std::make_shared<ItemCountMap>();
    PurchaseManager::Order order;
    order.pack = Manager().PackModel();
    order.grantAndMark = [rewards] { *rewards = Manager().GrantPurchase(); };
    engine::Ref<ConvertStorePanel> self(this);
    order.present = [self, rewards] {
        if (self) {
            self->OnPackBought(*rewards);
        }
    };
    order.screenExists = [self] { return static_cast<bool>(self); };
    PurchaseManager::Instance().Buy(std::move(order));
}

void ConvertStorePanel::OnPackBought(const ItemCountMap& rewards)
{
    engine::Ref<ConvertStorePanel> self(this);
    CommomRewardPopTip::ShowRewardPopUIPanel(
        rewards, I18n::GetValueOr(kPackTitle, kPackTitle),
        [self] {
            if (!self) {
                return;
            }
            // GrantPurchase has already put the tokens into the saved balance, and the flight only
            // raises the displayed number. Calling RefreshView before it would show the full
            // balance at once, and the arriving icons would then count the tokens a second time.
            const engine::Vector3 start =
                self->buyStartTrans ? self->buyStartTrans->Position() : engine::Vector3(0.0f, 0.0f, 0.0f);
            self->PlayItemAni(ConvertStoreManager::kTokenItem, Manager().StoreConfig().purchaseConfig.propCount, start,
                              self->buyTargetTrans.Get(), nullptr, [self](std::int32_t step) {
                                  if (self) {
                                      self->AddItemNum(step);
                                  }
                              });
        },
        {}, nullptr, true);
}

void ConvertStorePanel::PlayItemAni(std::int32_t itemId, std::int32_t itemNum, const engine::Vector3& startPos,
                                    engine::Transform* targetTrans, std::function<void()> finishCb,
                                    std::function<void(std::int32_t)> addCb)
{
    // With nothing to fly, the finish callback runs at once and _bPlaying is left alone.
    if (itemNum == 0) {
        if (finishCb) {
            finishCb();
        }
        return;
    }
    _bPlaying = true;
    // Each icon carries an equal share: 50 tokens over ten icons give a step of 5. The test for
    // zero avoids dividing by it.
    const std::int32_t step = _popCoinNum == 0 ? 0 : itemNum / _popCoinNum;
    if (propNum) {
        propNum->GetGameObject().GetTransform().SetPosition(startPos - engine::Vector3(0.0f, 0.6f, 0.0f));
    }
    PlayPropNumAni(itemNum);
    const engine::Ref<engine::Transform> target(targetTrans);
    // The end point is fixed before the first launch; without a target the icons end where they
    // start.
    const engine::Vector3 targetPos = targetTrans != nullptr ? targetTrans->Position() : startPos;
    // arrive is copied into each delayed launch, so the counter sits behind a shared pointer. A
    // plain captured number would be counted separately in each copy and would not reach needed.
    auto arrived = std::make_shared<std::int32_t>(0);
    const std::int32_t needed = _popCoinNum;
    engine::Ref<ConvertStorePanel> self(this);
    auto arrive = [self, target, arrived, needed, step, addCb, finishCb] {
        if (!self) {
            return;
        }
        if (engine::Transform* t = target.Get()) {
            UIParticalHelper::ShowParticleEffect("Ef_Gold", t->Position(), "", nullptr, true);
            // Launches are 0.07 s apart and a punch lasts just as long, so punches can overlap.
            // Killing the previous one keeps two tweens from working on the same scale, and the
            // reset to 1 on completion removes what an interrupted punch left behind.
            engine::Tweens::Kill(*t);
            engine::Tweens::PunchScale(*t, engine::Vector3(0.15f, 0.15f, 0.15f), 0.07f, 1, 0.1f).OnComplete([target] {
                if (engine::Transform* back = target.Get()) {
                    back->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
                }
            });
        }
        if (addCb) {
            addCb(step);
        }
        // Taps are accepted again after the last arrival, not after the last launch.
        if (++*arrived == needed) {
            self->_bPlaying = false;
            if (finishCb) {
                finishCb();
            }
        }
    };
    for (std::int32_t i = 0; i < needed; ++i) {
        // The launches are staggered: with ten icons the first leaves at 0 s and the last at 0.63
        // s. The panel can be destroyed while a launch is waiting, so each one tests the Ref
        // first.
        Delay(
            [self, itemId, startPos, targetPos, arrive] {
                if (!self) {
                    return;
                }
                StarAni* icon = StarAni::FromPool();
                if (icon == nullptr) {
                    // An icon that the pool cannot supply counts as arrived. Its share still
                    // reaches the display and the counter still gets to needed; merely returning
                    // would leave _bPlaying set.
                    arrive();
                    return;
                }
                icon->GetGameObject().GetTransform().SetParent(&self->GetGameObject().GetTransform(), true);
                icon->GetGameObject().GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
                icon->ShowItemAni2(itemId, startPos, targetPos, arrive);
            },
            static_cast<float>(i) * 0.07f);
    }
}

void ConvertStorePanel::PlayPropNumAni(std::int32_t num)
{
    if (!propNum) {
        return;
    }
    // Half the time over which the icons are launched: 9 * 0.07 * 0.5 = 0.315 s. The label fades
    // in over about 0.47 s, rises for 0.63 s, until the last icon leaves, and then fades out in
    // 0.315 s.
    const float t = static_cast<float>(_popCoinNum - 1) * 0.07f * 0.5f;
    engine::TextGraphic& text = *propNum;
    engine::Transform& moving = text.GetGameObject().GetTransform();
    text.SetText("+" + std::to_string(num));
    engine::Color colour = text.GetColor();
    colour.a = 0.0f;
    text.SetColor(colour);
    text.GetGameObject().SetActive(true);
    engine::Tweens::Kill(moving);
    // The move runs on the transform and the fades on the text, so both have to be killed. A
    // fade-out left from an earlier flight would otherwise hide the new label.
    engine::Tweens::Kill(text);
    // PlayItemAni has just placed the label, so this is its resting height. It is put back after
    // the fade-out, or the label would stay 100 units higher.
    const float y = moving.LocalPosition().y;
    engine::Tweens::Fade(text, 1.0f, 1.5f * t).SetEase(engine::Ease::InOutCirc);
    engine::Ref<engine::TextGraphic> shown(text);
    engine::Tweens::LocalMoveY(moving, y + 100.0f, 2.0f * t).OnComplete([shown, t, y] {
        if (engine::TextGraphic* label = shown.Get()) {
            engine::Tweens::Fade(*label, 0.0f, t).SetEase(engine::Ease::InOutCirc).OnComplete([shown, y] {
                if (engine::TextGraphic* done = shown.Get()) {
                    done->GetGameObject().SetActive(false);
                    engine::Transform& back = done->GetGameObject().GetTransform();
                    engine::Vector3 local = back.LocalPosition();
                    local.y = y;
                    back.SetLocalPosition(local);
                }
            });
        }
    });
}

void ConvertStorePanel::AddItemNum(std::int32_t num)
{
    // num is one icon's share: starting from 20, ten steps of 5 bring the display to 70.
    _myCollectionsCount += num;
    if (collectCount) {
        collectCount->SetText(std::to_string(_myCollectionsCount));
    }
}

void ConvertStorePanel::OnItemDestroy()
{
    OnDialogClose();
    ActivityViewManager::CloseView<ConvertStorePanel>();
    // Leftover tokens are dropped when the panel goes, not at the moment the edition ends, so a
    // player who still has the store open can go on exchanging until it closes. In an open edition
    // the call changes nothing.
    Manager().EnterLast();
}

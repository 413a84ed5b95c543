/*
 * Shows the offer as up to three pack panels, a buy-all button and a countdown, and provides the
 * home button that opens it. OnItemAwake finds the nodes, and OnItemStart fills them once from the
 * manager's configuration. Each buy button carries only an option number; a tap passes it through
 * OnBuy to the manager, which grants the rewards before it calls back, so the view's part is to
 * close and show the list.
 */
#include "shop/PickOneView.h"

#include "events/ActivityViewManager.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/RewardTools.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/DateTools.h"
#include "services/ItemConfig.h"
#include "shop/PickOneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextGraphic.h"

#include <string>
#include <utility>

namespace {

// The position in this list is the pack's index and the option number given to Buy, and FillPanel
// also picks sizes by it.
constexpr const char* kPanels[] = {"Frame/Pack0", "Frame/Pack1", "Frame/Pack2"};

} // namespace

// ----- the cell -----

void PickOneItem::Init(std::int32_t itemId, std::int32_t itemNum, float fontSize)
{
    AwardItem::Init(itemId, itemNum, false);
    if (engine::TextGraphic* num = m_TxtNum.Get()) {
        engine::Vector3 at = num->GetTransform().LocalPosition();
        at.x = itemId == ItemConfig::Item_CoinID ? 0.0f : 40.0f;
        num->GetTransform().SetLocalPosition(at);
        num->SetFontSize(fontSize);
    }
}

// ----- the view -----

void PickOneView::ShowView()
{
    if (PickOneView* view = ActivityViewManager::GetView<PickOneView>(kPath)) {
        view->ShowEx();
    }
}

bool PickOneView::ShowSeq(std::function<void()> closeCallback)
{
    PickOneView* view = ActivityViewManager::GetView<PickOneView>(kPath);
    if (view == nullptr) {
        // The callback is dropped here without running, so the caller has to go on by itself when
        // it gets false.
        return false;
    }
    view->ShowEx();
    view->SetCloseCallback(std::move(closeCallback));
    return true;
}

void PickOneView::OnItemAwake()
{
    isMaskClose = true;
    engine::GameObject& root = GetGameObject();
    m_ItemPrefab = root.Find("Frame/Templates/PickOneItem");
    m_PackNodes.clear();
    for (const char* path : kPanels) {
        engine::GameObject* panel = root.Find(path);
        // A missing panel is stored as null rather than left out, so the later panels keep their
        // indexes.
        m_PackNodes.emplace_back(panel != nullptr ? &panel->GetTransform() : nullptr);
    }
    if (engine::GameObject* all = root.Find("Frame/BtnBuyAll")) {
        m_BtnBuyAll = all->GetComponent<engine::Button>();
    }
    if (engine::GameObject* clock = root.Find("Frame/CountDown")) {
        countDown = clock->GetComponent<CountDown>();
    }
    RegisterCloseButton(root);
}

void PickOneView::OnItemStart()
{
    // A second run would clone the reward cells again and subscribe the buy buttons twice, so one
    // tap would ask for two purchases.
    if (m_Built) {
        return;
    }
    m_Built = true;
    const PickOneConfig& config = PickOneManager::Instance().PickOneConfig();
    if (CountDown* clock = countDown.Get()) {
        clock->UpdateSecond(config.endTime);
    }
    BindButton(m_BtnBuyAll.Get(), &config.allPack, PickOneManager::kAllPacks);
    for (std::size_t i = 0; i < m_PackNodes.size(); ++i) {
        // Panels beyond the configured packs get null: with two packs, the third panel has no
        // cells and a disabled button showing "-".
        FillPanel(static_cast<int>(i), i < config.packs.size() ? &config.packs[i] : nullptr);
    }
}

void PickOneView::OnItemDestroy() { ActivityViewManager::CloseView<PickOneView>(); }

void PickOneView::FillPanel(int index, const PickOnePack* pack)
{
    engine::Transform* panel = m_PackNodes[static_cast<std::size_t>(index)].Get();
    if (panel == nullptr) {
        return;
    }
    if (pack != nullptr && m_ItemPrefab) {
        std::vector<PropData> rewards;
        try {
            // A text that does not read leaves the list empty and the panel without cells. The
            // button is still bound, but Buy refuses the option, because the same awards fail in
            // Rewards too.
            rewards = RewardTools::ParseRewards(pack->awards).value_or(std::vector<PropData>{});
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("[PickOne] the pack's awards do not read: ") + error.what());
        }
        // Panel 0 gets scale 0.9 and font size 36, panel 1 gets 1.0 and 36, and panel 2 gets 1.0
        // and 40.
        const float scale = index == 0 ? 0.9f : 1.0f;
        const float fontSize = index <= 1 ? 36.0f : 40.0f;
        for (const PropData& reward : rewards) {
            engine::GameObject* cell = engine::Templates::Clone(*m_ItemPrefab, &panel->GetGameObject());
            if (cell == nullptr) {
                continue;
            }
            cell->SetActive(true);
            cell->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
            if (auto* item = cell->GetComponent<PickOneItem>()) {
                item->Init(static_cast<std::int32_t>(reward.propsId), static_cast<std::int32_t>(reward.count),
                           fontSize);
            }
        }
    }
    engine::GameObject* buy = panel->GetGameObject().Find("Button/BtnBuy");
    BindButton(buy != nullptr ? buy->GetComponent<engine::Button>() : nullptr, pack, index);
}

void PickOneView::BindButton(engine::Button* button, const PickOnePack* pack, int option)
{
    if (button == nullptr) {
        return;
    }
    engine::GameObject* child = button->GetGameObject().FindChild("text");
    engine::TextGraphic* label = child != nullptr ? child->GetComponent<engine::TextGraphic>() : nullptr;
    if (pack == nullptr) {
        button->SetInteractable(false);
        if (label != nullptr) {
            label->SetText("-");
        }
        return;
    }
    if (label != nullptr) {
        label->SetText(pack->price.empty() ? std::string(kNoPrice) : pack->price);
    }
    engine::Ref<PickOneView> self(this);
    button->OnClick().Subscribe([self, option] {
        if (self) {
            self->OnBuy(option);
        }
    });
}

void PickOneView::OnBuy(int option)
{
    if (!Interactable()) {
        return;
    }
    engine::Ref<PickOneView> self(this);
    PickOneManager::Instance().Buy(
        option,
        [self](const ItemCountMap& rewards) {
            // The view may be gone by the completion; the rewards are granted all the same, only
            // the list is not shown.
            if (!self) {
                return;
            }
            // Already granted: the view closes first, then the list shows what came.
            self->Close([rewards = ItemCountMap(rewards)] {
                // Uses the closure's own copy of the rewards, as the callback's reference may have
                // ended by the time the view has closed.
                CommomRewardPopTip::ShowRewardPopUIPanel(rewards, PickOneManager::kTitle, {}, {}, nullptr, true);
            });
        },
        [self] { return static_cast<bool>(self); });
}

// ----- the home button -----

void PickOneButton::OnItemStart()
{
    if (engine::GameObject* time = GetGameObject().Find("background/time bg/time text")) {
        TimeText = time->GetComponent<engine::Label>();
    }
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        // ShowView is static, so the handler needs no Ref to this button.
        button->OnClick().Subscribe([] { PickOneView::ShowView(); });
    }
}

void PickOneButton::OneSecondExecute()
{
    if (engine::Label* label = TimeText.Get()) {
        // The same one-second offset as in OfferEventButton::ShowTime.
        label->SetText(DateTools::ButtonSecondFormat(PickOneManager::Instance().PickOneConfig().endTime -
                                                     DateTools::GetTimestampOrServerTime_10() - 1));
    }
}

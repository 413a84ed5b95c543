/*
 * Drives one cell of a three-place treasure list, where only the cell at index 0 can be taken. A
 * click grants the line at once or goes through the store first; Grant credits the items and hands
 * the reward list a callback that broadcasts EndlessGet. Each enabled cell listens for that
 * message and moves one place on, with the taken cell going round to the back. m_CurIndex,
 * m_IsAniFinish and m_Taking hold this state together, and MoveEnd releases the last two. Other
 * methods lay out the cell's rewards, price and details list.
 */
#include "shop/EndlessCellItem.h"

#include "shop/PurchaseManager.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/text/Parse.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/timing/TimerManager.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonAwardItemCell.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Finds a named child and gives it a Button if it has none, so a plain picture can serve as one.
// The result is null only when the child itself is absent, hence the checks by the callers.
engine::Button* ButtonOf(engine::GameObject& root, std::string_view name)
{
    engine::GameObject* child = Lookup<engine::GameObject>(root, name);
    if (child == nullptr) {
        return nullptr;
    }
    engine::Button* button = child->GetComponent<engine::Button>();
    return button != nullptr ? button : &child->AddComponent<engine::Button>();
}

bool IsCoin(std::int32_t id) { return id == ItemConfig::Item_CoinID; }
bool IsLives(std::int32_t id) { return id == ItemConfig::Item_EnergyVIP || id == ItemConfig::Item_Energy; }

void SetLabel(engine::GameObject* group, const std::string& text)
{
    if (group == nullptr) {
        return;
    }
    if (auto* label = Lookup<engine::TextGraphic>(*group, "numLabel")) {
        label->SetText(text);
    }
}

/// Shows the variant of n items under the group's "itemTypeNode" with their icons; the amount of the
/// last item placed.
std::int32_t ShowVariant(engine::GameObject& group, const std::vector<ItemProp>& items)
{
    engine::GameObject* types = Lookup<engine::GameObject>(group, "itemTypeNode");
    if (types == nullptr) {
        return items.empty() ? 0 : items.back().itemNum;
    }
    std::int32_t last = 0;
    for (std::size_t k = 0; k < types->ChildCount(); ++k) {
        engine::GameObject& variant = *types->GetChild(k);
        // The variant's place decides how many items it stands for: two items select child 1. A
        // count without a matching child leaves every variant hidden and the result at 0.
        const bool shown = k + 1 == items.size();
        variant.SetActive(shown);
        if (!shown) {
            continue;
        }
        std::size_t placed = 0;
        // Only children with an Image take an item, so decorations among them are passed over
        // without using one up.
        for (std::size_t c = 0; c < variant.ChildCount() && placed < items.size(); ++c) {
            if (auto* image = variant.GetChild(c)->GetComponent<engine::Image>()) {
                image->SetSprite(
                    SpritesTool::GetSpriteByName("Items_" + std::to_string(items[placed].itemID), "ImgAtlas"));
                last = items[placed].itemNum;
                ++placed;
            }
        }
    }
    return last;
}

} // namespace

void EndlessCellItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    m_TargetIcon = root.GetComponent<engine::Image>();
    Bind<engine::Image>(m_OriginIcon, root, "changeImg");
    m_GetBtn = ButtonOf(root, "getBtn");
    Bind<engine::TextGraphic>(m_priceText, root, "priceText");
    if (engine::GameObject* select = Lookup<engine::GameObject>(root, "selectImg")) {
        m_SelectTrans = &select->GetTransform();
    }
    Bind<engine::Image>(m_LockImg, root, "lockImg");
    if (engine::GameObject* content = Lookup<engine::GameObject>(root, "itemContent")) {
        m_ItemConten = &content->GetTransform();
        itemContentHLG = content->GetComponent<engine::HorizontalLayoutGroup>();
        Bind<engine::GameObject>(coinGroup, *content, "coinGroup");
        Bind<engine::GameObject>(itemGroup, *content, "itemGroup");
        Bind<engine::GameObject>(endlessGroup, *content, "endlessGroup");
        Bind<engine::GameObject>(energyGroup, *content, "energyGroup");
    }
    m_DetailsBtn = ButtonOf(root, "detailsBtn");
    Bind<engine::GameObject>(m_ItemListMask, root, "itemListMask");
    Bind<engine::GameObject>(m_CornerImg, root, "cornerImg");
    Bind<engine::GameObject>(m_BoxImg, root, "boxImg");
    Bind<engine::SkeletonGraphic>(m_SkeletonGraphic, root, "boxSpine");
    if (m_SkeletonGraphic) {
        // A time scale of 0 holds the box animation on its current frame.
        m_SkeletonGraphic->SetTimeScale(0.0f);
    }
    engine::Ref<EndlessCellItem> self(this);
    if (m_GetBtn) {
        m_GetBtn->OnClick().Subscribe([self] {
            if (self) {
                self->OnGetBtnClick();
            }
        });
    }
    if (m_DetailsBtn) {
        m_DetailsBtn->OnClick().Subscribe([self] {
            if (self) {
                self->OnDetailsBtnClick();
            }
        });
    }
}

// Pairs with OnDisable through m_Listening, so repeated calls leave one listener, and
// RemoveListener receives the very delegate that was added.
void EndlessCellItem::OnEnable()
{
    if (!m_Listening) {
        m_GetListener = engine::Delegate<void()>::Of(this, &EndlessCellItem::EndlessGet);
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::EndlessGet), m_GetListener);
        m_Listening = true;
    }
}

void EndlessCellItem::OnDisable()
{
    engine::Tweens::Kill(GetGameObject().GetTransform());
    if (m_Listening) {
        AppMessenger::Instance().RemoveListener<>(static_cast<int>(MessageDefines::EndlessGet), m_GetListener);
        m_Listening = false;
    }
}

// Only the first call counts. EndlessGet moves the index afterwards, and a repeated set-up would
// otherwise put the cell back at its starting place while it stands elsewhere.
void EndlessCellItem::InitCellIndex(std::int32_t index)
{
    if (m_CurIndex == -1) {
        m_CurIndex = index;
    }
}

std::string EndlessCellItem::Title()
{
    const std::string title = I18n::GetValue("EndlessUIDialogTitle");
    return title.empty() ? std::string("Endless  Treasure") : title;
}

void EndlessCellItem::OnGetBtnClick()
{
    // Three conditions must hold: the cell is in front, its last move has ended, and no take is
    // under way. m_Taking is set before either route below, so a second click can't grant or order
    // the line again.
    if (m_CurIndex != 0 || !m_IsAniFinish || m_Taking) {
        return;
    }
    m_Taking = true;
    // A line without a product id needs no store and is granted on the spot.
    if (m_RewardCellData.GoogleItemId.empty()) {
        Grant();
        return;
    }
    engine::Ref<EndlessCellItem> self(this);
    PurchaseManager::Order order;
    order.pack.GoogleItemId = m_RewardCellData.GoogleItemId;
    order.pack.Price = m_RewardCellData.price;
    order.pack.PackDes = "EndlessTreasure";
    order.grantAndMark = [self] {
        if (self) {
            self->Grant();
        }
    };
    // An order that ends without a purchase makes the cell clickable again. After a grant the flag
    // stays set until MoveEnd, which covers the time the reward list is open.
    order.onNotBought = [self] {
        if (self) {
            self->m_Taking = false;
        }
    };
    if (!PurchaseManager::Instance().Buy(std::move(order))) {
        m_Taking = false;
    }
}

// Credits the line first and shows it after, so the items don't depend on the reward list being
// opened or closed.
void EndlessCellItem::Grant()
{
    CommomRewardPopTip::RewardMap rewards;
    for (const ItemProp& item : m_RewardCellData.itemGroup) {
        // Amounts of a repeated item add up: entries of 2 and 3 with one id are granted and shown
        // as 5.
        rewards[item.itemID] += item.itemNum;
    }
    UserData::AddItemNotBroad(rewards, false);
    const std::string title = Title();
    // The delayed call owns copies of the rewards and title and no pointer to the cell, so it
    // still works if the cell is destroyed in the meantime.
    TimerManager::Instance().DelayInvoke(0.02f, [rewards, title] {
        CommomRewardPopTip::ShowRewardPopUIPanel(
            rewards, title, [] { AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::EndlessGet)); });
    });
}

void EndlessCellItem::EndlessGet()
{
    engine::GameObject& self = GetGameObject();
    // An index below zero means InitCellIndex hasn't placed the cell yet, so there is no place to
    // move from.
    if (!self.ActiveInHierarchy() || m_CurIndex < 0) {
        return;
    }
    m_IsAniFinish = false;
    engine::Transform& cell = self.GetTransform();
    const engine::Vector3 start = cell.LocalPosition();
    const std::int32_t from = m_CurIndex;
    engine::Ref<EndlessCellItem> ref(this);
    if (from == 0) {
        engine::Sequence& take = engine::Tweens::NewSequence();
        take.SetTarget(engine::Tweens::TargetOf(self));
        if (m_GetBtn) {
            take.Append(engine::Tweens::Scale(m_GetBtn->GetGameObject().GetTransform(), 0.0f, 0.5f)
                            .SetEase(engine::Ease::InBack));
        }
        if (m_SelectTrans) {
            take.Append(engine::Tweens::Scale(*m_SelectTrans, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
        }
        take.Append(engine::Tweens::Scale(cell, 0.0f, 0.5f).SetEase(engine::Ease::InBack));
        // The jump happens at scale 0, where it can't be seen. It goes anchorOffsetY below the
        // final place because the cell grows from its bottom edge next; the completion callback
        // restores the centre pivot and the final position together.
        take.Append(engine::Tweens::LocalMoveY(cell, start.y - 2.0f * addLocalOffsetY - anchorOffsetY, 0.01f));
        take.AppendCallback([ref] {
            if (!ref) {
                return;
            }
            ref->ChangeSprites();
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&ref->GetGameObject().GetTransform())) {
                rect->SetPivot(engine::Vector2(0.5f, 0.0f));
            }
        });
        take.Append(engine::Tweens::Scale(cell, 1.0f, 0.5f));
        take.OnComplete([ref, start] {
            if (!ref) {
                return;
            }
            engine::Transform& t = ref->GetGameObject().GetTransform();
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&t)) {
                rect->SetPivot(engine::Vector2(0.5f, 0.5f));
            }
            t.SetLocalPosition(engine::Vector3(start.x, start.y - 2.0f * addLocalOffsetY, start.z));
            ref->MoveEnd();
        });
    } else {
        // The colour is kept before the fade, because the overlay must be fully visible again once
        // it carries the new picture.
        const engine::Color colour = m_OriginIcon ? m_OriginIcon->GetColor() : engine::Color(1, 1, 1, 1);
        // The cell moving from 1 to 0 becomes the one that can be taken, so its lock goes before
        // the movement starts.
        if (from == 1 && m_LockImg) {
            m_LockImg->GetGameObject().SetActive(false);
        }
        engine::Sequence& rise = engine::Tweens::NewSequence();
        rise.SetTarget(engine::Tweens::TargetOf(self));
        rise.AppendInterval(1.0f);
        if (m_OriginIcon) {
            rise.Append(engine::Tweens::Fade(*m_OriginIcon, 0.0f, 0.5f));
        }
        rise.Append(engine::Tweens::LocalMoveY(cell, start.y + addLocalOffsetY, 0.5f));
        rise.OnComplete([ref, colour] {
            if (!ref) {
                return;
            }
            if (ref->m_OriginIcon) {
                ref->m_OriginIcon->SetColor(colour);
            }
            ref->MoveEnd();
        });
    }
    // Changed right away, while the tweens are still to run, so their callbacks see the new index:
    // 0 becomes 2, 1 becomes 0 and 2 becomes 1. The old value lives on in from.
    m_CurIndex = m_CurIndex == 0 ? 2 : m_CurIndex - 1;
    cell.SetSiblingIndex(static_cast<std::size_t>(m_CurIndex));
}

// Ends both kinds of move and makes the cell ready for a click. The cell now at index 2 is left
// out of the sprite change because it already had its own while scaled to nothing.
void EndlessCellItem::MoveEnd()
{
    if (m_CurIndex != 2) {
        ChangeSprites();
    }
    m_Taking = false;
    m_IsAniFinish = true;
}

// Gives the overlay the picture of the present place and the image beneath it that of the next, so
// fading the overlay shows the coming look. At index 1 these are endless_cell1 over endless_cell0;
// at index 0 the next wraps round to endless_cell2.
void EndlessCellItem::ChangeSprites()
{
    const std::int32_t own = m_CurIndex - 1 < 0 ? 2 : m_CurIndex - 1;
    if (m_TargetIcon) {
        m_TargetIcon->SetSprite(SpritesTool::GetSpriteByName("endless_cell" + std::to_string(own), SpriteAtlas));
    }
    if (m_OriginIcon) {
        m_OriginIcon->SetSprite(SpritesTool::GetSpriteByName("endless_cell" + std::to_string(m_CurIndex), SpriteAtlas));
    }
}

// Shows the line as up to four groups: coins, ordinary items, timed items and lives. An empty line
// returns early and leaves the groups as they were.
void EndlessCellItem::NewInitRewardList()
{
    const std::vector<ItemProp>& line = m_RewardCellData.itemGroup;
    if (line.empty()) {
        return;
    }
    std::int32_t coins = 0;
    std::vector<ItemProp> items;
    std::vector<ItemProp> timed;
    std::vector<ItemProp> lives;
    for (const ItemProp& item : line) {
        if (IsCoin(item.itemID)) {
            // Coin entries merge into one sum, while the other kinds keep their entries for the
            // icons.
            coins += item.itemNum;
        } else if (IsLives(item.itemID)) {
            lives.push_back(item);
        } else if (UserData::JudgeIsEndlessItemId(item.itemID)) {
            timed.push_back(item);
        } else {
            items.push_back(item);
        }
    }
    // Asks for the presence of a coin entry, not for a positive sum, so an entry of 0 still shows
    // its group.
    const bool hasCoins = std::any_of(line.begin(), line.end(), [](const ItemProp& i) { return IsCoin(i.itemID); });
    int shown = 0;
    if (coinGroup) {
        coinGroup->SetActive(hasCoins);
        if (hasCoins) {
            SetLabel(coinGroup.Get(), "x" + std::to_string(coins));
            ++shown;
        }
    }
    if (itemGroup) {
        itemGroup->SetActive(!items.empty());
        if (!items.empty()) {
            // The group has a single label, which takes the amount of the last icon placed.
            SetLabel(itemGroup.Get(), "x" + std::to_string(ShowVariant(*itemGroup, items)));
            ++shown;
        }
    }
    if (endlessGroup) {
        endlessGroup->SetActive(!timed.empty());
        if (!timed.empty()) {
            SetLabel(endlessGroup.Get(), StringTools::GetEnergyVIP(ShowVariant(*endlessGroup, timed)));
            ++shown;
        }
    }
    if (energyGroup) {
        energyGroup->SetActive(!lives.empty());
        if (!lives.empty()) {
            const ItemProp& first = lives.front();
            SetLabel(energyGroup.Get(), first.itemID == ItemConfig::Item_EnergyVIP
                                            ? StringTools::GetEnergyVIP(first.itemNum)
                                            : "x" + std::to_string(first.itemNum));
            ++shown;
        }
    }
    // Indexed by the number of groups shown: none or one needs no spacing, two use -200, three -90
    // and four -40. The min keeps the index inside the table.
    static constexpr float kSpacing[] = {0.0f, 0.0f, -200.0f, -90.0f, -40.0f};
    if (itemContentHLG) {
        itemContentHLG->SetSpacing(kSpacing[std::min(shown, 4)]);
    }
}

void EndlessCellItem::RecyleItems(engine::Transform& node)
{
    // A copy of the list: recycling moves a cell out from under node.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (std::size_t k = 0; k < node.GetGameObject().ChildCount(); ++k) {
        children.emplace_back(*node.GetGameObject().GetChild(k));
    }
    for (const engine::Ref<engine::GameObject>& child : children) {
        if (!child) {
            continue;
        }
        // Reward cells leave through their own Recycle; any other child is destroyed.
        if (auto* cell = child->GetComponent<CommonAwardItemCell>()) {
            engine::Log::Info("RecyleItem");
            cell->Recycle();
        } else {
            engine::Destroy(*child);
        }
    }
}

void EndlessCellItem::InitRewardItemList()
{
    if (m_ItemConten) {
        RecyleItems(*m_ItemConten);
    }
    const std::vector<ItemProp>& line = m_RewardCellData.itemGroup;
    // Up to three rewards lie open in the cell; from four on they go into the details list behind
    // a box picture.
    const bool boxed = line.size() > 3;
    if (m_DetailsBtn) {
        m_DetailsBtn->GetGameObject().SetActive(boxed);
    }
    if (m_BoxImg) {
        m_BoxImg->SetActive(boxed);
    }
    if (m_SkeletonGraphic) {
        m_SkeletonGraphic->GetGameObject().SetActive(false);
    }
    // Closes the details left open by the previous line, so the flag and the nodes start out in
    // agreement.
    HideItemListDeatil();
    engine::Transform* target =
        boxed ? (m_ItemListMask ? &m_ItemListMask->GetTransform() : nullptr) : m_ItemConten.Get();
    if (target == nullptr) {
        return;
    }
    if (boxed) {
        double price = 0.0;
        // A price that isn't a number, such as "free", counts as 0 whatever the parser left in the
        // variable.
        if (!engine::TryParseDouble(m_RewardCellData.price, price)) {
            price = 0.0;
        }
        // Both limits belong to the smaller box: 3.0 still gives NewBox_1, 9.99 gives NewBox_2,
        // 30.0 stays with NewBox_2 and 30.01 gives NewBox_3.
        const char* box = price > 30.0 ? "NewBox_3" : price > 3.0 ? "NewBox_2" : "NewBox_1";
        if (auto* image = m_BoxImg ? m_BoxImg->GetComponent<engine::Image>() : nullptr) {
            image->SetSprite(SpritesTool::GetSpriteByName(box, SpriteAtlas));
        }
        RecyleItems(*target);
    }
    const AwardCellShowType showType = boxed ? AwardCellShowType::DialogBox : AwardCellShowType::Normal;
    for (const ItemProp& item : line) {
        engine::GameObject* made = UserData::CreatCommonAwardItemCell();
        auto* cell = made != nullptr ? made->GetComponent<CommonAwardItemCell>() : nullptr;
        if (cell == nullptr) {
            continue;
        }
        made->SetParent(&target->GetGameObject(), false);
        cell->InitCellData(item.itemID, item.itemNum, showType, target->Position(), 0.5f, 4);
    }
}

// Sends up a popup copy of each reward, 0.05 s apart. With the box showing, the copies are made
// from the cells in the details list and spread around the box; otherwise they come from the
// line's data and start at the cell itself.
void EndlessCellItem::CreatPopItemCell()
{
    constexpr float kStep = 0.05f;
    engine::Ref<EndlessCellItem> self(this);
    if (m_BoxImg && m_BoxImg->ActiveSelf()) {
        HideItemListDeatil();
        std::vector<engine::Ref<CommonAwardItemCell>> cells;
        if (m_ItemListMask) {
            for (std::size_t k = 0; k < m_ItemListMask->ChildCount(); ++k) {
                if (auto* cell = m_ItemListMask->GetChild(k)->GetComponent<CommonAwardItemCell>()) {
                    cells.emplace_back(cell);
                }
            }
        }
        const engine::Vector3 origin =
            m_SkeletonGraphic ? m_SkeletonGraphic->GetTransform().Position() : GetTransform().Position();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // Lays the copies out three to a row, 0.8 apart, starting at the upper left. The
            // fifth, k = 4, has column 1 and row 1, so it starts exactly at the origin, 0.7 s
            // after the call.
            const engine::Vector3 at = origin + engine::Vector3(static_cast<float>(k % 3) * 0.8f - 0.8f,
                                                                0.8f - static_cast<float>(k / 3) * 0.8f, 0.0f);
            engine::Tweens::DelayedCall(0.5f + kStep * static_cast<float>(k), [source = cells[k], at] {
                if (!source) {
                    return;
                }
                // The copy only rises: the take granted the line already, so nothing is credited here.
                engine::GameObject* made = UserData::CreatCommonAwardItemCell();
                if (auto* copy = made != nullptr ? made->GetComponent<CommonAwardItemCell>() : nullptr) {
                    copy->InitCellData(source->AwardId, source->AwardNum, AwardCellShowType::Popup, at, 0.5f, 4);
                }
            }).SetTarget(engine::Tweens::TargetOf(GetGameObject()));
        }
        return;
    }
    const std::vector<ItemProp> line = m_RewardCellData.itemGroup;
    for (std::size_t k = 0; k < line.size(); ++k) {
        // Each call carries its own item, so a change of m_RewardCellData during the delay doesn't
        // alter what pops up.
        engine::Tweens::DelayedCall(kStep * static_cast<float>(k), [self, item = line[k]] {
            if (!self) {
                return;
            }
            engine::GameObject* made = UserData::CreatCommonAwardItemCell();
            auto* cell = made != nullptr ? made->GetComponent<CommonAwardItemCell>() : nullptr;
            if (cell == nullptr) {
                return;
            }
            made->SetParent(&self->GetGameObject(), false);
            cell->InitCellData(item.itemID, item.itemNum, AwardCellShowType::Popup, self->GetTransform().Position(),
                               0.5f, 4);
        }).SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    }
}

// Switches the label between a translated "free" text and a plain price. The translation component
// is added for the first and removed for the second, so a cell can change from one to the other
// between lines.
void EndlessCellItem::InitPrice()
{
    engine::TextGraphic* label = m_priceText.Get();
    if (label == nullptr) {
        return;
    }
    I18nText* text = label->GetGameObject().GetComponent<I18nText>();
    if (m_RewardCellData.price == "free") {
        if (text == nullptr) {
            text = &label->GetGameObject().AddComponent<I18nText>();
        }
        text->SetKey("EndLessBtn");
        // Covers the case where setting the key leaves the label blank.
        if (label->Text().empty()) {
            label->SetText("FREE");
        }
        return;
    }
    if (text != nullptr) {
        // Removed so that the translation can't write over the price set below.
        engine::Destroy(*text);
    }
    label->SetText("US$ " + m_RewardCellData.price);
}

void EndlessCellItem::OnDetailsBtnClick()
{
    m_IsDetailsShow = !m_IsDetailsShow;
    if (m_CornerImg) {
        m_CornerImg->SetActive(m_IsDetailsShow);
    }
    if (m_ItemListMask) {
        m_ItemListMask->SetActive(m_IsDetailsShow);
    }
    engine::Log::Info("m_IsDetailsShow:" + std::string(m_IsDetailsShow ? "True" : "False"));
}

// Resets the flag along with the nodes. If only the nodes were hidden, the next click on the
// details button would flip the flag to false and seem to do nothing.
void EndlessCellItem::HideItemListDeatil()
{
    m_IsDetailsShow = false;
    if (m_CornerImg) {
        m_CornerImg->SetActive(false);
    }
    if (m_ItemListMask) {
        m_ItemListMask->SetActive(false);
    }
}

/*
 * Turns a reward list, or its text form, into item objects under one root and shows them as a
 * tooltip. Both ShowAwards forms and ShowAwardsNoFlag first activate the tip with the item root
 * hidden, then Rebuild may replace the root's children, and a routine reveals the root on the next
 * frame. While enabled, the tip listens for the global click message and deactivates itself on it,
 * which in turn drops the listener. Update watches the number of children and adjusts the grid.
 * Awake has to run first, because it binds the root, the grid and the click delegate.
 */
#include "rewards/AwardTip.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/tools/StringTools.h"
#include "services/UserData.h"

void AwardTip::ReadTemplate(engine::TemplateReader& reader, AwardTip& tip)
{
    reader("itemRoot", tip.m_ItemRootPath)("itemPrefab", tip.m_ItemPrefab);
}

void AwardTip::Awake()
{
    engine::GameObject* root = GetGameObject().Find(m_ItemRootPath);
    m_ItemRoot = root != nullptr ? &root->GetTransform() : nullptr;
    m_GridLayout = root != nullptr ? root->GetComponent<engine::GridLayoutGroup>() : nullptr;
    // Kept as a member so that OnEnable and OnDisable pass the same delegate, letting the
    // messenger match the removal to the registration.
    m_ClickListener = engine::Delegate<void()>::Of(this, &AwardTip::OnGlobalClick);
}

void AwardTip::OnEnable()
{
    if (!m_Listening) {
        m_Listening = true;
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::GlobalClick), m_ClickListener);
    }
}

void AwardTip::OnDisable()
{
    if (m_Listening) {
        m_Listening = false;
        AppMessenger::Instance().RemoveListener<>(static_cast<int>(MessageDefines::GlobalClick), m_ClickListener);
    }
}

void AwardTip::OnGlobalClick() { HideTip(); }

void AwardTip::Update()
{
    if (mFixType != FixType::ThreeOneRow || !m_GridLayout || !m_ItemRoot) {
        return;
    }
    // Counting the children each frame catches a rebuild whichever call caused it; mFixFlag holds
    // the last count handled, so the grid is touched only when the count changes.
    const auto count = static_cast<std::int32_t>(m_ItemRoot->GetGameObject().ChildCount());
    if (count == mFixFlag) {
        return;
    }
    mFixFlag = count;
    // Only exactly three items get a fixed three columns; going from 3 items to 4, for example,
    // returns the grid to a flexible layout.
    if (count == 3) {
        m_GridLayout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        m_GridLayout->SetConstraintCount(3);
    } else {
        m_GridLayout->SetConstraint(engine::GridLayoutGroup::Constraint::Flexible);
    }
}

std::vector<AwardInfo> AwardTip::ParseAwards(const std::string& rewards)
{
    // "3,10;7,2" gives {3, 10} and {7, 2}. The loop handles the text after the last semicolon too,
    // so an empty text or a trailing ";" still adds a {0, 0} entry.
    std::vector<AwardInfo> awards;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semicolon = rewards.find(';', start);
        const std::string_view part = std::string_view(rewards).substr(
            start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
        const std::size_t comma = part.find(',');
        if (comma == std::string_view::npos) {
            awards.push_back({0, 0});
        } else {
            awards.push_back({StringTools::String2Int(part.substr(0, comma), 0),
                              StringTools::String2Int(part.substr(comma + 1), 0)});
        }
        if (semicolon == std::string::npos) {
            break;
        }
        start = semicolon + 1;
    }
    return awards;
}

void AwardTip::ShowAwards(const std::vector<AwardInfo>& awards, std::int32_t flag, FixType fix)
{
    mFixType = fix;
    ShowTip();
    // The tip is already showing here, so a repeated flag just reopens it with the items it has.
    // Only the flag is compared, never the rewards, so a different list needs a different flag.
    if (flag == mAwardFlag) {
        return;
    }
    mAwardFlag = flag;
    Rebuild(awards);
}

void AwardTip::ShowAwards(const std::string& rewards, std::int32_t flag, FixType fix)
{
    ShowAwards(ParseAwards(rewards), flag, fix);
}

void AwardTip::ShowAwardsNoFlag(const std::string& rewards, FixType fix)
{
    mFixType = fix;
    ShowTip();
    Rebuild(ParseAwards(rewards));
}

void AwardTip::Rebuild(const std::vector<AwardInfo>& awards)
{
    if (!m_ItemRoot) {
        return;
    }
    engine::GameObject& root = m_ItemRoot->GetGameObject();
    for (engine::GameObject* item : root.Children()) {
        // Out of the list at once, so the new items are the only ones a caller finds.
        item->SetActive(false);
        item->SetParent(nullptr, false);
        engine::Destroy(*item);
    }
    for (const AwardInfo& entry : awards) {
        engine::GameObject* item = TemplateLoadManager::CreateFromTemplate<engine::GameObject>(m_ItemPrefab, &root);
        if (item == nullptr) {
            // Every entry uses the same template, so one failure ends the build; the old items are
            // gone by then and those already made stay.
            return;
        }
        item->SetName(std::to_string(entry.ItemId));
        if (auto* awardItem = item->GetComponent<AwardItem>()) {
            awardItem->Init(entry.ItemId, entry.ItemNum, true);
            continue;
        }
        // A plain item template: an icon and a count label.
        if (engine::GameObject* icon = item->Find("Icon")) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                image->SetSprite(UserData::GetItemSprite(entry.ItemId));
            }
        }
        if (engine::GameObject* num = item->Find("Num")) {
            if (auto* label = num->GetComponent<engine::Label>()) {
                label->SetText(UserData::GetItemNumTxt(entry.ItemId, entry.ItemNum).first);
            }
        }
    }
}

void AwardTip::ShowTip()
{
    GetGameObject().SetActive(true);
    if (m_ItemRoot) {
        // Items built later in the same call go under a hidden root, so they are not seen before
        // they are laid out.
        m_ItemRoot->GetGameObject().SetActive(false);
        StartRoutine(RevealItems());
    }
}

engine::Routine AwardTip::RevealItems()
{
    co_await engine::NextFrame();
    // The root is looked up again because it may have gone during the frame of waiting.
    if (m_ItemRoot) {
        m_ItemRoot->GetGameObject().SetActive(true);
    }
}

void AwardTip::HideTip() { GetGameObject().SetActive(false); }

std::int32_t AwardTip::GetItemCout() const
{
    return m_ItemRoot ? static_cast<std::int32_t>(m_ItemRoot->GetGameObject().ChildCount()) : 0;
}

void AwardTip::SetContentXOffset(float offsetX)
{
    if (m_ItemRoot) {
        engine::Vector3 position = m_ItemRoot->LocalPosition();
        position.x = offsetX;
        m_ItemRoot->SetLocalPosition(position);
    }
}

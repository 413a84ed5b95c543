#include "rewards/AwardTip.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "services/UserData.h"

AwardTip::AwardTip(const AwardTip& other)
    : engine::Component(other), m_ItemRootPath(other.m_ItemRootPath), m_ItemPrefab(other.m_ItemPrefab)
{
}

void AwardTip::ReadTemplate(engine::TemplateReader& reader, AwardTip& tip)
{
    reader("itemRoot", tip.m_ItemRootPath)("itemPrefab", tip.m_ItemPrefab);
}

void AwardTip::Awake()
{
    engine::GameObject* root = GetGameObject().Find(m_ItemRootPath);
    m_ItemRoot = root != nullptr ? &root->GetTransform() : nullptr;
}

void AwardTip::ShowAwardsNoFlag(const std::string& rewards, FixType fix)
{
    mFixType = fix;
    GetGameObject().SetActive(true);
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
    std::vector<PropData> entries;
    try {
        entries = RewardTools::ParseRewards(rewards).value_or(std::vector<PropData>{});
    } catch (const FlatTextError& error) {
        engine::Log::Warning("AwardTip: the reward text \"" + rewards + "\" does not read: " + error.what());
        return;
    }
    for (const PropData& entry : entries) {
        engine::GameObject* item = TemplateLoadManager::CreateFromTemplate<engine::GameObject>(m_ItemPrefab, &root);
        if (item == nullptr) {
            return;
        }
        item->SetName(std::to_string(entry.propsId));
        const auto id = static_cast<std::int32_t>(entry.propsId);
        if (engine::GameObject* icon = item->Find("Icon")) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                image->SetSprite(UserData::GetItemSprite(id));
            }
        }
        if (engine::GameObject* num = item->Find("Num")) {
            if (auto* label = num->GetComponent<engine::Label>()) {
                label->SetText(UserData::GetItemNumTxt(id, static_cast<std::int32_t>(entry.count)).first);
            }
        }
    }
}

void AwardTip::SetContentXOffset(float offsetX)
{
    if (m_ItemRoot) {
        engine::Vector3 position = m_ItemRoot->LocalPosition();
        position.x = offsetX;
        m_ItemRoot->SetLocalPosition(position);
    }
}

/*
 * Shows one reward as an icon with an amount, in a layout chosen by the kind of item. ReadTemplate
 * takes the child paths from the template, and Awake resolves them into references, so the paths
 * must be read first. Init hides the optional parts and then shows those the item needs, which
 * lets the same object be filled again for another item. Parts a template lacks stay null and are
 * passed over.
 */
#include "rewards/AwardItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/SpritesTool.h"
#include "home/TaskManager.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"

#include <algorithm>

namespace {

// The position of a name here is its index in m_Paths, and Awake reads the paths by these numbers,
// so a change of order must be made in both places.
constexpr const char* kFields[10] = {"imgIcon", "infiniteRoot", "txtInfinite",  "txtNum",       "cardRoot",
                                     "txtCard", "doubleRoot",   "doubleValue1", "doubleValue2", "xSign"};

void Show(const engine::Ref<engine::GameObject>& object, bool on)
{
    if (object) {
        object->SetActive(on);
    }
}

void SetText(const engine::Ref<engine::TextGraphic>& label, const std::string& text)
{
    if (label) {
        label->SetText(text);
    }
}

} // namespace

void AwardItem::ReadTemplate(engine::TemplateReader& reader, AwardItem& item)
{
    for (int i = 0; i < 10; ++i) {
        reader(kFields[i], item.m_Paths[i]);
    }
}

void AwardItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    // An empty path means that the template has no such part, and it gives null without a search.
    auto object = [&root](const std::string& path) -> engine::GameObject* {
        return path.empty() ? nullptr : root.Find(path);
    };
    auto text = [&object](const std::string& path) -> engine::TextGraphic* {
        engine::GameObject* found = object(path);
        return found != nullptr ? found->GetComponent<engine::TextGraphic>() : nullptr;
    };
    if (engine::GameObject* icon = object(m_Paths[0])) {
        m_ImgIcon = icon->GetComponent<engine::Image>();
    }
    m_InfiniteRoot = object(m_Paths[1]);
    m_TxtInfinite = text(m_Paths[2]);
    m_TxtNum = text(m_Paths[3]);
    m_CardRoot = object(m_Paths[4]);
    m_TxtCard = text(m_Paths[5]);
    m_DoubleRoot = object(m_Paths[6]);
    m_DoubleValue1 = text(m_Paths[7]);
    m_DoubleValue2 = text(m_Paths[8]);
    m_XSign = object(m_Paths[9]);
}

void AwardItem::Init(std::int32_t itemId, std::int32_t itemNum, bool isTipAward)
{
    ItemId = itemId;
    // Everything optional is hidden first because the branches below mostly just switch parts on;
    // without this, a card's root would stay visible when the item is next used for a plain
    // reward.
    Show(m_XSign, false);
    Show(m_DoubleRoot, false);
    Show(m_InfiniteRoot, false);
    Show(m_CardRoot, false);
    if (m_TxtNum) {
        m_TxtNum->GetGameObject().SetActive(false);
    }
    auto [text, isDuration] = UserData::GetItemNumTxt(itemId, itemNum);
    // A scale of 0 leaves the icon's current scale as it is; the card and head icons pass 0.9.
    auto setIcon = [this](std::shared_ptr<const engine::Sprite> sprite, float scale) {
        if (m_ImgIcon) {
            m_ImgIcon->SetSprite(std::move(sprite));
            if (scale > 0.0f) {
                m_ImgIcon->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
            }
        }
    };
    if (itemId == TaskManager::kTaskItemId) {
        Show(m_DoubleRoot, true);
        if (m_ImgIcon) {
            engine::Vector3 at = m_ImgIcon->GetTransform().LocalPosition();
            at.y = 0.0f;
            m_ImgIcon->GetTransform().SetLocalPosition(at);
        }
        setIcon(SpritesTool::GetSpriteByName(TaskManager::Instance().TaskIcon(), "ImgAtlas", true), 0.0f);
        SetText(m_DoubleValue1, text);
    } else if (itemId >= ItemConfig::Item_CardBag_1 && itemId <= ItemConfig::Item_CardBag_5) {
        Show(m_CardRoot, true);
        setIcon(UserData::GetItemSprite(itemId, true), 0.9f);
        SetText(m_TxtCard, text);
    } else if (itemId == 60015 || itemId == 60016) {
        // The head sprite's number is the item id less 60000, so 60015 asks for head 15.
        setIcon(UserData::GetPlayerHeadSprite(itemId - 60000), 0.9f);
        SetText(m_TxtCard, text);
    } else {
        setIcon(UserData::GetItemSprite(itemId, true), 0.0f);
        // A duration goes into the infinite label, and the number label is emptied and stays
        // hidden.
        if (isDuration) {
            Show(m_InfiniteRoot, true);
            SetText(m_TxtInfinite, text);
            SetText(m_TxtNum, "");
        } else {
            Show(m_InfiniteRoot, false);
            // For a tip, the x is drawn by its own object, so it is taken out of the text: "x5"
            // becomes "5" beside the sign. Without that object the x stays in the text, so that it
            // is not lost.
            if (isTipAward && text.find('x') != std::string::npos && m_XSign) {
                text.erase(std::remove(text.begin(), text.end(), 'x'), text.end());
                Show(m_XSign, true);
            }
            if (m_TxtNum) {
                m_TxtNum->SetText(text);
                m_TxtNum->GetGameObject().SetActive(true);
            }
        }
    }
    GetGameObject().SetActive(true);
}

// Acts only while the number is visible. After Init has shown a task item, card bag, head or
// duration, the number is hidden and the call changes nothing.
void AwardItem::SetOutlineColor(const engine::Color& color)
{
    if (m_TxtNum && m_TxtNum->GetGameObject().ActiveInHierarchy()) {
        if (auto* outline = m_TxtNum->GetGameObject().GetComponent<engine::Outline>()) {
            outline->SetEffectColor(color);
        }
    }
}

// Replaces the picture without an item: ItemId keeps its value, and the card, double and x sign
// parts stay as the last Init left them.
void AwardItem::ShowIcon(std::shared_ptr<const engine::Sprite> sprite, bool nativeSize)
{
    Show(m_InfiniteRoot, false);
    SetText(m_TxtNum, "");
    if (m_ImgIcon) {
        m_ImgIcon->SetSprite(std::move(sprite));
        if (nativeSize) {
            // Has to follow SetSprite, since the size is taken from the sprite now set.
            m_ImgIcon->SetNativeSize();
        }
    }
}

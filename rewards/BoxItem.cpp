/*
 * Fills one reward cell with a sprite and either a plain count or a duration text, and can fly it
 * into place. The parts are found once from the template paths, by Awake or by the first Init,
 * whichever comes first. Show builds on Init and then starts the tweens, so the content is set and
 * the cell active before anything moves. A part that was not found is skipped.
 */
#include "rewards/BoxItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "services/UserData.h"

namespace {

// The order matters: each name fills the path at the same index, and Bind reads those indices as
// icon, duration root, duration text and count.
constexpr const char* kFields[4] = {"m_ImgIcon", "m_InfiniteRoot", "m_TxtInfinite", "m_TxtNum"};
constexpr std::int32_t kBadge = 500000;

} // namespace

void BoxItem::ReadTemplate(engine::TemplateReader& reader, BoxItem& item)
{
    for (int i = 0; i < 4; ++i) {
        reader(kFields[i], item.m_Paths[i]);
    }
}

void BoxItem::Awake() { Bind(); }

void BoxItem::Bind()
{
    if (m_Bound) {
        return;
    }
    // Set before the search, so a part missing now is not looked for again by a later Init.
    m_Bound = true;
    engine::GameObject& root = GetGameObject();
    auto find = [&root](const std::string& path) { return path.empty() ? nullptr : root.Find(path); };
    if (engine::GameObject* icon = find(m_Paths[0])) {
        m_ImgIcon = icon->GetComponent<engine::Image>();
    }
    m_InfiniteRoot = find(m_Paths[1]);
    if (engine::GameObject* text = find(m_Paths[2])) {
        m_TxtInfinite = text->GetComponent<engine::TextGraphic>();
    }
    if (engine::GameObject* text = find(m_Paths[3])) {
        m_TxtNum = text->GetComponent<engine::TextGraphic>();
    }
}

void BoxItem::Init(std::int32_t itemId, std::int32_t itemNum)
{
    Bind();
    ItemId = itemId;
    if (engine::Image* icon = m_ImgIcon.Get()) {
        // These two ids take a player head sprite, numbered by the id less 60000, so 60015 asks
        // for head 15, drawn at 0.85 scale. The scale is written for other items as well, so a
        // reused cell does not keep the smaller size.
        const bool head = itemId == 60015 || itemId == 60016;
        icon->SetSprite(head ? UserData::GetPlayerHeadSprite(itemId - 60000) : UserData::GetItemSprite(itemId, true));
        const float scale = head ? 0.85f : 1.0f;
        icon->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
        icon->SetNativeSize();
    }
    const auto [text, isDuration] = UserData::GetItemNumTxt(itemId, itemNum);
    if (engine::GameObject* infinite = m_InfiniteRoot.Get()) {
        infinite->SetActive(isDuration);
    }
    if (isDuration) {
        if (engine::TextGraphic* label = m_TxtInfinite.Get()) {
            label->SetText(text);
        }
    }
    if (engine::TextGraphic* label = m_TxtNum.Get()) {
        label->SetText(isDuration ? std::string() : text);
        // Set on each Init, so a count hidden for a single kBadge item comes back when the cell
        // shows something else.
        label->GetGameObject().SetActive(!(itemId == kBadge && itemNum == 1));
    }
    GetGameObject().SetActive(true);
}

void BoxItem::Show(std::int32_t itemId, std::int32_t itemNum, const engine::Vector3& start, const engine::Vector3& end)
{
    Init(itemId, itemNum);
    engine::Transform& self = GetTransform();
    self.SetLocalPosition(start);
    engine::Tweens::LocalMove(self, end, 0.5f).SetEase(engine::Ease::OutBack);
    if (engine::TextGraphic* label = m_TxtNum.Get()) {
        // Starts fully transparent; the 0.2 s delay plus the 0.3 s fade ends together with the 0.5
        // s move.
        label->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        engine::Tweens::Fade(*label, 1.0f, 0.3f).SetDelay(0.2f);
    }
}

void BoxItem::Hide() { GetGameObject().SetActive(false); }

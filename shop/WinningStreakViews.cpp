/*
 * Draws the winning streak from the manager's record and changes nothing in it. Bonus texts take
 * one path everywhere: they are parsed into rewards and dealt out to the cells found under an
 * "Items" object, in child order. The ladder and the home badge read the tier from the stored
 * count, while the status badge reads the tier fixed at level entry, since the stored count is 0
 * during a level. A missing child object or component leaves its part undrawn and the rest still
 * works.
 */
#include "shop/WinningStreakViews.h"

#include "events/ActivityViewManager.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "shop/WinningStreakManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <string>

namespace {

std::shared_ptr<const engine::Sprite> StreakSprite(const std::string& name)
{
    return SpritesTool::GetSpriteByName(name, kStreakAtlas, true);
}

void ShowSprite(engine::Image* image, std::shared_ptr<const engine::Sprite> sprite)
{
    if (image == nullptr) {
        return;
    }
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
    image->GetGameObject().SetActive(true);
}

} // namespace

// ----- the bonus cell -----

void WinningStreakItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    Bind<engine::Image>(m_ImgIcon, root, "Icon", kAtPath);
    if (engine::GameObject* num = root.FindChild("Num")) {
        m_TxtNum = num->GetComponent<engine::TextGraphic>();
    }
    m_SprRocket = StreakSprite("Streak_Rocket");
    m_SprClock = StreakSprite("Streak_Clock");
}

void WinningStreakItem::Init(std::int32_t itemId, std::int32_t itemNum)
{
    if (engine::Image* icon = m_ImgIcon.Get()) {
        // An id other than these two clears the picture, though the count below is still written.
        icon->SetSprite(itemId == 30012 ? m_SprClock : itemId == 30011 ? m_SprRocket : nullptr);
    }
    if (engine::TextGraphic* num = m_TxtNum.Get()) {
        num->SetText(std::to_string(itemNum));
    }
}

// A null parent gives an empty list, so callers pass the result of FindChild unchecked. Direct
// children alone are searched, and their order decides which reward each cell receives.
std::vector<engine::Ref<WinningStreakItem>> StreakCellsUnder(engine::GameObject* parent)
{
    std::vector<engine::Ref<WinningStreakItem>> cells;
    if (parent == nullptr) {
        return cells;
    }
    const engine::Transform& t = parent->GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        if (auto* cell = t.GetChild(i)->GetGameObject().GetComponent<WinningStreakItem>()) {
            cells.emplace_back(cell);
        }
    }
    return cells;
}

void SetStreakAwards(const std::vector<engine::Ref<WinningStreakItem>>& cells, std::string_view awards)
{
    std::vector<PropData> rewards;
    // A text that throws and one that yields no value both leave the list empty. All the cells
    // then hide instead of keeping the bonuses of an earlier call.
    try {
        rewards = RewardTools::ParseRewards(awards).value_or(std::vector<PropData>{});
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[WinningStreak] the bonuses do not read: ") + error.what());
    }
    // Three cells and two rewards fill cells 0 and 1 and hide cell 2. A dead reference is skipped
    // but keeps its position, so the reward at that position is dropped and the later ones do not
    // shift.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        WinningStreakItem* cell = cells[i].Get();
        if (cell == nullptr) {
            continue;
        }
        const bool shown = i < rewards.size();
        cell->GetGameObject().SetActive(shown);
        if (shown) {
            cell->Init(static_cast<std::int32_t>(rewards[i].propsId), static_cast<std::int32_t>(rewards[i].count));
        }
    }
}

// ----- the tier widget -----

void WinningStreakLevel::ReadTemplate(engine::TemplateReader& reader, WinningStreakLevel& level)
{
    reader("value", level.m_Value);
}

void WinningStreakLevel::Awake()
{
    engine::GameObject& root = GetGameObject();
    m_ImgBg = root.GetComponent<engine::Image>();
    Bind<engine::Image>(m_ImgIocn, root, "Icon", kAtPath);
    m_Items = StreakCellsUnder(root.FindChild("Items"));
}

// The numbers index the two tables without a range check: background must be 0 or 1 and icon 0 to
// 2. The three setters below are the callers and pass constants; a passed and a current tier share
// the lit background and differ in the mark.
void WinningStreakLevel::Set(int background, int icon, std::string_view awards)
{
    static const char* const kBackgrounds[] = {"Streak_LevelOff", "Streak_LevelOn"};
    static const char* const kIcons[] = {"Streak_TierPassed", "Streak_TierCurrent", "Streak_TierAhead"};
    if (engine::Image* bg = m_ImgBg.Get()) {
        bg->SetSprite(StreakSprite(kBackgrounds[background]));
    }
    if (engine::Image* mark = m_ImgIocn.Get()) {
        mark->SetSprite(StreakSprite(kIcons[icon]));
    }
    SetStreakAwards(m_Items, awards);
}

void WinningStreakLevel::SetDefault(std::string_view rewards) { Set(1, 0, rewards); }
void WinningStreakLevel::SetActive(std::string_view awards) { Set(1, 1, awards); }
void WinningStreakLevel::SetInactive(std::string_view awards) { Set(0, 2, awards); }

// ----- the view -----

void WinningStreakView::ShowView()
{
    if (WinningStreakView* view = ActivityViewManager::GetView<WinningStreakView>(kPath)) {
        view->ShowEx();
    }
}

void WinningStreakView::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    Bind<engine::Image>(m_ImgBar, root, "Frame/Bar/Fill", kAtPath);
    // InitUI maps position k - 1 of this list to tier k, so the children must stand in ascending
    // tier order. A child without the component is skipped and leaves no gap.
    m_Levels.clear();
    if (engine::GameObject* levels = root.Find("Frame/Levels")) {
        const engine::Transform& t = levels->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            if (auto* level = t.GetChild(i)->GetGameObject().GetComponent<WinningStreakLevel>()) {
                m_Levels.emplace_back(level);
            }
        }
    }
    if (engine::GameObject* close = root.Find("Frame/Close")) {
        if (auto* button = close->GetComponent<engine::Button>()) {
            // The handler holds a Ref, so a click that arrives after the view is destroyed does
            // nothing.
            engine::Ref<WinningStreakView> self(this);
            button->OnClick().Subscribe([self] {
                if (self) {
                    self->OnCloseClick();
                }
            });
        }
    }
}

void WinningStreakView::OnItemDestroy() { ActivityViewManager::CloseView<WinningStreakView>(); }

void WinningStreakView::ShowEx()
{
    // Filling comes before opening, so the ladder is already up to date when the animation begins.
    InitUI();
    DoShow(nullptr, false);
}

void WinningStreakView::OnCloseClick()
{
    if (Interactable()) {
        Close();
    }
}

void WinningStreakView::InitUI()
{
    // The reset covers widgets the loop below may not reach, when the ladder has fewer tiers than
    // the view has widgets. With no tier reached it is also the final picture: an empty bar and
    // unlit widgets without bonuses.
    for (const engine::Ref<WinningStreakLevel>& level : m_Levels) {
        if (level) {
            level->SetInactive("");
        }
    }
    if (engine::Image* bar = m_ImgBar.Get()) {
        bar->SetFillAmount(0.0f);
    }
    const WinningStreakManager& streak = WinningStreakManager::Instance();
    const WinningStreakLevelData* tier = streak.Level();
    if (tier == nullptr || !streak.Config().levels) {
        return;
    }
    const std::vector<WinningStreakLevelData>& levels = *streak.Config().levels;
    // The index can be compared with list positions because CheckLevelData renumbers the tiers
    // after each load and merge.
    const int t = tier->index;
    // Tier 0 has no widget, so counting starts at 1 and stops at the shorter of the two lists.
    // With five tiers, four widgets and t = 2, widget 0 shows tier 1 as passed, widget 1 shows
    // tier 2 as current, and widgets 2 and 3 show tiers 3 and 4 as ahead. With t = 0 they are all
    // ahead and the bar stays empty.
    for (int k = 1; k <= static_cast<int>(m_Levels.size()) && k < static_cast<int>(levels.size()); ++k) {
        WinningStreakLevel* widget = m_Levels[static_cast<std::size_t>(k - 1)].Get();
        if (widget == nullptr) {
            continue;
        }
        const std::string& awards = levels[static_cast<std::size_t>(k)].awards;
        if (k < t) {
            widget->SetDefault(awards);
        } else if (k == t) {
            widget->SetActive(tier->awards);
            // The fill is not computed from the count: each widget carries its own value from the
            // template, so the bar moves in steps from tier to tier.
            if (engine::Image* bar = m_ImgBar.Get()) {
                bar->SetFillAmount(widget->Value());
            }
        } else {
            widget->SetInactive(awards);
        }
    }
}

// ----- the status badge -----

void WinningStreakStatus::Start()
{
    Bind<engine::Image>(m_ImgIcon, GetGameObject(), "Icon", kAtPath);
    engine::Image* icon = m_ImgIcon.Get();
    if (icon == nullptr) {
        return;
    }
    // The icon starts hidden, and ShowSprite is the one place here that turns it on again, so a
    // level with nothing at stake shows no badge.
    icon->SetSprite(nullptr);
    icon->GetGameObject().SetActive(false);
    const auto& active = WinningStreakManager::Instance().ActiveLevel();
    // Status pictures are requested for tiers 1 to 3; tier 0 and tiers above 3 leave the badge
    // hidden, unlike the home badge, which clamps the index.
    if (active && !active->awards.empty() && active->index >= 1 && active->index <= 3) {
        ShowSprite(icon, StreakSprite("Streak_Status" + std::to_string(active->index)));
    }
}

// ----- the home badge -----

void WinningStreakButton::Awake()
{
    engine::GameObject& root = GetGameObject();
    Bind<engine::Image>(m_ImgIcon, root, "Icon", kAtPath);
    m_Items = StreakCellsUnder(root.FindChild("Items"));
    if (auto* button = root.GetComponent<engine::Button>()) {
        engine::Ref<WinningStreakButton> self(this);
        button->OnClick().Subscribe([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
    Refresh();
}

// Drawn again on each enable, so the badge picks up a count that changed while it was off.
void WinningStreakButton::OnEnable() { Refresh(); }

void WinningStreakButton::OnClick() { WinningStreakView::ShowView(); }

void WinningStreakButton::Refresh()
{
    const WinningStreakManager& streak = WinningStreakManager::Instance();
    // This guard also makes the dereference of tier below valid, because IsShowIcon is false when
    // Level() is null. On return the badge keeps the picture and cells it had.
    if (!streak.IsShowIcon()) {
        return;
    }
    const WinningStreakLevelData* tier = streak.Level();
    // One picture per tier; a ladder longer than the pictures shows the last one.
    const int index = std::clamp(tier->index, 0, 3);
    if (engine::Image* icon = m_ImgIcon.Get()) {
        icon->SetSprite(StreakSprite("Streak_Level" + std::to_string(index)));
        icon->SetNativeSize();
    }
    SetStreakAwards(m_Items, tier->awards);
}

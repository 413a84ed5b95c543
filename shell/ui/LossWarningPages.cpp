/*
 * Assembles the list of what a lost level costs and picks the page to show. ReadTemplate collects
 * paths, Bind resolves them into references, and Build fills them from the event managers; that
 * order is required. BuildWarning wraps Build for the warnings: it sets the life item, counts what
 * is active on each page and leaves one page or none visible. Unresolved cells, holders and pages
 * stay null and are skipped.
 */
#include "shell/ui/LossWarningPages.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/team_collect/TeamCollectManager.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/SpritesTool.h"
#include "home/EnergyController.h"
#include "home/TaskManager.h"
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/space_trip/BottomSpaceTrip.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/UserData.h"
#include "shell/ui/LoseItem.h"
#include "shop/ConvertStoreManager.h"
#include "shop/WinningStreakManager.h"

namespace {

// These strings serve both as template keys and as keys of m_Paths, so Bind must look them up with
// the same spelling.
constexpr const char* kCells[] = {"m_ItemHeart", "m_ItemTask", "m_ItemCollections", "m_ItemConverts"};
constexpr const char* kHolders[] = {"m_ItemAirship", "m_ItemWinningStreak", "m_ItemClimbingTower", "m_ItemHundredRace"};

// A count of zero or less hides the cell and leaves its old number untouched.
void ShowCell(LoseItem* cell, int count)
{
    if (cell == nullptr) {
        return;
    }
    cell->GetGameObject().SetActive(count > 0);
    if (count > 0) {
        cell->ShowNum(count);
    }
}

/// Empties the holder, then makes the status object again in it when shown.
void FillHolder(engine::Transform* holder, bool shown, const char* templatePath)
{
    if (holder == nullptr) {
        return;
    }
    // Clearing first keeps repeated builds from stacking status objects.
    EngineExtension::DestroyAllChild(holder);
    holder->GetGameObject().SetActive(shown);
    // If the template cannot be made, the holder is switched off again instead of staying active
    // but empty.
    if (shown && engine::Instantiate(templatePath, &holder->GetGameObject()) == nullptr) {
        holder->GetGameObject().SetActive(false);
    }
}

} // namespace

void LossWarningPages::ReadTemplate(engine::TemplateReader& reader, const char* pagesKey)
{
    for (const char* key : kCells) {
        // A fresh string per key keeps one key's path from carrying over to the next.
        std::string path;
        reader(key, path);
        m_Paths[key] = path;
    }
    for (const char* key : kHolders) {
        std::string path;
        reader(key, path);
        m_Paths[key] = path;
    }
    reader(pagesKey, m_PagePaths);
}

// Needs the paths from ReadTemplate. Each lookup that fails adds a readable entry to missing and
// leaves a null reference, so a partly complete dialog still works.
void LossWarningPages::Bind(engine::GameObject& root, std::vector<std::string>& missing)
{
    auto object = [&](const char* key) -> engine::GameObject* {
        const std::string& path = m_Paths[key];
        engine::GameObject* found = path.empty() ? nullptr : root.Find(path);
        if (found == nullptr) {
            missing.push_back(std::string(key) + " (" + path + ")");
        }
        return found;
    };
    auto cell = [&](const char* key) -> LoseItem* {
        engine::GameObject* found = object(key);
        LoseItem* item = found != nullptr ? found->GetComponent<LoseItem>() : nullptr;
        // The object exists but lacks its component, so the entry names LoseItem instead of a
        // path.
        if (found != nullptr && item == nullptr) {
            missing.push_back(std::string(key) + " (LoseItem)");
        }
        return item;
    };
    auto holder = [&](const char* key) -> engine::Transform* {
        engine::GameObject* found = object(key);
        return found != nullptr ? &found->GetTransform() : nullptr;
    };
    m_ItemHeart = cell("m_ItemHeart");
    m_ItemTask = cell("m_ItemTask");
    m_ItemCollections = cell("m_ItemCollections");
    m_ItemConverts = cell("m_ItemConverts");
    m_ItemAirship = holder("m_ItemAirship");
    m_ItemWinningStreak = holder("m_ItemWinningStreak");
    m_ItemClimbingTower = holder("m_ItemClimbingTower");
    m_ItemHundredRace = holder("m_ItemHundredRace");
    m_Pages.clear();
    for (const std::string& path : m_PagePaths) {
        engine::GameObject* page = root.Find(path);
        if (page == nullptr || page->FindChild("Items") == nullptr) {
            missing.push_back(path + "/Items");
        }
        // Missing pages are added as null too, which keeps page numbers equal to positions in
        // m_PagePaths.
        m_Pages.emplace_back(page);
    }
}

engine::GameObject* LossWarningPages::Page(int page) const
{
    // Null stands for both an index out of range and a page that was not found or is gone; callers
    // need only one check.
    return page >= 0 && page < PageCount() ? m_Pages[static_cast<std::size_t>(page)].Get() : nullptr;
}

void LossWarningPages::Build(int barPage)
{
    const int task = TaskManager::Instance().GetFightTempCollect();
    ShowCell(m_ItemTask.Get(), task);
    // The icon is looked up only when the cell is shown, so a level without collected task items
    // needs no sprite.
    if (task > 0 && m_ItemTask) {
        m_ItemTask->ShowSprite(SpritesTool::GetSpriteByName(TaskManager::Instance().TaskIcon(), "ImgAtlas"));
    }
    ShowCell(m_ItemCollections.Get(), TeamCollectManager::Instance().tempCollectCount());
    ShowCell(m_ItemConverts.Get(), ConvertStoreManager::Instance().GetFightTempCollect());
    FillHolder(m_ItemAirship.Get(), AirshipRaceManager::Instance().IsJoin(), "UIManager/AirshipRace/AirshipRaceStatus");
    FillHolder(m_ItemWinningStreak.Get(), WinningStreakManager::Instance().IsActive(),
               "UIManager/WinningStreak/WinningStreakStatus");
    // The tower's icon comes from its package and plays the floors about to be lost.
    if (engine::Transform* holder = m_ItemClimbingTower.Get()) {
        ClimbingTowerMgr& tower = ClimbingTowerMgr::Instance();
        EngineExtension::DestroyAllChild(holder);
        // The package is asked for its prefab only when both conditions hold; otherwise icon stays
        // null and the holder ends up hidden.
        const auto icon =
            tower.IsShowIcon(true) && tower.IsLoseProgress() ? tower.LoadPrefabSync("ClimbingTowerEnter") : nullptr;
        engine::GameObject* made =
            icon ? engine::Templates::InstantiateJson(icon->description, &holder->GetGameObject(), "ClimbingTowerEnter")
                 : nullptr;
        ClimbingTowerEnter* enter = made != nullptr ? made->GetComponent<ClimbingTowerEnter>() : nullptr;
        holder->GetGameObject().SetActive(enter != nullptr);
        if (enter != nullptr) {
            // Started only after the holder has been switched on.
            enter->LoseProgressAni();
        }
    }
    // The race's badge comes from its package; while the package is not ready there is none.
    if (engine::Transform* holder = m_ItemHundredRace.Get()) {
        HundredRaceManager& hundred = HundredRaceManager::Instance();
        EngineExtension::DestroyAllChild(holder);
        const auto badge = hundred.IsStageFinish() ? hundred.LoadPrefabSync("HundredRaceStatus") : nullptr;
        // The holder is shown only if the badge was both loaded and instantiated.
        holder->GetGameObject().SetActive(
            badge != nullptr && engine::Templates::InstantiateJson(badge->description, &holder->GetGameObject(),
                                                                   "HundredRaceStatus") != nullptr);
    }

    engine::GameObject* page = Page(barPage);
    engine::GameObject* items = page != nullptr ? page->FindChild("Items") : nullptr;
    // An invalid bar page skips just the event bar; the cells and holders above are already
    // filled.
    if (items == nullptr) {
        return;
    }
    auto placeBar = [items](const char* name, const char* path) {
        // Unlike the holders, an existing bar is kept as it is, so building twice does not add a
        // second one.
        if (items->FindChild(name) != nullptr) {
            return;
        }
        if (engine::GameObject* bar = engine::Instantiate(path, items)) {
            bar->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
        }
    };
    // The space trip has priority: the pearl rush bar is considered only when the trip's icon is
    // not shown, so one call adds at most one bar.
    if (SpaceTripManager::Instance().IsShowIcon(true)) {
        // The badge comes from the event's package.
        if (items->FindChild("BottomSpaceTrip") == nullptr) {
            if (engine::GameObject* bar = BottomSpaceTrip::Create(*items)) {
                bar->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
            }
        }
    } else if (PearlRushManager::Instance().IsJoin() && PearlRushManager::Instance().IsOpen(UserData::PlayLevel())) {
        placeBar("BottomPearlRush", "UIManager/PearlRush/BottomPearlRush");
    }
}

int LossWarningPages::ActiveItems(int page) const
{
    engine::GameObject* object = Page(page);
    engine::GameObject* items = object != nullptr ? object->FindChild("Items") : nullptr;
    int count = 0;
    if (items != nullptr) {
        for (engine::GameObject* child : items->Children()) {
            // Children being destroyed may still be listed and must not count. Of three children,
            // one inactive and one being destroyed, the result is 1.
            count += child->ActiveSelf() && !child->IsDestroying() ? 1 : 0;
        }
    }
    return count;
}

bool LossWarningPages::PageHasItems(int page) const { return ActiveItems(page) > 0; }

// The life item is switched before anything is counted, because it may itself be one of page 0's
// items. next[0] and next[1] report which pages have content, whichever page is finally shown.
int LossWarningPages::BuildWarning(engine::Transform* heartMax, bool shrinkHeart, std::map<int, bool>& next)
{
    int tipIdx = -1;
    const bool unlimited = EnergyController::Instance().bIsEnergyViping();
    if (heartMax != nullptr) {
        heartMax->GetGameObject().SetActive(unlimited);
    }
    if (LoseItem* heart = m_ItemHeart.Get()) {
        heart->GetGameObject().SetActive(!unlimited);
    }
    if (!unlimited) {
        // Page 0 is the fallback while lives are limited, even if no item on it turns out to be
        // active.
        tipIdx = 0;
    }
    Build(1);
    next[0] = PageHasItems(0);
    next[1] = PageHasItems(1);
    // Page 0 wins over page 1. With unlimited lives, an empty page 0 and a bar on page 1, the
    // result is 1; with both empty it stays -1.
    if (next[0]) {
        tipIdx = 0;
    } else if (next[1]) {
        tipIdx = 1;
    }
    if (shrinkHeart) {
        if (LoseItem* heart = m_ItemHeart.Get()) {
            // One active item on page 0 gives scale 1, two give 0.7. The scale is written in both
            // cases, so an earlier shrink is undone.
            const float scale = ActiveItems(0) < 2 ? 1.0f : 0.7f;
            heart->GetTransform().SetLocalScale({scale, scale, scale});
        }
    }
    // An index of -1 matches no page and hides them all.
    ShowOnly(tipIdx);
    return tipIdx;
}

void LossWarningPages::ShowOnly(int page)
{
    for (int i = 0; i < PageCount(); ++i) {
        if (engine::GameObject* object = Page(i)) {
            object->SetActive(i == page);
        }
    }
}

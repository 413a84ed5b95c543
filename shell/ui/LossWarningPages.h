#pragma once
// LossWarningPages: the pages of the lose panel and the retry and quit warnings that show what giving
// up the level costs: collected task, team and store items, race and streak status, the tower's entry
// and the event bar. The cells, holders and pages are named in the dialog's template.

#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class TemplateReader;
class Transform;
} // namespace engine

class LoseItem;

/// The loss list of one dialog.
class LossWarningPages {
public:
    /// Reads the paths of the cells, holders and pages ("m_ItemHeart" ... "m_ItemHundredRace", and
    /// pagesKey: a list of page paths) from the dialog's template.
    void ReadTemplate(engine::TemplateReader& reader, const char* pagesKey);
    /// Finds them below the dialog's root; missing ones are appended to missing.
    void Bind(engine::GameObject& root, std::vector<std::string>& missing);

    /// Steps 1 to 8: fills the items, with the event bar in the "Items" child of page barPage.
    void Build(int barPage);
    /// The view of the retry and quit warnings: the life item or the unlimited-lives note, the pages
    /// with the event bar on page 1, next[0] and next[1], and the first page with items shown (none
    /// with unlimited lives and no items). With shrinkHeart the life item is 0.7 big beside two or
    /// more items on page 0. Returns the page shown (-1 for none).
    int BuildWarning(engine::Transform* heartMax, bool shrinkHeart, std::map<int, bool>& next);
    /// Active children of the "Items" child of the page.
    int ActiveItems(int page) const;
    /// Whether the "Items" child of the page has an active child.
    bool PageHasItems(int page) const;
    /// Shows exactly that page (none for an index outside the list).
    void ShowOnly(int page);
    int PageCount() const { return static_cast<int>(m_Pages.size()); }
    engine::GameObject* Page(int page) const;

    LoseItem* Heart() const { return m_ItemHeart.Get(); }

private:
    std::map<std::string, std::string> m_Paths;
    std::vector<std::string> m_PagePaths;
    engine::Ref<LoseItem> m_ItemHeart;
    engine::Ref<LoseItem> m_ItemTask;
    engine::Ref<LoseItem> m_ItemCollections;
    engine::Ref<LoseItem> m_ItemConverts;
    engine::Ref<engine::Transform> m_ItemAirship;
    engine::Ref<engine::Transform> m_ItemWinningStreak;
    engine::Ref<engine::Transform> m_ItemClimbingTower;
    engine::Ref<engine::Transform> m_ItemHundredRace;
    std::vector<engine::Ref<engine::GameObject>> m_Pages;
};

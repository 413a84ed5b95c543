#pragma once
// The areas page of the home pager ("MainUI_Areas" under the home screen): one card per decoration area
// of the loaded area list, in list order, on a recycling list. A locked area shows a locked card, the
// area being painted its progress and an edit button, a finished area its thumbnail, a completed mark
// and a view button. Cards are filled again after a painting is saved, when the view panel closes, after
// an area-list update and after developer changes; the card count is the one InitPage set.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class Button;
class Image;
class LoopListView;
class LoopListViewItem;
class RectTransform;
class TextGraphic;
class Transform;
struct Sprite;
} // namespace engine

class AreasData;
struct AreaModel;

/// One area card (on each item of the template "Areas_Prefab").
class MainUI_AreaItem : public engine::Component {
public:
    static constexpr const char* kThemeAtlas = "ThemeAtlas";

    /// Fills the card for the area at the list position.
    void InitAreaItem(const AreaModel& area, std::int32_t index);
    /// Binds the children not bound yet, drops the buttons' listeners and hides every direct child.
    void InitElement();
    /// The thumbnail holder: the area's stored thumbnail, or the template's picture for a locked area.
    void InitDecorateParts(AreasData& data);
    /// A sprite of the atlas "ThemeAtlas".
    static std::shared_ptr<const engine::Sprite> GetSpriteByName(std::string_view name);

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Transform> m_Panel;
    engine::Ref<engine::Transform> m_Frame;
    engine::Ref<engine::Image> ImgTitle;
    engine::Ref<engine::RectTransform> ImgIcon;
    engine::Ref<engine::Transform> ImgCompleted;
    engine::Ref<engine::Button> ButView;
    engine::Ref<engine::Button> ButEdit;
    engine::Ref<engine::Image> ImgFill;
    engine::Ref<engine::TextGraphic> TxtFill;
    engine::Ref<engine::Transform> ImgLocked;
    std::int32_t m_nIndex = -1;

private:
    engine::Ref<engine::TextGraphic> m_TxtName;
};

/// The areas page controller, bound to the page's transform.
class MainUI_Areas {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUI_Areas";
    static constexpr const char* kItemTemplate = "Areas_Prefab";

    /// Keeps the page, finds the list view under "ScrollView" and registers the page's messages.
    explicit MainUI_Areas(engine::Transform* page);
    ~MainUI_Areas();
    MainUI_Areas(const MainUI_Areas&) = delete;
    MainUI_Areas& operator=(const MainUI_Areas&) = delete;

    /// Sets the list to one card per area of the loaded list.
    void InitPage();
    /// Adds or removes the page's message listeners.
    void AddOrRemoveLisenter(bool bRegi);
    /// Closes the page: its listeners go.
    void CloseUI() { AddOrRemoveLisenter(false); }

    /// Fill every card on screen again.
    void InitAreasList(int areaId);
    void AreasConfigUpdated();
    void DebugInitHappen();

    /// The card of a list position; null outside the area list.
    engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView& listView, int index);

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::LoopListView> m_LoopListView;

private:
    void RefreshShown();

    bool m_Listening = false;
};

#pragma once
// The areas page of the home pager ("MainUI_Areas" under the home screen): a recycling list of one
// card per decoration area.

#include "engine/core/Ref.h"

namespace engine {
class LoopListView;
class Transform;
} // namespace engine

/// The areas page controller, bound to the page's transform.
class MainUI_Areas {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUI_Areas";

    /// Keeps the page, finds the list view under "ScrollView" and registers the page's messages.
    explicit MainUI_Areas(engine::Transform* page);
    ~MainUI_Areas();
    MainUI_Areas(const MainUI_Areas&) = delete;
    MainUI_Areas& operator=(const MainUI_Areas&) = delete;

    /// Fills the list with one card per area.
    void InitPage();
    /// Adds or removes the page's message listeners.
    void AddOrRemoveLisenter(bool bRegi);
    /// Closes the page: its listeners go.
    void CloseUI() { AddOrRemoveLisenter(false); }

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::LoopListView> m_LoopListView;
};

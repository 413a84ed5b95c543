#pragma once
// DecorationUI ("UIManager/DecorationUI/DecorationUIPanel"): the decoration screen behind the home
// pager, drawing one area from its part pictures. The home bars create it once, the home page shows
// the current area in it on every home entry and it edits while the pager shows page 1; the view
// panel keeps a second one that replays a finished area.

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>

/// The decoration screen.
class DecorationUI : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIManager/DecorationUI/DecorationUIPanel";

    DecorationUI() = default;

    /// Shows an area for editing (view mode off).
    void InitScene(std::int32_t areaId);
    /// Every bar hidden at once, highlight masks off.
    void InitPage();
    /// The pager entered (true) or left (false) the areas page.
    void EnterEditModel(bool enter);
    /// Draws the area again, then runs the completion check.
    void EditorForceChangeScene(std::int32_t areaId);
    /// Draws the area again.
    void DebugReload(std::int32_t areaId);
    /// Development tool: writes the paint buttons' offsets of the shown area.
    void OutPutChildButPos();
    /// View mode: replays the area, then accepts taps and shows the bottom bar.
    void ShowViewScene(std::int32_t areaId);
    /// Replays the area; callBack runs after the replay.
    void ShowViewScene(std::int32_t areaId, bool bIsViewModel, std::function<void()> callBack);
    /// The completion check, 0.1 s later.
    void bSceneCompleted();

    /// The shown area; 0 before the first area.
    std::int32_t m_nCurrentDecoraID() const { return m_CurrentDecoraID; }

    bool m_bViewModel = false;
    bool m_bCanAreasPartClick = false;

private:
    std::int32_t m_CurrentDecoraID = 0;
};

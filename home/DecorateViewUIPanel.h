#pragma once
// DecorateViewUIPanel ("UIManager/DecorationUI/DecorateViewUIPanel"): the full-screen view of a
// finished area, opened from the areas page; its own decoration screen replays the area, and
// "ButReturn" destroys the panel.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>

namespace engine {
class Transform;
}
class DecorationUI;

/// The view panel of a finished area.
class DecorateViewUIPanel : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/DecorationUI/DecorateViewUIPanel";

    DecorateViewUIPanel() = default;
    DecorateViewUIPanel(const DecorateViewUIPanel& other) : ItemBase(other) {}

    /// The open panel, loaded under the UI root when none lives.
    static DecorateViewUIPanel& Instance();
    /// The open panel, or null; never creates one.
    static DecorateViewUIPanel* Existing() { return s_Instance.Get(); }

    /// Shows the panel on the area and replays it.
    void ShowDecorateView(std::int32_t areaId);
    /// Leaves the view: the panel is destroyed and the home pager scrolls again.
    void ExitViewModel();
    /// The bottom offset for the banner.
    void AdaptiveBanner();
    /// The panel closes only through ExitViewModel.
    void CloseUI() override {}

    engine::Ref<engine::Transform> m_Bg;
    engine::Ref<DecorationUI> m_DecorateUI;
    std::int32_t nCacheID = 0;

private:
    static inline engine::Ref<DecorateViewUIPanel> s_Instance;
};

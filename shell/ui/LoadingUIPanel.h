#pragma once
// The loading panel ("UIManager/LoadingUIPanel"): its bar creeps toward 95 % while the boot steps run
// and runs to 100 % once they are done; then it closes, decides whether this is the installation's
// first launch and hands over to the application object. At most one instance.

#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Ref.h"

namespace engine {
class Image;
class Label;
} // namespace engine

class LoadingUIPanel : public ItemBase {
public:
    static constexpr const char* kTemplatePath = "UIManager/LoadingUIPanel";

    LoadingUIPanel() = default;
    LoadingUIPanel(const LoadingUIPanel& other) = default;

    /// The one panel: loaded with its template on first use, binding "ImgLoading/Img" and
    /// "ImgLoading/Txt".
    static LoadingUIPanel& Instance();
    /// The live panel, or null.
    static LoadingUIPanel* Existing() { return s_Instance.Get(); }

    /// Shows the panel with an empty bar and starts advancing it every frame.
    void ShowLoadingUIPanel();
    /// The boot steps are done: the bar runs to 100 %.
    void SetComplete() { TargetProgress = 1.0f; }
    /// One step of the bar.
    void OnUpdate();
    /// Closes the panel and hands over (once).
    void LoadingCompleted();

    float TargetProgress = 0.95f;
    float ProgressSpeed = 2.0f;

private:
    engine::Ref<engine::Image> m_FillImage;
    engine::Ref<engine::Label> m_TxtProg;
    float m_Fill = 0.0f;
    bool m_Completed = false;
    static inline engine::Ref<LoadingUIPanel> s_Instance;
};

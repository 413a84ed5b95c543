#pragma once
// DebugView ("UIManager/Debug/DebugView"): the developer command panel. Made on its first show beside
// the UI root's screen container (so closing every screen leaves it), then only shown and hidden. Its
// command root's children are the commands, each recognised by its name and wired once when the panel
// starts; at every show the root starts hidden and the commands of the current scene are shown.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class InputField;
class TemplateReader;
class TextGraphic;
class Transform;
} // namespace engine

/// The developer command panel.
class DebugView : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIManager/Debug/DebugView";
    /// Child names of our template (the Part leaves them to us).
    static constexpr const char* kCmdRootName = "CmdRoot";
    static constexpr const char* kToggleName = "BtnToggle";
    static constexpr const char* kEditorName = "BtnEditor";
    /// The commands shown in the home and game scenes; every other child stays hidden.
    static const std::array<std::string_view, 25>& VisibleCommands();
    /// The item grid's ids, in row order.
    static constexpr std::array<std::int32_t, 10> kItemIds = {10011, 10012, 10013, 10014, 20011,
                                                              20012, 20013, 99991, 99993, 99994};

    /// Flipped by "IsOpenJumpLevel"; nothing else reads it.
    static inline bool IsShowJumpLevelAndWave = true;
    static inline bool IsDebugJumpLevel = false;
    /// The one panel, made on the first show.
    static inline engine::Ref<DebugView> mInstance;

    engine::Ref<engine::TextGraphic> isBlackBgLabel;
    engine::Ref<engine::TextGraphic> levelHardTip;
    engine::Ref<engine::TextGraphic> jumpHardLevelTip;
    engine::Ref<engine::Transform> CmdRootTrans;
    engine::Ref<engine::TextGraphic> txtLife;
    engine::Ref<engine::TextGraphic> txtCoin;
    engine::Ref<engine::TextGraphic> txtStar;
    engine::Ref<engine::Transform> addItemView;
    engine::Ref<engine::Transform> _levelEditorT;
    engine::Ref<engine::TextGraphic> m_txtAreasLayer;
    std::int32_t nFightBg = 0;
    std::int32_t nMax = 17;
    std::int32_t m_nTestLevel = 0;
    engine::Ref<engine::TextGraphic> m_TxtTestWin;

    /// Shows the panel when there is none or it is hidden, else hides it.
    static void ToggleShow();
    /// Makes the panel when there is none (a missing template keeps none, and the next show tries
    /// again), then shows it.
    static void ShowView();
    static void HideView();
    /// Shows or hides the panel when there is one.
    static void IsShowView(bool show);
    /// The statics as a new process has them.
    static void ResetStatics();

    /// Flips the command root; when it opens, the page labels are refreshed.
    void ToggleView();
    void HideCmdPanel();
    void OnEditorClick() { HideCmdPanel(); }
    /// Shows exactly the commands of the current scene.
    void Refresh();

    static void ReadTemplate(engine::TemplateReader&, DebugView&) {}

protected:
    void Awake() override;
    void Start() override;

private:
    void Show();
    void InitCmd();
    void WireCommand(engine::GameObject& command);
    void WireItemView();
    void WireItemRow(engine::GameObject& row, std::int32_t id);
    void RefreshPageLabels();
    bool m_Wired = false;
};

/// A command's control by direct path below it, or null.
engine::GameObject* DebugDirectChild(engine::GameObject& command, std::string_view path);
/// A typed integer: invariant culture, the whole text; a text that does not parse, or a value the
/// command refuses, clears the field.
bool DebugReadInt(engine::InputField& field, std::int32_t& value);

#pragma once
// TipDialog ("UIManager/BattleUI/TipDialog"): a one-line tip any screen can show. The one instance is
// reused while it lives: closing keeps it, so the next tip opens the same object until a scene load
// destroys it.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <string>

namespace engine {
class TemplateReader;
class TextGraphic;
} // namespace engine

/// What a template sets on a TipDialog (see ReadTemplate).
struct TipDialogFields {
    std::string m_TxtTipPath = "Frame/TxtTip";

    bool operator==(const TipDialogFields&) const = default;
};

/// What a TipDialog binds; a copy starts without it.
struct TipDialogRuntime {
    /// The text control (template field "txtTip", a path below the dialog).
    engine::Ref<engine::TextGraphic> txtTip;
};

/// The tip dialog.
class TipDialog : public DialogBase, private TipDialogFields, public engine::RuntimeOnly<TipDialogRuntime> {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/TipDialog";

    TipDialog() = default;
    using Fields = TipDialogFields;
    TipDialog(const TipDialog& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Shows tip, loading the dialog when none lives.
    static void ShowView(const std::string& tip);
    /// The live tip dialog, open or closed, or null.
    static TipDialog* Instance() { return s_Instance.Get(); }

    /// Opens with the base's animation and sets the text.
    void Show(const std::string& tip);
    /// Closing hides the dialog and keeps it for the next tip.
    void Close() override { Hide(); }
    void OnMaskClick() override { Hide(); }

    static void ReadTemplate(engine::TemplateReader& reader, TipDialog& dialog);

protected:
    void OnItemAwake() override;

private:
    static inline engine::Ref<TipDialog> s_Instance;
};

/// The winning-streak quit warning: content and buttons come from its template.
class WinningStreakQuit : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/WinningStreakQuit";
};

/// The winning-streak tip: content and buttons come from its template.
class WinningStreakTip : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/BattleUI/WinningStreakTip";
};

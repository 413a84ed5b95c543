#pragma once
// The language picker: one entry per language, the current one marked; choosing one switches to it
// and closes the picker, which stays built for the next opening.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "home/I18n.h"

#include <string>
#include <vector>

class LanguageItem;

namespace engine {
class TemplateReader;
}

/// The language picker dialog.
class SetLanguage : public DialogBase {
public:
    /// Template of the picker.
    static constexpr const char* kPath = "UIManager/SettingUIPanel/SetLanguage";
    /// Template of one entry.
    static constexpr const char* kItemPath = "UIManager/SettingUIPanel/LanguageItem";

    /// Opens the picker, building it on first use and reusing it while it lives.
    static void ShowView();
    /// Chooses lan in the open picker; nothing without one.
    static void SelectLanguage(LanguageType lan);
    /// The picker while it lives, or null.
    static SetLanguage* Instance() { return mInstance.Get(); }

    /// Marks lan, switches the language to it and closes the picker.
    void OnSelectLanguage(LanguageType lan);

    /// Parent of the entries (template field "content", a path below the dialog).
    engine::Ref<engine::Transform> Content;
    std::vector<engine::Ref<LanguageItem>> LanItems;

    static void ReadTemplate(engine::TemplateReader& reader, SetLanguage& dialog);

protected:
    void OnItemAwake() override;

private:
    static inline engine::Ref<SetLanguage> mInstance;
    std::string m_ContentPath = "Frame/Content";
    bool m_Built = false;
};

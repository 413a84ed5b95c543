#pragma once
// GameQuitTipPanel ("GameUI/GameQuitTipPanel"): warns what quitting a started level costs before it
// ends as a loss; quit steps through the pages first.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "shell/ui/LossWarningPages.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

/// What a template sets on a GameQuitTipPanel (see ReadTemplate).
struct GameQuitTipPanelFields {
    std::string m_HeartMaxPath;
    std::array<std::string, 3> m_ButtonPaths{"Frame/BtnClose", "Frame/BtnStay", "Frame/BtnQuit"};

    bool operator==(const GameQuitTipPanelFields&) const = default;
};

/// What a GameQuitTipPanel keeps for itself while it runs; a copy starts without it.
struct GameQuitTipPanelOwnRuntime {
    engine::Ref<engine::Transform> m_HeartMax;
    int mTipIdx = -1;
    std::map<int, bool> nextIdsMap;
    std::vector<std::string> m_Missing;
};

class GameQuitTipPanel : public DialogBase,
                         private GameQuitTipPanelFields,
                         private engine::RuntimeOnly<GameQuitTipPanelOwnRuntime> {
public:
    GameQuitTipPanel() = default;
    using Fields = GameQuitTipPanelFields;
    GameQuitTipPanel(const GameQuitTipPanel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void OnBtnCloseClick();
    void OnBtnStayClick();
    void OnBtnQuitClick();

    int TipIdx() const { return mTipIdx; }
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// Template fields: the loss list's cells and holders, "m_HeartMax", "m_QuitTips" (page paths) and
    /// "BtnClose", "BtnStay", "BtnQuit" (the buttons wired to the three handlers).
    static void ReadTemplate(engine::TemplateReader& reader, GameQuitTipPanel& panel);

protected:
    void OnItemAwake() override;

private:
    LossWarningPages m_Pages;
};

#pragma once
// GameQuitTipPanel ("GameUI/GameQuitTipPanel"): warns what quitting a started level costs before it
// ends as a loss; quit steps through the pages first.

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

class GameQuitTipPanel : public DialogBase {
public:
    GameQuitTipPanel() = default;
    GameQuitTipPanel(const GameQuitTipPanel& other)
        : DialogBase(other),
          m_Pages(other.m_Pages),
          m_HeartMaxPath(other.m_HeartMaxPath),
          m_ButtonPaths(other.m_ButtonPaths)
    {}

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
    std::string m_HeartMaxPath;
    std::array<std::string, 3> m_ButtonPaths{"Frame/BtnClose", "Frame/BtnStay", "Frame/BtnQuit"};
    engine::Ref<engine::Transform> m_HeartMax;
    int mTipIdx = -1;
    std::map<int, bool> nextIdsMap;
    std::vector<std::string> m_Missing;
};

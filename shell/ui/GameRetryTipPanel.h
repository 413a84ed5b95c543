#pragma once
// GameRetryTipPanel ("GameUI/GameRetryTipPanel"): warns what restarting the level costs (a life and the
// level's progress) before it restarts as a loss.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "shell/ui/LossWarningPages.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class TemplateReader;
class Transform;
} // namespace engine

/// What a template sets on a GameRetryTipPanel (see ReadTemplate).
struct GameRetryTipPanelFields {
    std::string m_HeartMaxPath;

    bool operator==(const GameRetryTipPanelFields&) const = default;
};

/// What a GameRetryTipPanel keeps for itself while it runs; a copy starts without it.
struct GameRetryTipPanelOwnRuntime {
    engine::Ref<engine::Transform> m_HeartMax;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_retry;
    int mTipIdx = -1;
    std::map<int, bool> nextIdsMap;
    std::vector<std::string> m_Missing;
};

class GameRetryTipPanel : public DialogBase,
                          private GameRetryTipPanelFields,
                          private engine::RuntimeOnly<GameRetryTipPanelOwnRuntime> {
public:
    GameRetryTipPanel() = default;
    using Fields = GameRetryTipPanelFields;
    GameRetryTipPanel(const GameRetryTipPanel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    int TipIdx() const { return mTipIdx; }
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// Template fields: the loss list's cells and holders, "m_HeartMax" and "m_QuitTips" (page paths).
    static void ReadTemplate(engine::TemplateReader& reader, GameRetryTipPanel& panel);

protected:
    void OnItemAwake() override;

private:
    void OnRetry();
    static void Replay();

    LossWarningPages m_Pages;
};

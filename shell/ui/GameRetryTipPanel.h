#pragma once
// GameRetryTipPanel ("GameUI/GameRetryTipPanel"): warns what restarting the level costs (a life and the
// level's progress) before it restarts as a loss.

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

class GameRetryTipPanel : public DialogBase {
public:
    GameRetryTipPanel() = default;
    GameRetryTipPanel(const GameRetryTipPanel& other)
        : DialogBase(other), m_Pages(other.m_Pages), m_HeartMaxPath(other.m_HeartMaxPath)
    {}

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
    std::string m_HeartMaxPath;
    engine::Ref<engine::Transform> m_HeartMax;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_retry;
    int mTipIdx = -1;
    std::map<int, bool> nextIdsMap;
    std::vector<std::string> m_Missing;
};

#pragma once
// GameFailPanel ("GameUI/GameFailPanel"): the last screen of a lost level: the level number, whether a
// life was lost, and replay (a life needed) or home, both behind an interstitial.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
class SkeletonGraphic;
class TemplateReader;
} // namespace engine

class GameFailPanel : public DialogBase {
public:
    GameFailPanel() = default;
    GameFailPanel(const GameFailPanel& other) : DialogBase(other) {}

    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    static void ReadTemplate(engine::TemplateReader&, GameFailPanel&) {}

protected:
    void OnItemAwake() override;

private:
    void FillView();
    void OnReplay();
    void OnClose();

    engine::Ref<engine::Button> btn_replay;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Label> txt_title;
    engine::Ref<engine::GameObject> lifeMax;
    engine::Ref<engine::GameObject> lifeSub;
    engine::Ref<engine::SkeletonGraphic> spineNode;
    bool m_Acting = false;
    std::vector<std::string> m_Missing;
};

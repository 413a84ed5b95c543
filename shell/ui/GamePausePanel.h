#pragma once
// The pause dialog ("GameUI/GamePausePanel"). The level run opens it by path; it holds the three sound switches and resumes, replays or quits.
// This is the dialog's base form: a registered dialog with no behaviour of its own yet.

#include "foundation/ui_base/DialogBase.h"

namespace engine {
class TemplateReader;
}

class GamePausePanel : public DialogBase {
public:
    GamePausePanel() = default;
    GamePausePanel(const GamePausePanel& other) = default;

    static void ReadTemplate(engine::TemplateReader&, GamePausePanel&) {}
};

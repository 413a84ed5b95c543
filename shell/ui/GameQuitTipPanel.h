#pragma once
// The quit warning ("GameUI/GameQuitTipPanel"). The level run opens it by path; it resumes, or quits the level as a loss.
// This is the dialog's base form: a registered dialog with no behaviour of its own yet.

#include "foundation/ui_base/DialogBase.h"

namespace engine {
class TemplateReader;
}

class GameQuitTipPanel : public DialogBase {
public:
    GameQuitTipPanel() = default;
    GameQuitTipPanel(const GameQuitTipPanel& other) = default;

    static void ReadTemplate(engine::TemplateReader&, GameQuitTipPanel&) {}
};

#pragma once
// The fail panel ("GameUI/GameFailPanel"). The level run opens it by path; it replays the level or leaves it.
// This is the dialog's base form: a registered dialog with no behaviour of its own yet.

#include "foundation/ui_base/DialogBase.h"

namespace engine {
class TemplateReader;
}

class GameFailPanel : public DialogBase {
public:
    GameFailPanel() = default;
    GameFailPanel(const GameFailPanel& other) = default;

    static void ReadTemplate(engine::TemplateReader&, GameFailPanel&) {}
};

#pragma once
// The win panel ("GameUI/GameWinPanel"). The level run opens it by path; it claims the win reward and leads to the next level or home.
// This is the dialog's base form: a registered dialog with no behaviour of its own yet.

#include "foundation/ui_base/DialogBase.h"

namespace engine {
class TemplateReader;
}

class GameWinPanel : public DialogBase {
public:
    GameWinPanel() = default;
    GameWinPanel(const GameWinPanel& other) = default;

    static void ReadTemplate(engine::TemplateReader&, GameWinPanel&) {}
};

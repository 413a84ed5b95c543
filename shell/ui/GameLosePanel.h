#pragma once
// The lose and revive panel ("GameUI/GameLosePanel"). The level run opens it by path; it offers a revive for coins or an advert, or the fail panel.
// This is the dialog's base form: a registered dialog with no behaviour of its own yet.

#include "foundation/ui_base/DialogBase.h"

namespace engine {
class TemplateReader;
}

class GameLosePanel : public DialogBase {
public:
    GameLosePanel() = default;
    GameLosePanel(const GameLosePanel& other) = default;

    static void ReadTemplate(engine::TemplateReader&, GameLosePanel&) {}
};

#pragma once
// The retry warning ("GameUI/GameRetryTipPanel"). The level run opens it by path; it resumes, or restarts the level as a loss.
// This is the dialog's base form: a registered dialog with no behaviour of its own yet.

#include "foundation/ui_base/DialogBase.h"

namespace engine {
class TemplateReader;
}

class GameRetryTipPanel : public DialogBase {
public:
    GameRetryTipPanel() = default;
    GameRetryTipPanel(const GameRetryTipPanel& other) = default;

    static void ReadTemplate(engine::TemplateReader&, GameRetryTipPanel&) {}
};

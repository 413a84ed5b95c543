#pragma once
// The refill-lives dialog ("UIManager/BattleUI/MoreLife"), at most one instance, opened when a level is
// entered without lives. This is the dialog's base form: ShowView builds it under the UI root (not an
// open page) and shows it; closing it runs the caller's callback.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <functional>

namespace engine {
class TemplateReader;
}

class MoreLife : public DialogBase {
public:
    static constexpr const char* kTemplatePath = "UIManager/BattleUI/MoreLife";

    MoreLife() = default;
    MoreLife(const MoreLife& other) = default;

    /// Builds the one instance when there is none, then ShowEx(closeCallback, withCoin).
    static void ShowView(std::function<void()> closeCallback, bool withCoin);
    /// The live instance, or null.
    static MoreLife* Instance() { return s_Instance.Get(); }
    /// Shows the dialog; closeCallback runs when it closes.
    void ShowEx(std::function<void()> closeCallback, bool withCoin);

    static void ReadTemplate(engine::TemplateReader&, MoreLife&) {}

private:
    static inline engine::Ref<MoreLife> s_Instance;
};

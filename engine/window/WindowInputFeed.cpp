/*
 * Holds window actions in a queue and passes them to the game in frame-sized shares. Push appends;
 * DeliverFrame finds where this frame's share ends, takes it off the queue and applies it in order
 * of arrival. Pointer, wheel and key actions are queued on Input, text and two editing keys change
 * the focused field, and the rest call the application directly.
 */
#include "engine/window/WindowInputFeed.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

#include <iterator>
#include <set>
#include <utility>

namespace engine {

namespace {

// Returns the first field that is focused and editable, or null; a focused read-only field is
// passed over, so typing leaves it alone.
InputField* FocusedField(Application& app)
{
    for (InputField* field : app.FindObjectsOfType<InputField>()) {
        if (field->IsFocused() && !field->ReadOnly()) {
            return field;
        }
    }
    return nullptr;
}

// The text without its last UTF-8 character.
std::string WithoutLastCharacter(std::string text)
{
    // Continuation bytes have the form 10xxxxxx, so bytes are dropped up to and including the
    // first that has not. For "é" (C3 A9), A9 goes and the loop continues, then C3 goes and it
    // stops. Empty text stays empty.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0u) != 0x80u) {
            break;
        }
    }
    return text;
}

// Edits happen at the end of the text, with no caret position; without a focused field the action
// has no effect here.
void EditField(Application& app, const WindowAction& action)
{
    InputField* field = FocusedField(app);
    if (field == nullptr) {
        return;
    }
    if (action.kind == WindowAction::Kind::Text) {
        field->SetText(field->Text() + action.text);
    } else if (action.key == KeyCode::Backspace) {
        field->SetText(WithoutLastCharacter(field->Text()));
    } else if (action.key == KeyCode::Return) {
        field->DeactivateInputField();
    }
}

void Apply(Application& app, const WindowAction& action)
{
    switch (action.kind) {
    case WindowAction::Kind::MousePosition: Input::QueueMousePosition(action.position); break;
    case WindowAction::Kind::MouseButton: Input::QueueMouseButton(action.button, action.on); break;
    case WindowAction::Kind::Scroll: Input::QueueScroll(action.wheel); break;
    case WindowAction::Kind::Key:
        Input::QueueKey(action.key, action.on);
        // Presses only: the release of Backspace would otherwise erase a second character.
        if (action.on && (action.key == KeyCode::Backspace || action.key == KeyCode::Return)) {
            EditField(app, action);
        }
        break;
    case WindowAction::Kind::Text: EditField(app, action); break;
    case WindowAction::Kind::Quit: app.Quit(); break;
    case WindowAction::Kind::Focus: app.SetFocus(action.on); break;
    case WindowAction::Kind::Pause: app.SetPaused(action.on); break;
    }
}

} // namespace

void WindowInputFeed::Push(const std::vector<WindowAction>& actions)
{
    m_Waiting.insert(m_Waiting.end(), actions.begin(), actions.end());
}

std::vector<WindowAction> WindowInputFeed::DeliverFrame(Application& app)
{
    // This frame takes everything up to a second change of one button or key.
    std::size_t end = 0;
    // When left down and left up arrive together, the first insert of button 0 succeeds and the
    // second fails, so the press goes out now and the release opens the next frame's share.
    std::set<int> buttons;
    std::set<KeyCode> keys;
    for (; end < m_Waiting.size(); ++end) {
        const WindowAction& next = m_Waiting[end];
        if (next.kind == WindowAction::Kind::MouseButton && !buttons.insert(next.button).second) {
            // The pointer position that came with the button waits with it.
            if (end > 0 && m_Waiting[end - 1].kind == WindowAction::Kind::MousePosition) {
                // The end cannot fall to 0 here: the button's first change lies before this
                // position and is delivered, so the queue always moves on.
                --end;
            }
            break;
        }
        if (next.kind == WindowAction::Kind::Key && !keys.insert(next.key).second) {
            break;
        }
    }
    std::vector<WindowAction> delivered(std::make_move_iterator(m_Waiting.begin()),
                                        std::make_move_iterator(m_Waiting.begin() + static_cast<std::ptrdiff_t>(end)));
    // The entries just moved from are removed before Apply calls into the game, so the queue holds
    // only whole actions by then.
    m_Waiting.erase(m_Waiting.begin(), m_Waiting.begin() + static_cast<std::ptrdiff_t>(end));
    for (const WindowAction& action : delivered) {
        Apply(app, action);
    }
    return delivered;
}

} // namespace engine

#pragma once
// InputField: a text the player types. A click focuses it; the text shows in its text label (as
// stars for passwords) and the placeholder shows while it is empty; leaving the field ends the edit.
// Headless there is no keyboard: typing is SetText while focused (the test driver does that).

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Graphic;
class TextGraphic;

/// A text entry control.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };

    InputField() = default;
    /// A copy takes the settings and the text, not the listeners.
    InputField(const InputField& other) = default;

    const std::string& Text() const { return m_Fields.text; }
    /// Sets the text (cut to the character limit) and tells the value listeners when it changed.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    /// Most characters (UTF-8 code points) kept; 0 is no limit.
    int CharacterLimit() const { return m_Fields.characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return m_Fields.contentType; }
    void SetContentType(ContentType type);
    bool ReadOnly() const { return m_Fields.readOnly; }
    void SetReadOnly(bool value) { m_Fields.readOnly = value; }
    bool IsFocused() const { return m_Runtime.focused; }

    TextGraphic* TextComponent() const;
    void SetTextComponent(TextGraphic* label);
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* graphic);

    /// Called with the text whenever it changes.
    Event<const std::string&>& OnValueChanged() { return m_Runtime.onValueChanged; }
    /// Called with the text when an edit ends.
    Event<const std::string&>& OnEndEdit() { return m_Runtime.onEndEdit; }

    /// Focuses the field (refused while not interactable).
    void ActivateInputField();
    /// Ends the edit: unfocuses and tells the end-edit listeners.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;

    /// Template fields: text, characterLimit, contentType, readOnly, textComponent and placeholder
    /// (paths), and those of Selectable.
    static void ReadTemplate(TemplateReader& reader, InputField& field);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void ShowText();

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::string text;
        int characterLimit = 0;
        ContentType contentType = ContentType::Standard;
        bool readOnly = false;
        BoundRef<TextGraphic> textComponent;
        BoundRef<Graphic> placeholder;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        bool focused = false;
        Event<const std::string&> onValueChanged;
        Event<const std::string&> onEndEdit;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

#pragma once
// InputField: a text the player types. A click focuses it; the text shows in its text label (as
// stars for passwords) and the placeholder shows while it is empty; leaving the field ends the edit.
// Headless there is no keyboard: typing is SetText while focused (the test driver does that).

#include "engine/arch/Event.h"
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
    InputField(const InputField& other);

    const std::string& Text() const { return m_Text; }
    /// Sets the text (cut to the character limit) and tells the value listeners when it changed.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    /// Most characters (UTF-8 code points) kept; 0 is no limit.
    int CharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return m_ContentType; }
    void SetContentType(ContentType type);
    bool ReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool value) { m_ReadOnly = value; }
    bool IsFocused() const { return m_Focused; }

    TextGraphic* TextComponent() const;
    void SetTextComponent(TextGraphic* label);
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* graphic);

    /// Called with the text whenever it changes.
    Event<const std::string&>& OnValueChanged() { return m_OnValueChanged; }
    /// Called with the text when an edit ends.
    Event<const std::string&>& OnEndEdit() { return m_OnEndEdit; }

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

    std::string m_Text;
    int m_CharacterLimit = 0;
    ContentType m_ContentType = ContentType::Standard;
    bool m_ReadOnly = false;
    bool m_Focused = false;
    std::string m_TextComponentPath;
    Ref<TextGraphic> m_TextComponent;
    std::string m_PlaceholderPath;
    Ref<Graphic> m_Placeholder;
    Event<const std::string&> m_OnValueChanged;
    Event<const std::string&> m_OnEndEdit;
};

} // namespace engine

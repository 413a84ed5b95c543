/*
 * Keeps an edited text, its focus state and the two graphics that show it in step. The setters
 * that change the text or its limit go through Set, which cuts, stores, redraws and then tells the
 * listeners. A template only stores raw values and component paths, so Awake has to resolve the
 * paths and apply the limit before the first draw. Focus starts with a left click or a direct call
 * and ends through DeactivateInputField, which disabling the component also calls.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextGraphic.h"

namespace engine {

namespace {

// Cuts a UTF-8 text after count code points.
std::string CutToCodePoints(std::string text, int count)
{
    // Zero or less means no limit, so a negative value read from a template cuts nothing either.
    if (count <= 0) {
        return text;
    }
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx; any other byte starts a code point. With
        // count 2, "héllo" is cut at byte 3, where the first "l" starts, leaving "hé" whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) {
                text.resize(i);
                return text;
            }
            ++seen;
        }
    }
    return text;
}

std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace

void InputField::SetCharacterLimit(int limit)
{
    m_Fields.characterLimit = limit < 0 ? 0 : limit;
    // Cuts the current text again; listeners hear of it only if it got shorter. Raising the limit
    // does not bring back characters cut earlier.
    Set(m_Fields.text, true);
}

void InputField::SetContentType(ContentType type)
{
    m_Fields.contentType = type;
    ShowText();
}

TextGraphic* InputField::TextComponent() const { return m_Fields.textComponent.ref.Get(); }

void InputField::SetTextComponent(TextGraphic* label)
{
    m_Fields.textComponent.ref = Ref<TextGraphic>(label);
    // Awake resolves any non-empty path, so a path left here would replace the label set by code.
    m_Fields.textComponent.path.clear();
    ShowText();
}

Graphic* InputField::Placeholder() const { return m_Fields.placeholder.ref.Get(); }

void InputField::SetPlaceholder(Graphic* graphic)
{
    m_Fields.placeholder.ref = Ref<Graphic>(graphic);
    m_Fields.placeholder.path.clear();
    ShowText();
}

void InputField::Set(std::string text, bool notify)
{
    text = CutToCodePoints(std::move(text), m_Fields.characterLimit);
    // Compared after the cut, so typing past a full limit changes nothing and notifies nobody.
    if (text == m_Fields.text) {
        return;
    }
    m_Fields.text = std::move(text);
    ShowText();
    if (notify) {
        m_Runtime.onValueChanged.Invoke(m_Fields.text);
    }
}

void InputField::ShowText()
{
    const bool hidden = m_Fields.contentType == ContentType::Password || m_Fields.contentType == ContentType::Pin;
    if (TextGraphic* label = m_Fields.textComponent.ref.Get()) {
        // One star per code point, not per byte: "né" is three bytes but shows two stars.
        label->SetText(hidden ? std::string(CodePoints(m_Fields.text), '*') : m_Fields.text);
    }
    if (Graphic* placeholder = m_Fields.placeholder.ref.Get()) {
        placeholder->SetEnabled(m_Fields.text.empty());
    }
}

void InputField::ActivateInputField()
{
    if (IsActiveAndEnabled() && IsInteractable() && !m_Fields.readOnly) {
        m_Runtime.focused = true;
    }
}

void InputField::DeactivateInputField()
{
    if (!m_Runtime.focused) {
        return;
    }
    // Cleared before the listeners run, so one that calls back into this method returns at once
    // and the edit ends only once.
    m_Runtime.focused = false;
    m_Runtime.onEndEdit.Invoke(m_Fields.text);
}

void InputField::OnPointerClick(PointerEventData& data)
{
    if (data.button == PointerButton::Left) {
        ActivateInputField();
    }
}

void InputField::Awake()
{
    Selectable::Awake();
    if (!m_Fields.textComponent.path.empty()) {
        m_Fields.textComponent.ref = ResolveComponentPath<TextGraphic>(*this, m_Fields.textComponent.path, "label");
    }
    if (!m_Fields.placeholder.path.empty()) {
        m_Fields.placeholder.ref = ResolveComponentPath<Graphic>(*this, m_Fields.placeholder.path, "graphic");
    }
    // Assigned directly instead of through Set, which would notify listeners and would skip
    // ShowText when the text already fits.
    m_Fields.text = CutToCodePoints(m_Fields.text, m_Fields.characterLimit);
    ShowText();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    // An edit in progress ends here too, so end-edit listeners are told when the field is disabled
    // while focused.
    DeactivateInputField();
}

void InputField::ReadTemplate(TemplateReader& reader, InputField& field)
{
    Selectable::ReadTemplate(reader, field);
    reader("text", field.m_Fields.text)("characterLimit", field.m_Fields.characterLimit)("readOnly",
                                                                                         field.m_Fields.readOnly);
    // Only the paths are stored here; Awake turns them into references.
    reader("textComponent", field.m_Fields.textComponent.path)("placeholder", field.m_Fields.placeholder.path);
    ReadEnumField<ContentType>(reader, "contentType", field.m_Fields.contentType,
                               {{"Standard", ContentType::Standard},
                                {"Autocorrected", ContentType::Autocorrected},
                                {"IntegerNumber", ContentType::IntegerNumber},
                                {"DecimalNumber", ContentType::DecimalNumber},
                                {"Alphanumeric", ContentType::Alphanumeric},
                                {"Name", ContentType::Name},
                                {"EmailAddress", ContentType::EmailAddress},
                                {"Password", ContentType::Password},
                                {"Pin", ContentType::Pin}});
}

} // namespace engine

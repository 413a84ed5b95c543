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
    if (count <= 0) {
        return text;
    }
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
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

InputField::InputField(const InputField& other)
    : Selectable(other),
      m_Text(other.m_Text),
      m_CharacterLimit(other.m_CharacterLimit),
      m_ContentType(other.m_ContentType),
      m_ReadOnly(other.m_ReadOnly),
      m_TextComponentPath(other.m_TextComponentPath),
      m_TextComponent(other.m_TextComponentPath.empty() ? other.m_TextComponent : Ref<TextGraphic>()),
      m_PlaceholderPath(other.m_PlaceholderPath),
      m_Placeholder(other.m_PlaceholderPath.empty() ? other.m_Placeholder : Ref<Graphic>())
{}

void InputField::SetCharacterLimit(int limit)
{
    m_CharacterLimit = limit < 0 ? 0 : limit;
    Set(m_Text, true);
}

void InputField::SetContentType(ContentType type)
{
    m_ContentType = type;
    ShowText();
}

TextGraphic* InputField::TextComponent() const { return m_TextComponent.Get(); }

void InputField::SetTextComponent(TextGraphic* label)
{
    m_TextComponent = Ref<TextGraphic>(label);
    m_TextComponentPath.clear();
    ShowText();
}

Graphic* InputField::Placeholder() const { return m_Placeholder.Get(); }

void InputField::SetPlaceholder(Graphic* graphic)
{
    m_Placeholder = Ref<Graphic>(graphic);
    m_PlaceholderPath.clear();
    ShowText();
}

void InputField::Set(std::string text, bool notify)
{
    text = CutToCodePoints(std::move(text), m_CharacterLimit);
    if (text == m_Text) {
        return;
    }
    m_Text = std::move(text);
    ShowText();
    if (notify) {
        m_OnValueChanged.Invoke(m_Text);
    }
}

void InputField::ShowText()
{
    const bool hidden = m_ContentType == ContentType::Password || m_ContentType == ContentType::Pin;
    if (TextGraphic* label = m_TextComponent.Get()) {
        label->SetText(hidden ? std::string(CodePoints(m_Text), '*') : m_Text);
    }
    if (Graphic* placeholder = m_Placeholder.Get()) {
        placeholder->SetEnabled(m_Text.empty());
    }
}

void InputField::ActivateInputField()
{
    if (IsActiveAndEnabled() && IsInteractable() && !m_ReadOnly) {
        m_Focused = true;
    }
}

void InputField::DeactivateInputField()
{
    if (!m_Focused) {
        return;
    }
    m_Focused = false;
    m_OnEndEdit.Invoke(m_Text);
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
    if (!m_TextComponentPath.empty()) {
        m_TextComponent = ResolveComponentPath<TextGraphic>(*this, m_TextComponentPath, "label");
    }
    if (!m_PlaceholderPath.empty()) {
        m_Placeholder = ResolveComponentPath<Graphic>(*this, m_PlaceholderPath, "graphic");
    }
    m_Text = CutToCodePoints(m_Text, m_CharacterLimit);
    ShowText();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::ReadTemplate(TemplateReader& reader, InputField& field)
{
    Selectable::ReadTemplate(reader, field);
    reader("text", field.m_Text)("characterLimit", field.m_CharacterLimit)("readOnly", field.m_ReadOnly);
    reader("textComponent", field.m_TextComponentPath)("placeholder", field.m_PlaceholderPath);
    ReadEnumField<ContentType>(reader, "contentType", field.m_ContentType,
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

#pragma once
// A text bound to a language-table key.

#include "engine/core/Component.h"

#include <string>

/// The label on its object shows the text of Key in the current language.
class I18nText : public engine::Component {
public:
    const std::string& Key() const { return m_Key; }
    void SetKey(std::string key) { m_Key = std::move(key); }

private:
    std::string m_Key;
};

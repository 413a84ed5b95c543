#pragma once
// The language tables. This header holds only what the configuration records ask: a text by key,
// empty until the language tables are loaded.

#include <string>
#include <string_view>

/// The current language's texts.
class I18n {
public:
    I18n() = delete;

    /// The text of the key in the current language; empty when the key is missing.
    static std::string GetValue(std::string_view key);
    /// Picks the language and loads its table; nothing to load until the language tables exist.
    static void Init() {}
};

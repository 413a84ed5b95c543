#pragma once
// DES-CBC (PKCS#7) encryption of short texts into Base64, with the default key and the initialisation
// vector read from the setting "App/EncryUtilsConfig" ({"EncryKey": 8 characters, "Keys": 8 bytes}).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EncryUtils {

/// The setting's default key, or nothing when the setting is missing or malformed (logged).
std::optional<std::string> EncryKey();
/// The setting's 8-byte initialisation vector, or nothing when the setting is missing or malformed.
std::optional<std::vector<std::uint8_t>> Keys();

/// Base64 of the DES-encrypted UTF-8 bytes, keyed by the first 8 characters of key (the setting's key
/// when none is given). Any failure is logged and gives nothing, never the plain text.
std::optional<std::string> EncryptDES(std::string_view encryptString,
                                      std::optional<std::string_view> key = std::nullopt);
/// The text decrypted from Base64 with the whole key, which must be 8 bytes (the setting's key when
/// none is given). Any failure (bad Base64, key, padding) is logged and gives nothing.
std::optional<std::string> DecryptDES(std::string_view decryptString,
                                      std::optional<std::string_view> key = std::nullopt);

} // namespace EncryUtils

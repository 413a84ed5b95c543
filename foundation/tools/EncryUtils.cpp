/*
 * Encrypts and decrypts short texts with DES-CBC, carrying the cipher bytes as Base64. Both
 * directions request the setting, settle the key and run the cipher, and they log and return
 * nothing at the first step that fails. The setting is needed even when the caller brings a key,
 * because the initialisation vector comes only from there.
 */
#include "foundation/tools/EncryUtils.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/logging/LogTools.h"

#include <algorithm>

namespace EncryUtils {

namespace {

constexpr const char* kSettingPath = "App/EncryUtilsConfig";

// Keys holds the initialisation vector, not keys. Its numbers are ints so that LoadSetting can
// refuse 256 or -1 before they are narrowed to bytes.
struct CipherSetting {
    std::string EncryKey;
    std::vector<int> Keys;
};

template <class A>
void JsonFields(A& a, CipherSetting& s)
{
    a("EncryKey", s.EncryKey)("Keys", s.Keys);
}

std::optional<CipherSetting> LoadSetting()
{
    const std::optional<engine::Json> json = engine::Resources::LoadJson(kSettingPath);
    CipherSetting setting;
    std::string error;
    if (!json || !engine::FromJson(*json, setting, &error)) {
        engine::Log::Error(std::string("EncryUtils: the setting ") + kSettingPath + " cannot be read " + error);
        return std::nullopt;
    }
    // The vector must fill exactly one DES block, which is 8 bytes. The length of EncryKey is not
    // checked here; each direction applies its own rule to it.
    const bool ivOk = setting.Keys.size() == 8 &&
                      std::all_of(setting.Keys.begin(), setting.Keys.end(), [](int b) { return b >= 0 && b <= 255; });
    if (!ivOk) {
        engine::Log::Error(std::string("EncryUtils: ") + kSettingPath + " needs \"Keys\" of 8 bytes");
        return std::nullopt;
    }
    return setting;
}

// The first count characters (UTF-8 sequences) of a text, or nothing when it has fewer.
std::optional<std::string> FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; characters < count; ++characters) {
        if (end >= text.size()) {
            return std::nullopt;
        }
        ++end;
        // Bytes of the form 10xxxxxx continue the character before them, so they are passed
        // together with its first byte. For "é1" and a count of 1, end moves from 0 to 2 and both
        // bytes of "é" are kept.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return std::string(text.substr(0, end));
}

std::optional<std::string> Fail(const char* message)
{
    LogTools::LogError(message);
    return std::nullopt;
}

} // namespace

std::optional<std::string> EncryKey()
{
    const auto setting = LoadSetting();
    return setting ? std::optional<std::string>(setting->EncryKey) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Keys()
{
    const auto setting = LoadSetting();
    if (!setting) {
        return std::nullopt;
    }
    // Narrowing to bytes loses nothing, since LoadSetting lets only 0 to 255 through.
    return std::vector<std::uint8_t>(setting->Keys.begin(), setting->Keys.end());
}

std::optional<std::string> EncryptDES(std::string_view encryptString, std::optional<std::string_view> key)
{
    constexpr const char* kError = "StringEncrypt/EncryptDES()/ Encrypt error!";
    const auto setting = LoadSetting();
    if (!setting) {
        return Fail(kError);
    }
    const auto keyText = FirstCharacters(key.value_or(setting->EncryKey), 8);
    if (!keyText) {
        return Fail(kError);
    }
    const engine::Bytes iv(setting->Keys.begin(), setting->Keys.end());
    const auto cipher = engine::Crypto::DesCbcEncrypt(engine::ToBytes(encryptString), engine::ToBytes(*keyText), iv);
    if (!cipher) {
        return Fail(kError);
    }
    return engine::Base64::Encode(*cipher);
}

std::optional<std::string> DecryptDES(std::string_view decryptString, std::optional<std::string_view> key)
{
    constexpr const char* kError = "StringEncrypt/DecryptDES()/ Decrypt error!";
    const auto setting = LoadSetting();
    if (!setting) {
        return Fail(kError);
    }
    const std::string keyText(key.value_or(setting->EncryKey));
    // Unlike in EncryptDES, a longer key is refused, not cut: a text encrypted with "abcdefghij"
    // has to be decrypted with "abcdefgh".
    if (keyText.size() != 8) {
        return Fail(kError);
    }
    const auto cipher = engine::Base64::Decode(decryptString);
    if (!cipher) {
        return Fail(kError);
    }
    const engine::Bytes iv(setting->Keys.begin(), setting->Keys.end());
    const auto plain = engine::Crypto::DesCbcDecrypt(*cipher, engine::ToBytes(keyText), iv);
    if (!plain) {
        return Fail(kError);
    }
    return engine::ToText(*plain);
}

} // namespace EncryUtils

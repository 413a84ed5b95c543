#pragma once
// Process-wide helpers: a password-based AES cipher for bytes and texts (the decoration feature's
// captured pictures), a three-byte XOR scrambler for texts (downloaded level files), asynchronous
// UTF-8 file writing and reading, and small list and JSON helpers. The cipher's initialisation vector
// and salt, its default password and the scrambler key come from the setting "App/UtilsConfig".

#include "engine/crypto/Bytes.h"
#include "engine/io/AsyncFile.h"
#include "engine/json/JsonRecord.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Utils {

/// A cipher's output, or the error it raised (the message).
template <class T>
struct Result {
    T value{};
    std::string error;
    bool Ok() const { return error.empty(); }
};

/// The captured pictures' password (setting "AesKey"; callers pass the password themselves).
const std::string& AES_KEY();

/// AES-256-CBC (PKCS#7) with a key of the password (UTF-8) and the salt by extended PBKDF1-SHA1 over
/// 100 rounds. Empty input fails with "明文不得为空" (encrypt) or "密文不得为空" (decrypt), an empty
/// password with "密钥不得为空"; a wrong password or damaged data fails with the cipher's message.
Result<engine::Bytes> AESEncrypt(const engine::Bytes& EncryptByte, std::string_view EncryptKey);
Result<engine::Bytes> AESDecrypt(const engine::Bytes& DecryptByte, std::string_view DecryptKey);
/// Base64 of the cipher of the text's UTF-8 bytes, and back.
Result<std::string> AESEncrypt(std::string_view EncryptString, std::string_view EncryptKey);
Result<std::string> AESDecrypt(std::string_view DecryptString, std::string_view DecryptKey);

/// The 32-byte key the cipher derives from a password.
engine::Bytes DeriveKey(std::string_view password);

/// XORs byte i with key byte i mod 3, in place.
void XorBytes(engine::Bytes& bytes);
/// XorBytes over the text's bytes; applying it twice gives the text back.
std::string XorString(std::string_view data);

/// Writes the text as UTF-8 with a byte-order mark (the file created or replaced) off the main thread;
/// the caller is not told when it ends, and a failure is only logged.
void SaveFileAsync(const std::string& filePath, std::string content);
/// Reads the whole file as UTF-8 text (a byte-order mark dropped); completes on the main thread, failed
/// with the reason when the file is missing or unreadable.
engine::AsyncFile::ReadOperation LoadFileAsync(const std::string& filePath);

/// Removes from every JSON object, recursively into member objects but not into arrays, each member
/// that is null, false, 0, 0.0 or ""; the tree as indented text.
std::string GetMinJson(const engine::Json& tree);
/// The same for a record written by the JSON mapper.
template <class T>
std::string GetMinJson(const T& obj)
{
    return GetMinJson(engine::ToJson(obj));
}

/// The nearest multiple of three for remainders 1 and 2 (sign of num), else num.
std::int32_t Match3(std::int32_t num);

/// For i from count - 1 down to 2, swaps entry i with one drawn uniformly from 0 to i - 1.
template <class T>
void RandomShuffle(std::vector<T>& list)
{
    if (list.size() < 2) {
        return;
    }
    for (std::size_t i = list.size() - 1; i >= 2; --i) {
        const auto a = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)));
        std::swap(list[i], list[a]);
    }
}

} // namespace Utils

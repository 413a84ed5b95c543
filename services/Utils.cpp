/*
 * Encrypts and scrambles data with constants from one JSON setting, reads and writes text files
 * asynchronously, and trims JSON. Settings loads and checks the constants on first use, and the
 * cipher and XOR functions go through it on each call. The text forms of the cipher wrap the byte
 * forms with Base64, and both directions take their key from DeriveKey. Cipher failures come back
 * as a Result with a message, while XorBytes leaves its data unchanged when the setting cannot be
 * read.
 */
#include "services/Utils.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Crypto.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <optional>

namespace Utils {

namespace {

constexpr const char* kSettingPath = "App/UtilsConfig";
// The three bytes of the UTF-8 byte-order mark, which SaveFileAsync puts in front and
// LoadFileAsync takes off.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

struct UtilsSetting {
    std::string AesKey;
    std::string Iv;
    std::string Salt;
    std::vector<int> XorKey;
};

template <class A>
void JsonFields(A& a, UtilsSetting& s)
{
    a("AesKey", s.AesKey)("Iv", s.Iv)("Salt", s.Salt)("XorKey", s.XorKey);
}

// The checked and decoded form of UtilsSetting: iv has 16 bytes and xorKey exactly 3, which the
// code below relies on without testing again.
struct Constants {
    std::string aesKey;
    engine::Bytes iv;
    engine::Bytes salt;
    engine::Bytes xorKey;
};

// The setting, read once it reads; nothing (logged) while it is missing or malformed.
const Constants* Settings()
{
    // Only a success is kept, so after a failure the next call reads the resource again and logs
    // again. Once set, the value is not replaced, so the returned pointer stays valid.
    static std::optional<Constants> constants;
    if (constants) {
        return &*constants;
    }
    const std::optional<engine::Json> json = engine::Resources::LoadJson(kSettingPath);
    UtilsSetting setting;
    std::string error;
    if (!json || !engine::FromJson(*json, setting, &error)) {
        engine::Log::Error(std::string("Utils: the setting ") + kSettingPath + " cannot be read " + error);
        return nullptr;
    }
    const std::optional<engine::Bytes> iv = engine::Base64::Decode(setting.Iv);
    const std::optional<engine::Bytes> salt = engine::Base64::Decode(setting.Salt);
    const bool keyOk = setting.XorKey.size() == 3 && std::all_of(setting.XorKey.begin(), setting.XorKey.end(),
                                                                 [](int b) { return b >= 0 && b <= 255; });
    // AES works in 16-byte blocks, and CBC needs an initialisation vector of one block. The XOR
    // key is checked as integers from 0 to 255 because the cast to a byte below would silently cut
    // larger values.
    if (!iv || iv->size() != 16 || !salt || !keyOk) {
        engine::Log::Error(std::string("Utils: ") + kSettingPath +
                           " needs \"Iv\" of 16 bytes in Base64, \"Salt\" in Base64 and \"XorKey\" of 3 bytes");
        return nullptr;
    }
    Constants c;
    c.aesKey = setting.AesKey;
    c.iv = *iv;
    c.salt = *salt;
    for (const int b : setting.XorKey) {
        c.xorKey.push_back(static_cast<std::uint8_t>(b));
    }
    constants = std::move(c);
    return &*constants;
}

// The message must not be empty, since Ok() takes an empty error for success.
template <class T>
Result<T> Failure(std::string message)
{
    Result<T> result;
    result.error = std::move(message);
    return result;
}

// Empty objects and arrays do not count as empty here, so they are kept.
bool IsEmptyMember(const engine::Json& member)
{
    return member.is_null() || (member.is_boolean() && !member.get<bool>()) ||
           (member.is_number_integer() && member.get<std::int64_t>() == 0) ||
           (member.is_number_unsigned() && member.get<std::uint64_t>() == 0) ||
           (member.is_number_float() && member.get<double>() == 0.0) ||
           (member.is_string() && member.get<std::string>().empty());
}

// Drops the empty members of an object and of its member objects (arrays are left as they are).
void PruneEmptyMembers(engine::Json& value)
{
    if (!value.is_object()) {
        return;
    }
    engine::Json kept = engine::Json::object();
    // Each member is tested before its own members are pruned, so an object that loses everything
    // stays as {}. For example {"a":{"b":0},"c":[0],"d":""} becomes {"a":{},"c":[0]}. Building a
    // new object avoids erasing from the one being walked.
    for (auto& [key, member] : value.items()) {
        if (IsEmptyMember(member)) {
            continue;
        }
        PruneEmptyMembers(member);
        kept[key] = member;
    }
    value = std::move(kept);
}

} // namespace

// The result is empty when the setting cannot be read, and the AES functions refuse an empty
// password. Both possible referents are static, so the reference stays valid.
const std::string& AES_KEY()
{
    static const std::string none;
    const Constants* c = Settings();
    return c != nullptr ? c->aesKey : none;
}

// Encryption and decryption must derive the same key, so a change to the salt, the round count or
// the extension makes existing ciphertexts undecryptable. Without the setting the salt is left
// out, but the AES functions stop before that.
engine::Bytes DeriveKey(std::string_view password)
{
    const Constants* c = Settings();
    engine::Bytes t = engine::ToBytes(password);
    if (c != nullptr) {
        t.insert(t.end(), c->salt.begin(), c->salt.end());
    }
    // 100 rounds: the base value is SHA-1 applied 99 times.
    for (int round = 0; round < 99; ++round) {
        t = engine::Crypto::Sha1(t);
    }
    // Extended past the digest: SHA-1(T), then SHA-1("1" T), SHA-1("2" T), ...
    engine::Bytes key = engine::Crypto::Sha1(t);
    // SHA-1 gives 20 bytes, so one extra block makes 40 and the loop runs once; the resize then
    // keeps the first 32. The counter goes in as text, the character "1", not as a number.
    for (int counter = 1; key.size() < 32; ++counter) {
        engine::Bytes block = engine::ToBytes(std::to_string(counter));
        block.insert(block.end(), t.begin(), t.end());
        const engine::Bytes digest = engine::Crypto::Sha1(block);
        key.insert(key.end(), digest.begin(), digest.end());
    }
    key.resize(32);
    return key;
}

Result<engine::Bytes> AESEncrypt(const engine::Bytes& EncryptByte, std::string_view EncryptKey)
{
    if (EncryptByte.empty()) {
        return Failure<engine::Bytes>("明文不得为空");
    }
    if (EncryptKey.empty()) {
        return Failure<engine::Bytes>("密钥不得为空");
    }
    const Constants* c = Settings();
    if (c == nullptr) {
        return Failure<engine::Bytes>(std::string("the setting ") + kSettingPath + " cannot be read");
    }
    std::optional<engine::Bytes> cipher = engine::Crypto::AesCbcEncrypt(EncryptByte, DeriveKey(EncryptKey), c->iv);
    if (!cipher) {
        return Failure<engine::Bytes>("the data cannot be encrypted");
    }
    return Result<engine::Bytes>{std::move(*cipher), {}};
}

Result<engine::Bytes> AESDecrypt(const engine::Bytes& DecryptByte, std::string_view DecryptKey)
{
    if (DecryptByte.empty()) {
        return Failure<engine::Bytes>("密文不得为空");
    }
    if (DecryptKey.empty()) {
        return Failure<engine::Bytes>("密钥不得为空");
    }
    const Constants* c = Settings();
    if (c == nullptr) {
        return Failure<engine::Bytes>(std::string("the setting ") + kSettingPath + " cannot be read");
    }
    std::optional<engine::Bytes> plain = engine::Crypto::AesCbcDecrypt(DecryptByte, DeriveKey(DecryptKey), c->iv);
    if (!plain) {
        return Failure<engine::Bytes>("Padding is invalid and cannot be removed (wrong password or damaged data)");
    }
    return Result<engine::Bytes>{std::move(*plain), {}};
}

Result<std::string> AESEncrypt(std::string_view EncryptString, std::string_view EncryptKey)
{
    Result<engine::Bytes> cipher = AESEncrypt(engine::ToBytes(EncryptString), EncryptKey);
    if (!cipher.Ok()) {
        return Failure<std::string>(cipher.error);
    }
    return Result<std::string>{engine::Base64::Encode(cipher.value), {}};
}

// Text that is not Base64 fails here with its own message; later failures pass on the message of
// the byte form.
Result<std::string> AESDecrypt(std::string_view DecryptString, std::string_view DecryptKey)
{
    const std::optional<engine::Bytes> cipher = engine::Base64::Decode(DecryptString);
    if (!cipher) {
        return Failure<std::string>("The input is not a valid Base-64 string");
    }
    Result<engine::Bytes> plain = AESDecrypt(*cipher, DecryptKey);
    if (!plain.Ok()) {
        return Failure<std::string>(plain.error);
    }
    return Result<std::string>{engine::ToText(plain.value), {}};
}

void XorBytes(engine::Bytes& bytes)
{
    const Constants* c = Settings();
    if (c == nullptr || bytes.empty()) {
        return;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The key position starts from 0 on each call, so data handled in pieces matches only if
        // each piece but the last has a length divisible by 3. Byte 3 uses key byte 0 again.
        bytes[i] ^= c->xorKey[i % 3];
    }
}

std::string XorString(std::string_view data)
{
    engine::Bytes bytes = engine::ToBytes(data);
    XorBytes(bytes);
    return engine::ToText(bytes);
}

void SaveFileAsync(const std::string& filePath, std::string content)
{
    const engine::AsyncFile::WriteOperation write =
        engine::AsyncFile::WriteText(filePath, std::string(kByteOrderMark) + std::move(content));
    // The callback holds its own copy of write, which keeps the error text reachable after this
    // function has returned.
    write.operation.OnCompleted([write, filePath](const engine::AsyncOperation& op) {
        if (!op.Succeeded()) {
            engine::Log::Warning("Utils.SaveFileAsync: " + *write.error);
        }
    });
}

engine::AsyncFile::ReadOperation LoadFileAsync(const std::string& filePath)
{
    engine::AsyncFile::ReadOperation result{engine::AsyncOperation(),
                                            std::make_shared<engine::AsyncFile::ReadResult>()};
    const engine::AsyncFile::ReadOperation read = engine::AsyncFile::ReadText(filePath);
    // The caller gets a separate operation, completed only after the text is copied and its mark
    // removed. The captured result shares its ReadResult with the returned one, so the caller sees
    // that text.
    read.operation.OnCompleted([read, result](const engine::AsyncOperation& op) {
        *result.result = *read.result;
        std::string& text = result.result->text;
        if (text.rfind(kByteOrderMark, 0) == 0) {
            text.erase(0, 3);
        }
        result.operation.Complete(op.Succeeded());
    });
    return result;
}

std::string GetMinJson(const engine::Json& tree)
{
    // Pruning changes its argument, so it works on a copy and the caller's tree stays whole.
    engine::Json copy = tree;
    PruneEmptyMembers(copy);
    return engine::DumpJsonPretty(copy);
}

// 7 gives 6, 8 gives 9 and 9 stays 9. In C++ the remainder takes the sign of num, so negative
// numbers match neither case and come back unchanged.
std::int32_t Match3(std::int32_t num)
{
    const std::int32_t remainder = num % 3;
    if (remainder == 1) {
        return num - 1;
    }
    if (remainder == 2) {
        return num + 1;
    }
    return num;
}

} // namespace Utils

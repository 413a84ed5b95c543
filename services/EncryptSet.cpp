/*
 * Saves and reads ints and texts in the engine's preference store under prefixed names. With the
 * switch off, values pass through in their own type; with it on, StoredKey and Encrypt turn both
 * name and value into Base64 text, and the getters run Decrypt on what comes back. Encrypt and
 * Decrypt share DesKey, whose bytes come from the setting that encryptKey loads on first need. The
 * getters call CheckType before reading, which only logs a type mismatch, and WatchStoreProblems
 * passes the store's own failures to the log.
 */
#include "services/EncryptSet.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Crypto.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/Parse.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace {

constexpr const char* kSettingPath = "App/EncryptSetConfig";

struct EncryptSetSetting {
    std::string EncryptKey;
};

template <class A>
void JsonFields(A& a, EncryptSetSetting& s)
{
    a("EncryptKey", s.EncryptKey);
}

// UTF-8 to UTF-16LE bytes; a malformed sequence becomes U+FFFD.
engine::Bytes ToUtf16Le(std::string_view text)
{
    engine::Bytes out;
    // Writes one 16-bit unit, low byte first: 0x20AC becomes AC 20.
    const auto put = [&out](std::uint32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0xFFFD;
        std::size_t length = 1;
        // The lead byte's high bits give the sequence length, and the mask keeps its payload bits.
        // A byte matching no pattern, such as a stray continuation byte, keeps the preset U+FFFD
        // and length 1.
        if (lead < 0x80) {
            code = lead;
        } else if ((lead >> 5) == 0x6) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead >> 4) == 0xE) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead >> 3) == 0x1E) {
            length = 4;
            code = lead & 0x07;
        }
        if (length > 1) {
            // A sequence cut off by the end of the text takes all remaining bytes and gives a
            // single U+FFFD; this test also keeps the loop below within the text.
            if (i + length > text.size()) {
                code = 0xFFFD;
                length = text.size() - i;
            } else {
                for (std::size_t k = 1; k < length; ++k) {
                    const auto next = static_cast<unsigned char>(text[i + k]);
                    if ((next & 0xC0) != 0x80) {
                        code = 0xFFFD;
                        // Stops before the offending byte, so it is read again as a lead: C3 41
                        // gives U+FFFD and then "A".
                        length = k;
                        break;
                    }
                    code = (code << 6) | (next & 0x3F);
                }
            }
        }
        i += length;
        // Above the basic plane a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (code >= 0x10000 && code <= 0x10FFFF) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            // Four-byte sequences can carry values up to 0x1FFFFF, beyond the last Unicode code
            // point.
            put(code > 0x10FFFF ? 0xFFFD : code);
        }
    }
    return out;
}

// UTF-16LE bytes to UTF-8; an odd last byte or a lone surrogate becomes U+FFFD.
std::string FromUtf16Le(const engine::Bytes& bytes)
{
    std::string out;
    // Appends one code point as one to four UTF-8 bytes, six payload bits per continuation byte:
    // 0x20AC becomes E2 82 AC.
    const auto append = [&out](std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size()) {
            append(0xFFFD);
            break;
        }
        std::uint32_t unit = bytes[i] | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
        // Both bytes of a following unit must be present before it can be tested as the low half.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = bytes[i + 2] | (static_cast<std::uint32_t>(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; together with the loop's own step, i moves past all four
                // bytes.
                i += 2;
                continue;
            }
        }
        // Only this unit is consumed, so whatever follows a lone high surrogate is still decoded
        // by itself.
        append(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    return out;
}

// The DES key and vector: the key text's UTF-16LE bytes, which must be 8.
std::optional<engine::Bytes> DesKey()
{
    engine::Bytes key = ToUtf16Le(EncryptSet::encryptKey());
    // DES takes an 8-byte key and has 8-byte blocks, so the same bytes fit as key and vector. Four
    // basic-plane characters at two bytes each make 8; a three-letter key makes 6 and is refused.
    if (key.size() != 8) {
        engine::Log::Error(std::string("EncryptSet: \"EncryptKey\" of ") + kSettingPath +
                           " must be 4 characters of the basic plane");
        return std::nullopt;
    }
    return key;
}

// Names of keys already said to hold another type (once per key and run).
std::set<std::string, std::less<>>& WarnedKeys()
{
    static std::set<std::string, std::less<>> keys;
    return keys;
}

std::string_view TypeName(engine::PlayerPrefsType type)
{
    switch (type) {
    case engine::PlayerPrefsType::Int: return "an int";
    case engine::PlayerPrefsType::Float: return "a float";
    case engine::PlayerPrefsType::String: return "a text";
    }
    // Reached only for a value outside the listed enumerators.
    return "a value";
}

// A saved value of another type than its reader's (an item map stored as an int) is dropped: it reads
// as the default, with a warning, and the next save writes the right type.
void CheckType(const std::string& stored, engine::PlayerPrefsType wanted)
{
    const std::optional<engine::PlayerPrefsType> held = engine::PlayerPrefs::TypeOf(stored);
    // The insert comes last, so a missing or rightly typed key does not use up its one warning.
    if (!held || *held == wanted || !WarnedKeys().insert(stored).second) {
        return;
    }
    engine::Log::Warning("EncryptSet: the saved \"" + stored + "\" holds " + std::string(TypeName(*held)) + ", not " +
                         std::string(TypeName(wanted)) + "; it is dropped and its default used");
}

// The name under which a value is really kept. Encryption with a fixed key and vector gives the
// same text for the same name each time, which lets later lookups find it. The two modes use
// different names, so values saved in one are not found in the other.
std::string StoredKey(std::string_view key)
{
    const std::string name = EncryptSet::GetKeyName(key);
    return EncryptSet::bUseEncryp ? EncryptSet::Encrypt(name) : name;
}

} // namespace

std::string EncryptSet::GetKeyName(std::string_view name) { return std::string(KeyPrefix) + std::string(name); }

bool EncryptSet::HasKey(std::string_view key) { return engine::PlayerPrefs::HasKey(StoredKey(key)); }

void EncryptSet::DeleteKey(std::string_view key) { engine::PlayerPrefs::DeleteKey(StoredKey(key)); }

int EncryptSet::GetInt(std::string_view key, int defaultValue)
{
    if (!bUseEncryp) {
        const std::string name = GetKeyName(key);
        CheckType(name, engine::PlayerPrefsType::Int);
        return engine::PlayerPrefs::GetInt(name, defaultValue);
    }
    // Encrypted ints are saved as text, so String is the expected type here.
    CheckType(StoredKey(key), engine::PlayerPrefsType::String);
    // The default is encrypted too, because the line below decrypts whichever text comes back.
    const std::string stored = engine::PlayerPrefs::GetString(StoredKey(key), Encrypt(std::to_string(defaultValue)));
    int value = 0;
    // Text that does not parse as an int gives 0, not defaultValue.
    return engine::TryParseInt(Decrypt(stored), value) ? value : 0;
}

void EncryptSet::SetInt(std::string_view key, int value)
{
    if (!bUseEncryp) {
        engine::PlayerPrefs::SetInt(GetKeyName(key), value);
        return;
    }
    engine::PlayerPrefs::SetString(StoredKey(key), Encrypt(std::to_string(value)));
}

std::string EncryptSet::GetString(std::string_view key, std::string_view defaultValue)
{
    if (!bUseEncryp) {
        const std::string name = GetKeyName(key);
        CheckType(name, engine::PlayerPrefsType::String);
        return engine::PlayerPrefs::GetString(name, defaultValue);
    }
    CheckType(StoredKey(key), engine::PlayerPrefsType::String);
    // As in GetInt, the default makes the round trip through Encrypt and Decrypt.
    return Decrypt(engine::PlayerPrefs::GetString(StoredKey(key), Encrypt(defaultValue)));
}

void EncryptSet::SetString(std::string_view key, std::string_view value)
{
    if (!bUseEncryp) {
        engine::PlayerPrefs::SetString(GetKeyName(key), value);
        return;
    }
    engine::PlayerPrefs::SetString(StoredKey(key), Encrypt(value));
}

void EncryptSet::SetRecordText(std::string_view key, std::string_view text)
{
    // Records are never encrypted, whatever the switch says.
    engine::PlayerPrefs::SetString(GetKeyName(key), text);
}

std::string EncryptSet::Encrypt(std::string_view text)
{
    const std::optional<engine::Bytes> key = DesKey();
    if (!key) {
        return {};
    }
    const std::optional<engine::Bytes> cipher = engine::Crypto::DesCbcEncrypt(ToUtf16Le(text), *key, *key);
    // A failed cipher call gives "", the same result as an unusable key.
    return cipher ? engine::Base64::Encode(*cipher) : std::string();
}

std::string EncryptSet::Decrypt(std::string_view text)
{
    const std::optional<engine::Bytes> key = DesKey();
    if (!key) {
        return {};
    }
    const std::optional<engine::Bytes> cipher = engine::Base64::Decode(text);
    if (!cipher) {
        engine::Log::Error("EncryptSet: the text to decrypt is not Base64");
        return {};
    }
    const std::optional<engine::Bytes> plain = engine::Crypto::DesCbcDecrypt(*cipher, *key, *key);
    return plain ? FromUtf16Le(*plain) : std::string();
}

const std::string& EncryptSet::encryptKey()
{
    // Kept once read; the setting does not change while the program runs.
    static std::string key;
    static bool loaded = false;
    // Set only after a successful read: a failed one returns "", logs, and is tried again at the
    // next call.
    if (!loaded) {
        EncryptSetSetting setting;
        const std::optional<engine::Json> json = engine::Resources::LoadJson(kSettingPath);
        std::string error;
        // The error text stays empty when the JSON could not be loaded at all, since FromJson is
        // then not called.
        if (!json || !engine::FromJson(*json, setting, &error)) {
            engine::Log::Error(std::string("EncryptSet: the setting ") + kSettingPath + " cannot be read " + error);
            key.clear();
        } else {
            key = setting.EncryptKey;
            loaded = true;
        }
    }
    return key;
}

namespace {

// Used both as the subscribed listener and directly by WatchStoreProblems, so early and later
// problems read alike in the log.
void LogStoreProblem(const engine::PrefsProblem& problem)
{
    switch (problem.kind) {
    case engine::PrefsProblem::Kind::Damaged:
        engine::Log::Error("EncryptSet: the saved data was damaged; " + std::to_string(problem.keysKept) +
                           " value(s) were kept and the old file moved to " + problem.movedTo.string());
        break;
    case engine::PrefsProblem::Kind::ReadOnly:
        engine::Log::Error("EncryptSet: the saved data cannot be written (" + problem.reason +
                           "); changes last only for this run");
        break;
    case engine::PrefsProblem::Kind::WriteFailed:
        engine::Log::Error("EncryptSet: saving failed (" + problem.reason +
                           "); it is tried again with the next change");
        break;
    }
}

} // namespace

// Subscribes on the first call only; a further call adds no listener but logs a problem still in
// force again.
void EncryptSet::WatchStoreProblems()
{
    // The store outlives applications in a process: one listener for the process.
    static engine::ScopedSubscription subscription = engine::PlayerPrefs::Problem().Subscribe(&LogStoreProblem);
    // A problem met while the store was opened came before any listener.
    if (const std::optional<engine::PrefsProblem> current = engine::PlayerPrefs::CurrentProblem()) {
        LogStoreProblem(*current);
    }
}

// Clears only the warned names; the loaded key text and the problem listener stay.
void EncryptSet::ResetForNewRun() { WarnedKeys().clear(); }

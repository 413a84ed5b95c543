/*
 * Wraps OpenSSL's EVP interface. Digests go through Digest, and DES and AES through RunCipher;
 * both make sure the providers are loaded, fetch the algorithm by name, run it over the whole
 * input and trim an oversized buffer to the bytes written. Key derivation and random bytes call
 * OpenSSL directly. When OpenSSL fails, one error is taken from its queue for the log, and the
 * caller gets an empty buffer or an empty optional.
 */
#include "engine/crypto/Crypto.h"

#include "engine/log/Log.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace engine {

namespace Crypto {

namespace {

std::string LastOpenSslError()
{
    // ERR_get_error takes the oldest queued error, usually the one nearest the cause. The rest of
    // the queue is cleared below, so a later failure does not report leftovers of this one.
    const unsigned long code = ERR_get_error();
    if (code == 0) {
        return "unknown error";
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    ERR_clear_error();
    return buffer;
}

OSSL_PROVIDER* g_DefaultProvider = nullptr;
OSSL_PROVIDER* g_LegacyProvider = nullptr;

// Runs at exit even when a load failed, so either pointer may be null.
void UnloadProviders()
{
    if (g_LegacyProvider != nullptr) {
        OSSL_PROVIDER_unload(g_LegacyProvider);
    }
    if (g_DefaultProvider != nullptr) {
        OSSL_PROVIDER_unload(g_DefaultProvider);
    }
    g_LegacyProvider = nullptr;
    g_DefaultProvider = nullptr;
}

// DES lives in the legacy provider; loading any provider by hand stops the default one from loading
// by itself, so both are loaded, once, and unloaded when the process exits.
bool LoadProviders()
{
    static std::once_flag once;
    static bool legacyLoaded = false;
    // Threads that arrive during the first load wait here until it is done, so the flag is settled
    // before it is returned.
    std::call_once(once, [] {
        g_DefaultProvider = OSSL_PROVIDER_load(nullptr, "default");
        g_LegacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
        std::atexit(UnloadProviders);
        legacyLoaded = g_DefaultProvider != nullptr && g_LegacyProvider != nullptr;
        if (!legacyLoaded) {
            Log::Error("Crypto: OpenSSL's legacy provider did not load, so DES is unavailable: " + LastOpenSslError());
        }
    });
    // Callers in this namespace ignore the result: without the legacy provider only the DES fetch
    // in RunCipher fails, while the default provider still serves the rest.
    return legacyLoaded;
}

Bytes Digest(const char* name, const Bytes& data)
{
    LoadProviders();
    // Room for the longest digest OpenSSL has; length then receives the real size, 16 for MD5 for
    // example.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (md == nullptr || EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
        Log::Error(std::string("Crypto: ") + name + " failed: " + LastOpenSslError());
        // EVP_MD_free accepts null, so one path serves both a failed fetch and a failed digest.
        EVP_MD_free(md);
        // Empty always means failure, since even empty input has a digest of full length.
        return {};
    }
    EVP_MD_free(md);
    out.resize(length);
    return out;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<Bytes> RunCipher(const char* name, const Bytes& input, const Bytes& key, const Bytes& iv, bool encrypt)
{
    LoadProviders();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    if (cipher == nullptr) {
        Log::Error(std::string("Crypto: cipher ") + name + " is unavailable: " + LastOpenSslError());
        return std::nullopt;
    }
    const auto keyLength = static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher));
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher));
    // OpenSSL receives bare pointers to the key and iv and reads as many bytes as the cipher
    // needs, so a shorter buffer would be read past its end.
    if (key.size() != keyLength || iv.size() != ivLength) {
        Log::Warning(std::string("Crypto: ") + name + " needs a " + std::to_string(keyLength) + "-byte key and a " +
                     std::to_string(ivLength) + "-byte iv");
        EVP_CIPHER_free(cipher);
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    // Padding adds between one byte and a whole block. With DES and its 8-byte block, 16 bytes of
    // input encrypt to 24, which fits the 16 + 8 + 1 reserved here.
    Bytes out(input.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher)) + 1);
    int written = 0;
    int finalWritten = 0;
    // The order matters: Final writes right behind the bytes Update put out, so written must be
    // set first. The && chain stops at the first step that fails.
    const bool ok =
        ctx && EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1 &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) == 1;
    // The context keeps its own reference to the cipher, so this one can go on success and failure
    // alike; ctx frees itself on return.
    EVP_CIPHER_free(cipher);
    if (!ok) {
        // A wrong key or a damaged text shows up here as bad padding.
        Log::Warning(std::string("Crypto: ") + name + (encrypt ? " encryption" : " decryption") +
                     " failed: " + LastOpenSslError());
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

// Maps a key size in bytes to the cipher named by its bits, 24 bytes to AES-192 for example. Other
// sizes give null, which callers must catch before RunCipher.
const char* AesName(std::size_t keySize)
{
    switch (keySize) {
    case 16: return "AES-128-CBC";
    case 24: return "AES-192-CBC";
    case 32: return "AES-256-CBC";
    default: return nullptr;
    }
}

} // namespace

Bytes Md5(const Bytes& data) { return Digest("MD5", data); }
Bytes Sha1(const Bytes& data) { return Digest("SHA1", data); }
Bytes Sha256(const Bytes& data) { return Digest("SHA256", data); }
std::string Md5Hex(std::string_view text) { return ToHex(Md5(ToBytes(text))); }

std::optional<Bytes> DesCbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    return RunCipher("DES-CBC", plain, key, iv, true);
}

std::optional<Bytes> DesCbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv)
{
    return RunCipher("DES-CBC", cipher, key, iv, false);
}

std::optional<Bytes> AesCbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    const char* name = AesName(key.size());
    if (name == nullptr) {
        Log::Warning("Crypto: an AES key is 16, 24 or 32 bytes, not " + std::to_string(key.size()));
        return std::nullopt;
    }
    // The name was picked from the key's size, so RunCipher can still refuse the iv but not the
    // key.
    return RunCipher(name, plain, key, iv, true);
}

std::optional<Bytes> AesCbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv)
{
    const char* name = AesName(key.size());
    if (name == nullptr) {
        Log::Warning("Crypto: an AES key is 16, 24 or 32 bytes, not " + std::to_string(key.size()));
        return std::nullopt;
    }
    return RunCipher(name, cipher, key, iv, false);
}

std::optional<Bytes> Pbkdf2(const Bytes& password, const Bytes& salt, int iterations, std::size_t length, HashKind hash)
{
    LoadProviders();
    if (iterations < 1 || length == 0) {
        Log::Warning("Crypto: PBKDF2 needs at least one iteration and one byte of output");
        return std::nullopt;
    }
    // These are OpenSSL's own static digest objects, not fetched ones as in Digest, so there is
    // nothing to free.
    const EVP_MD* md = hash == HashKind::Sha1 ? EVP_sha1() : EVP_sha256();
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, md, static_cast<int>(length),
                          out.data()) != 1) {
        Log::Error("Crypto: PBKDF2 failed: " + LastOpenSslError());
        return std::nullopt;
    }
    return out;
}

Bytes RandomBytes(std::size_t count)
{
    Bytes out(count);
    // A count of 0 gives an empty buffer without a call, and failure gives an empty one too, so
    // callers compare the size with what they asked for.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        Log::Error("Crypto: no random bytes: " + LastOpenSslError());
        return {};
    }
    return out;
}

} // namespace Crypto

} // namespace engine

#pragma once
// Hashes, ciphers, key derivation and random bytes over OpenSSL 3 (EVP). DES comes from OpenSSL's
// legacy provider, loaded once on first use. Failures (bad key size, bad padding, a provider that
// will not load) are logged and give nothing; nothing here throws.

#include "engine/crypto/Bytes.h"

#include <optional>

namespace engine::Crypto {

/// MD5 digest (16 bytes).
Bytes Md5(const Bytes& data);
/// SHA-1 digest (20 bytes).
Bytes Sha1(const Bytes& data);
/// SHA-256 digest (32 bytes).
Bytes Sha256(const Bytes& data);
/// Lower-case hex MD5 of a text's bytes.
std::string Md5Hex(std::string_view text);

/// DES in CBC mode with PKCS#7 padding; key and iv are 8 bytes.
std::optional<Bytes> DesCbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);
std::optional<Bytes> DesCbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);
/// AES in CBC mode with PKCS#7 padding; a 16, 24 or 32 byte key picks AES-128, -192 or -256; iv is 16 bytes.
std::optional<Bytes> AesCbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);
std::optional<Bytes> AesCbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);

/// The hash a PBKDF2 uses.
enum class HashKind { Sha1, Sha256 };
/// PBKDF2 (RFC 8018) of a password and salt into length bytes.
std::optional<Bytes> Pbkdf2(const Bytes& password, const Bytes& salt, int iterations, std::size_t length,
                            HashKind hash = HashKind::Sha1);

/// Bytes from the operating system's secure random source.
Bytes RandomBytes(std::size_t count);

} // namespace engine::Crypto

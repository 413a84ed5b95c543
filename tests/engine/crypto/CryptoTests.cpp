/*
 * Checks digests, block ciphers, key derivation, Base64 and gzip against fixed expected values and
 * by round trips. Inputs are byte vectors made from hex by FromHex or from text by
 * engine::ToBytes, and binary digests and cipher blocks go back through engine::ToHex so that a
 * mismatch prints as hex. Calls that can fail return an optional, so rejected input shows as a
 * missing value rather than an exception. The cipher and gzip tests open a ScopedLogCapture before
 * they provoke failures.
 */
#include "engine/crypto/Base64.h"
#include "engine/crypto/Crypto.h"
#include "engine/crypto/Gzip.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

// Reads two digits at a time, so "0123" becomes 0x01, 0x23. The i + 1 bound drops an odd last
// digit and skips the loop for empty text. std::stoi throws on a pair such as "zz", which fails
// the calling test.
engine::Bytes FromHex(std::string_view hex)
{
    engine::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

TEST(Crypto, DigestsMatchKnownVectors)
{
    // Empty input still has a digest of its own. Md5Hex takes text and returns hex, while Sha1 and
    // Sha256 work on bytes and need ToBytes and ToHex around them.
    EXPECT_EQ(engine::Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::Crypto::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(engine::ToHex(engine::Crypto::Sha1(engine::ToBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(engine::ToHex(engine::Crypto::Sha256(engine::ToBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, DesCbcThroughTheLegacyProvider)
{
    const engine::Bytes key = FromHex("0123456789abcdef");
    const engine::Bytes iv = FromHex("1234567890abcdef");
    const engine::Bytes plain = engine::ToBytes("Now is the time for all ");
    const auto cipher = engine::Crypto::DesCbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 32u); // a whole padding block after 24 bytes
    // Only the 24 data bytes are compared with the vector. The last 8 are encrypted padding,
    // covered by the decryption below, which must return exactly the original 24 bytes.
    EXPECT_EQ(engine::ToHex(engine::Bytes(cipher->begin(), cipher->begin() + 24)),
              "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    EXPECT_EQ(engine::Crypto::DesCbcDecrypt(*cipher, key, iv), plain);
}

TEST(Crypto, AesCbcRoundTripsAndRejectsBadInput)
{
    const engine::Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const engine::Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const engine::Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = engine::Crypto::AesCbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher.has_value());
    // The first 16 bytes hold the one data block; what follows it is checked by the round trip.
    EXPECT_EQ(engine::ToHex(engine::Bytes(cipher->begin(), cipher->begin() + 16)), "7649abac8119b246cee98e9b12e9197d");
    EXPECT_EQ(engine::Crypto::AesCbcDecrypt(*cipher, key, iv), plain);

    const engine::Bytes key256(32, 0x42);
    // The text takes 23 bytes in UTF-8 (4 x 3 + 11), so it ends inside a 16-byte block, unlike the
    // exact block above. The 32-byte key covers AES-256.
    const engine::Bytes text = engine::ToBytes("关卡数据 level text");
    const auto sealed = engine::Crypto::AesCbcEncrypt(text, key256, iv);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(engine::Crypto::AesCbcDecrypt(*sealed, key256, iv), text);

    engine::ScopedLogCapture capture;
    // AES keys have 16, 24 or 32 bytes, so 10 must be refused. The wrong-key case depends on fixed
    // key, iv and text: a random wrong key could by chance leave padding that looks valid.
    EXPECT_FALSE(engine::Crypto::AesCbcEncrypt(plain, engine::Bytes(10, 1), iv).has_value());
    EXPECT_FALSE(
        engine::Crypto::AesCbcDecrypt(*sealed, engine::Bytes(32, 0x43), iv).has_value()); // wrong key: bad padding
    // CBC cipher text comes in whole 16-byte blocks, and 15 bytes is one short. The DES case below
    // likewise gives 7 bytes where the key needs 8.
    EXPECT_FALSE(engine::Crypto::AesCbcDecrypt(engine::Bytes(15, 0), key256, iv).has_value());
    EXPECT_FALSE(engine::Crypto::DesCbcEncrypt(plain, engine::Bytes(7, 1), engine::Bytes(8, 0)).has_value());
}

TEST(Crypto, Pbkdf2MatchesKnownVectorsAndRandomBytesDiffer)
{
    // The last two arguments are the iteration count and the output length in bytes, so 20 shows
    // up as 40 hex digits.
    const auto one = engine::Crypto::Pbkdf2(engine::ToBytes("password"), engine::ToBytes("salt"), 1, 20);
    const auto two = engine::Crypto::Pbkdf2(engine::ToBytes("password"), engine::ToBytes("salt"), 2, 20);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(engine::ToHex(*one), "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    EXPECT_EQ(engine::ToHex(*two), "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    const engine::Bytes a = engine::Crypto::RandomBytes(16);
    const engine::Bytes b = engine::Crypto::RandomBytes(16);
    EXPECT_EQ(a.size(), 16u);
    // Two honest 16-byte draws match with a chance of 1 in 2^128, so this does not fail at random.
    EXPECT_NE(a, b);
}

TEST(Base64, EncodesAndDecodes)
{
    // Lengths 0 to 6 cover each remainder by 3: one byte left over ends in "==", two end in "=",
    // none needs padding.
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Base64::EncodeText(c.text), c.encoded) << c.text;
        EXPECT_EQ(engine::Base64::Decode(c.encoded), engine::ToBytes(c.text)) << c.encoded;
    }
    EXPECT_EQ(engine::Base64::Decode("Zm9v\r\nYmFy"), engine::ToBytes("foobar"));
}

TEST(Base64, AcceptsNonCanonicalSpareBitsAndRejectsMalformedText)
{
    // "QR==" and "Zm9=" carry non-zero bits after the last whole byte; they decode like "QQ==" and "Zm8=".
    EXPECT_EQ(engine::Base64::Decode("QR=="), engine::ToBytes("A"));
    EXPECT_EQ(engine::Base64::Decode("Zm9="), engine::ToBytes("fo"));
    // Encoding does not give back the decoded text here. R is 17 (010001); its top two bits
    // complete the byte 0x41 and the spare 0001 is dropped, so encoding writes 0000 there, which
    // makes Q.
    EXPECT_EQ(engine::Base64::Encode(*engine::Base64::Decode("QR==")), "QQ==");
    // In order: no padding, too little padding, a lone digit whose 6 bits cannot fill a byte, data
    // after padding, a character outside the alphabet, and padding in front.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zg="}) {
        EXPECT_FALSE(engine::Base64::Decode(bad).has_value()) << bad;
    }
}

TEST(Gzip, RoundTripsAndStopsAtTheLimit)
{
    const engine::Bytes text = engine::ToBytes(std::string(100000, 'a') + "排行榜");
    const engine::Bytes packed = engine::Gzip::Compress(text);
    ASSERT_FALSE(packed.empty());
    EXPECT_LT(packed.size(), 2000u);
    // 0x1f is the first byte of the gzip signature.
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(engine::Gzip::Decompress(packed), text);

    engine::ScopedLogCapture capture;
    // The full text has 100009 bytes, so a limit of 50000 must give no value at all, not the first
    // 50000 bytes.
    EXPECT_FALSE(engine::Gzip::Decompress(packed, 50000).has_value());
    EXPECT_TRUE(capture.Contains("limit", engine::LogLevel::Warning));
    // Half the stream keeps a valid header but ends early, while the plain text below already
    // fails at the header.
    engine::Bytes truncated(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    EXPECT_FALSE(engine::Gzip::Decompress(truncated).has_value());
    EXPECT_FALSE(engine::Gzip::Decompress(engine::ToBytes("not gzip at all")).has_value());
}

} // namespace

/*
 * Checks that DES encryption and decryption undo each other and that failures give an empty result
 * and an error in the log. The default key and vector come from a setting in the resources folder,
 * so the fixture's driver is started on that folder, while the last test goes without it.
 */
#include "foundation/tools/EncryUtils.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

// These texts must match what the tools log, so rewording them there breaks the failure tests.
constexpr const char* kEncryptError = "StringEncrypt/EncryptDES()/ Encrypt error!";
constexpr const char* kDecryptError = "StringEncrypt/DecryptDES()/ Decrypt error!";

class EncryUtilsTest : public ::testing::Test {
protected:
    engine::testing::Driver m_Driver{ANT_RESOURCES_DIR};
    // Declared after the driver, so capturing starts once the engine is up and ends before it
    // shuts down.
    engine::ScopedLogCapture m_Log;
};

TEST_F(EncryUtilsTest, KeyAndVectorComeFromTheSetting)
{
    EXPECT_EQ(EncryUtils::EncryKey(), "Kq7vTz2m");
    const auto iv = EncryUtils::Keys();
    ASSERT_TRUE(iv);
    // DES works on blocks of eight bytes, and the vector has to fill one.
    EXPECT_EQ(iv->size(), 8u);
}

TEST_F(EncryUtilsTest, RoundTrips)
{
    for (const char* text :
         {"", "level 12 passed", "关卡数据", "a longer text that spans several DES blocks of eight"}) {
        const auto cipher = EncryUtils::EncryptDES(text);
        ASSERT_TRUE(cipher) << text;
        EXPECT_NE(*cipher, text);
        EXPECT_EQ(EncryUtils::DecryptDES(*cipher), text);
    }
    const auto withKey = EncryUtils::EncryptDES("custom", "abcdefgh-longer"); // only the first 8 characters count
    ASSERT_TRUE(withKey);
    EXPECT_EQ(EncryUtils::DecryptDES(*withKey, "abcdefgh"), "custom");
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(EncryUtilsTest, FailuresReportNothingInsteadOfTheInput)
{
    EXPECT_FALSE(EncryUtils::EncryptDES("secret", "short"));
    EXPECT_TRUE(m_Log.Contains(kEncryptError, engine::LogLevel::Error));
    // Cutting by characters keeps all eight, yet each takes three bytes in UTF-8, so the key is
    // still too long for DES.
    EXPECT_FALSE(EncryUtils::EncryptDES("secret", "密钥一二三四五六")); // 8 characters, 24 bytes

    m_Log.Clear();
    EXPECT_FALSE(EncryUtils::DecryptDES("not base64 at all!"));
    EXPECT_TRUE(m_Log.Contains(kDecryptError, engine::LogLevel::Error));
    const auto cipher = EncryUtils::EncryptDES("secret");
    ASSERT_TRUE(cipher);
    // Decrypting doesn't shorten a long key as encrypting does.
    EXPECT_FALSE(EncryUtils::DecryptDES(*cipher, "abcdefghi")); // a key of 9 bytes
    // Four Base64 characters carry three bytes, fewer than one block.
    EXPECT_FALSE(EncryUtils::DecryptDES("QUJD"));               // not a whole block
}

TEST(EncryUtilsSetting, MissingSettingIsAFailure)
{
    engine::testing::Driver driver; // an empty resources folder
    engine::ScopedLogCapture log;
    EXPECT_FALSE(EncryUtils::EncryKey());
    // The missing key is passed on as a failed encryption, not replaced by a default.
    EXPECT_FALSE(EncryUtils::EncryptDES("secret"));
    EXPECT_TRUE(log.Contains(kEncryptError, engine::LogLevel::Error));
}

} // namespace

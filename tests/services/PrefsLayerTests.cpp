// The four preference layers: key schemes, value layouts, record fallbacks and the flush throttle.
#include "services/CommonDataService.h"
#include "services/CustomPrefs.h"
#include "services/EncryptSet.h"
#include "services/ProfileRecords.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;
using services_test::ServicesFixture;

// Writes through one preference layer and reads back through PlayerPrefs, or the other way round,
// to pin down the exact keys and value layouts in the store. EncryptSet puts Bramblo_ before the
// key, the corvane wrapper uses tag/name, and the Kestrel wrapper and CommonDataService share the
// quillet/ prefix. The layers are singletons or static and write to one common store, so only
// their key schemes keep equal names apart. The last two tests cover the time between flushes and
// the enciphering mode, a static switch that has to be turned off again.
class PrefsLayerTest : public ServicesFixture {};

TEST_F(PrefsLayerTest, EachLayerStoresUnderItsKeyScheme)
{
    EncryptSet::SetInt("Item", 1);
    // An empty tag still adds the slash, giving "/user_id". The form without a tag, used for
    // raw_key, stores the name unchanged.
    corvane::CustomPrefs::Instance().Save<int>("user_id", 2, "");
    corvane::CustomPrefs::Instance().Save<int>("name", 3, "tag");
    corvane::CustomPrefs::Instance().Save("raw_key", 4);
    // The tag is ignored here; the key becomes quillet/player_props whatever is passed.
    Kestrel::DataSave::CustomPrefs::Instance().Save<int>("player_props", 5, "any tag");
    const struct {
        const char* stored;
        int value;
    } cases[] = {{"Bramblo_Item", 1}, {"/user_id", 2}, {"tag/name", 3}, {"raw_key", 4}, {"quillet/player_props", 5}};
    // The fallback of -1 is none of the stored values, so a wrong key cannot pass by accident.
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.stored, -1), c.value) << c.stored;
    }
    EXPECT_TRUE(EncryptSet::HasKey("Item"));
    EncryptSet::DeleteKey("Item");
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_Item"));
    EXPECT_EQ(PlayerPrefs::GetInt("/user_id", -1), 2) << "only the named key goes";

    // Written straight to the store, so the two wrappers must find different values under the same
    // name. An answer of 5 would mean that the key was missed and the default was returned.
    PlayerPrefs::SetInt("quillet/lives", 7);
    PlayerPrefs::SetInt("/lives", 8);
    EXPECT_EQ(Kestrel::DataSave::CustomPrefs::Instance().GetValue<int>("lives", 5, "ignored"), 7);
    EXPECT_EQ(corvane::CustomPrefs::Instance().GetValue<int>("lives", 5, ""), 8);
    EXPECT_EQ(corvane::CustomPrefs::Instance().GetValue<int>("absent", 5, ""), 5);
}

TEST_F(PrefsLayerTest, FlagsAreTrueOnlyAtOneAndOtherKindsTakeTheirStore)
{
    auto& prefs = corvane::CustomPrefs::Instance();
    prefs.Save<bool>("flag", false, "");
    // The default is true, so false can only come from the stored value.
    EXPECT_FALSE(prefs.GetValue<bool>("flag", true, "")) << "a stored 0 is not 1";
    EXPECT_TRUE(prefs.GetValue<bool>("absent", true, ""));
    PlayerPrefs::SetInt("/two", 2);
    EXPECT_FALSE(prefs.GetValue<bool>("two", true, "")) << "the wrappers test for exactly 1";

    prefs.Save<float>("ratio", 0.25f, "");
    // A 64-bit integer is kept as decimal text, because 1234567890123 is far above the 2147483647
    // a 32-bit int can hold.
    prefs.Save<std::int64_t>("big", 1'234'567'890'123, "");
    prefs.Save<double>("real", 2.5, "");
    prefs.Save<std::string>("text", std::string("hello"), "");
    EXPECT_EQ(PlayerPrefs::GetFloat("/ratio", 0.0f), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("/big"), "1234567890123");
    EXPECT_EQ(prefs.GetValue<std::int64_t>("big", 0, ""), 1'234'567'890'123);
    EXPECT_EQ(prefs.GetValue<double>("real", 0.0, ""), 2.5);
    EXPECT_EQ(prefs.GetValue<std::string>("text", std::string(), ""), "hello");

    engine::ScopedLogCapture log;
    // A type without a store is not saved at all, and reading it returns the default passed in.
    // Each direction logs its own error.
    prefs.Save<engine::Vector3>("vector", engine::Vector3{1.0f, 2.0f, 3.0f}, "");
    EXPECT_FALSE(PlayerPrefs::HasKey("/vector"));
    EXPECT_TRUE(log.Contains("Vector3___ PlayPrefs 不兼容此类型", engine::LogLevel::Error));
    EXPECT_EQ(prefs.GetValue<engine::Vector3>("vector", engine::Vector3{}, "").x, 0.0f);
    EXPECT_TRUE(log.Contains("Vector3__ PlayPrefs中没有此数据类型，请检查", engine::LogLevel::Error));
    // Cleared so that the count below covers the other wrapper alone.
    log.Clear();
    Kestrel::DataSave::CustomPrefs::Instance().Save<engine::Vector3>("vector", engine::Vector3{}, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the in-house wrapper ignores it silently";
}

TEST_F(PrefsLayerTest, RecordsThatAreMissingOrBrokenReadAsNewRecords)
{
    // The null entry stands for a missing key and has to come first: later rounds overwrite the
    // key, and nothing deletes it. The rest are empty text, broken JSON, valid JSON that is not an
    // object, and a field of the wrong type.
    const char* texts[] = {nullptr, "", "not json {", "null", "[1, 2]", "{\"m_nSignedDay\": \"three\"}"};
    for (const char* text : texts) {
        if (text != nullptr) {
            EncryptSet::SetString("SignData", text);
        }
        const SignData read = EncryptSet::GetData<SignData>("SignData");
        EXPECT_EQ(read.m_nSignedDay, 0) << (text ? text : "(missing)");
        EXPECT_EQ(read.m_lLastSignDay, 0) << (text ? text : "(missing)");
    }
    EncryptSet::SetData("SignData", SignData{3, 1'700'000'000});
    // Compares the whole text, so field names, their order and the lack of spaces are all part of
    // the stored format.
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_SignData"), "{\"m_nSignedDay\":3,\"m_lLastSignDay\":1700000000}");
    EXPECT_EQ(EncryptSet::GetData<SignData>("SignData").m_nSignedDay, 3);

    engine::ScopedLogCapture log;
    // The service reads player_data from under quillet/, which is why the broken text is planted
    // there. It falls back to a new record and also logs an error.
    PlayerPrefs::SetString("quillet/player_data", "{broken");
    EXPECT_EQ(CommonDataService::Instance().GetData<SignData>("player_data").m_nSignedDay, 0);
    EXPECT_TRUE(log.Contains("反序列化错误: ", engine::LogLevel::Error));
    CommonDataService::Instance().SetData("player_data", SignData{4, 5});
    EXPECT_EQ(CommonDataService::Instance().GetData<SignData>("player_data").m_nSignedDay, 4);
    EXPECT_TRUE(CommonDataService::Instance().HasKey("player_data"));
}

TEST_F(PrefsLayerTest, WritesFlushOnlyWhenMoreThanASecondOfGameTimeHasPassed)
{
    auto& prefs = corvane::CustomPrefs::Instance();
    auto& other = Kestrel::DataSave::CustomPrefs::Instance();
    // Game time goes 1.5, 2.0, 2.5, 2.7, and a save flushes when more than 1 second has passed
    // since saveTime, which starts at 0. The first three times are exact in binary floating point,
    // so the check at exactly 1.0 s is a true boundary. 0.2 is not exact, hence the tolerance for
    // 2.7.
    driver->Step(1, 1.5f);
    prefs.Save("a", 1);
    EXPECT_FLOAT_EQ(prefs.saveTime, 1.5f) << "1.5 s after the start: a flush";
    EXPECT_FLOAT_EQ(other.saveTime, 0.0f) << "each wrapper keeps its own time";
    driver->Step(1, 0.5f);
    prefs.Save("a", 2);
    EXPECT_FLOAT_EQ(prefs.saveTime, 1.5f) << "0.5 s later: no flush";
    driver->Step(1, 0.5f);
    prefs.Save("a", 3);
    EXPECT_FLOAT_EQ(prefs.saveTime, 1.5f) << "exactly 1.0 s after the flush: no flush";
    driver->Step(1, 0.2f);
    prefs.Save("a", 4);
    EXPECT_NEAR(prefs.saveTime, 2.7f, 1e-5) << "1.2 s after it: a flush";
    // Since the time is not moved, the next ordinary save is still measured from the last
    // throttled flush at 2.7.
    prefs.SaveToDisk(true);
    EXPECT_NEAR(prefs.saveTime, 2.7f, 1e-5) << "a forced flush keeps the time";
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 4) << "every set is committed whether or not it flushed";
}

TEST_F(PrefsLayerTest, TheSwitchedOffDesModeRoundTripsItsOwnValues)
{
    ASSERT_FALSE(EncryptSet::encryptKey().empty());
    const std::string cipher = EncryptSet::Encrypt("Bramblo_Item");
    EXPECT_FALSE(cipher.empty());
    EXPECT_NE(cipher, "Bramblo_Item");
    EXPECT_EQ(EncryptSet::Decrypt(cipher), "Bramblo_Item");
    EXPECT_EQ(EncryptSet::Decrypt(EncryptSet::Encrypt("名字 ✓")), "名字 ✓");

    // With the switch on, the key and the value both pass through the cipher, while callers go on
    // using plain names and defaults.
    EncryptSet::bUseEncryp = true;
    EncryptSet::SetInt("Level", 42);
    EncryptSet::SetString("Name", "Ann");
    EXPECT_EQ(EncryptSet::GetInt("Level", 0), 42);
    EXPECT_EQ(EncryptSet::GetInt("Absent", 9), 9);
    EXPECT_EQ(EncryptSet::GetString("Name", ""), "Ann");
    EXPECT_TRUE(EncryptSet::HasKey("Level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_Level")) << "the key itself is enciphered";
    // SetData bypasses the switch, so the record is found under its plain prefixed key.
    EncryptSet::SetData("Record", SignData{2, 0});
    EXPECT_TRUE(PlayerPrefs::HasKey("Bramblo_Record")) << "records are never enciphered";
    // The switch is static and outlives this test, while the tests above expect plain Bramblo_
    // keys.
    EncryptSet::bUseEncryp = false;
}

} // namespace

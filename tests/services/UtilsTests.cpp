// The password cipher, the scrambler, the asynchronous files and the small helpers.
#include "services/Utils.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/crypto/Bytes.h"
#include "engine/io/AsyncFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tests call the static helpers of Utils directly. From the fixture they need its driver,
// which supplies the data folder and steps the frames on which file operations complete.
class UtilsTest : public services_test::ServicesFixture {};

TEST_F(UtilsTest, TheKeyIsTheExtendedSha1DerivationOfPasswordAndSalt)
{
    // SHA-1 applied 99 times to "kvm_r7t" and the salt, then SHA-1(T) and SHA-1("1" T), cut to 32 bytes.
    EXPECT_EQ(engine::ToHex(Utils::DeriveKey(Utils::AES_KEY())),
              "e34a3092b50dc6688cfd9a33332adb95d031cb7af3a71087d76e0258509f54f3");
    // Twelve bytes of text are padded to one 16-byte block, which gives 24 base64 characters.
    // Comparing the exact output catches a change of key or vector that a round trip would miss,
    // and such a change would make existing ciphertexts unreadable.
    const Utils::Result<std::string> cipher = Utils::AESEncrypt("area picture", "kvm_r7t");
    ASSERT_TRUE(cipher.Ok()) << cipher.error;
    EXPECT_EQ(cipher.value, "oMJ5Ft+F6ryS/DqPl+wBGg==") << "AES-256-CBC with the fixed vector";
}

TEST_F(UtilsTest, TheCipherRoundTripsAndRefusesAnotherPassword)
{
    // Characters of several bytes show that the cipher counts bytes and not characters.
    const std::string text = "{\"area\": 3, \"名\": \"花园\"}";
    const auto cipher = Utils::AESEncrypt(text, "secret");
    ASSERT_TRUE(cipher.Ok());
    const auto plain = Utils::AESDecrypt(cipher.value, "secret");
    ASSERT_TRUE(plain.Ok()) << plain.error;
    EXPECT_EQ(plain.value, text);
    EXPECT_FALSE(Utils::AESDecrypt(cipher.value, "another").Ok());

    // The byte form returns raw bytes instead of base64, and 250 lies outside ASCII.
    const engine::Bytes bytes{1, 2, 3, 250};
    const auto sealed = Utils::AESEncrypt(bytes, "secret");
    ASSERT_TRUE(sealed.Ok());
    EXPECT_EQ(Utils::AESDecrypt(sealed.value, "secret").value, bytes);

    // Empty data and an empty password come back as an error text in the result. The rows with an
    // empty password pass valid data, so it is the password check that answers.
    const struct {
        Utils::Result<engine::Bytes> result;
        const char* error;
    } failures[] = {{Utils::AESEncrypt(engine::Bytes{}, "k"), "明文不得为空"},
                    {Utils::AESDecrypt(engine::Bytes{}, "k"), "密文不得为空"},
                    {Utils::AESEncrypt(bytes, ""), "密钥不得为空"},
                    {Utils::AESDecrypt(bytes, ""), "密钥不得为空"}};
    for (const auto& f : failures) {
        EXPECT_EQ(f.result.error, f.error);
    }
    EXPECT_FALSE(Utils::AESDecrypt("not base64 ***", "secret").Ok());
}

TEST_F(UtilsTest, TheScramblerUndoesItself)
{
    const std::string json = R"({"Level":7,"boxes":[1,2,3],"name":"x"})";
    // The same function scrambles and restores, so applying it an even number of times gives the
    // input back.
    const std::string scrambled = Utils::XorString(json);
    EXPECT_NE(scrambled, json);
    EXPECT_EQ(Utils::XorString(scrambled), json);
    engine::Bytes empty;
    Utils::XorBytes(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(UtilsTest, FilesAreWrittenWithAByteOrderMarkAndReadWithout)
{
    const std::string file = (driver->DataDir() / "note.txt").string();
    Utils::SaveFileAsync(file, "héllo");
    // The write runs in the background; without this wait the raw read below could find no file or
    // half of one.
    engine::AsyncFile::WaitForIdle();
    std::ifstream in(file, std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    // The h ends the \xBF escape because it is no hex digit. A text starting with a to f would be
    // taken into the escape.
    EXPECT_EQ(raw.str(), "\xEF\xBB\xBFhéllo");

    engine::AsyncFile::ReadOperation read = Utils::LoadFileAsync(file);
    // This ends the background work only. The result is handed over by the frame stepped below, so
    // code that waits on IsDone() must let frames run.
    engine::AsyncFile::WaitForIdle();
    EXPECT_FALSE(read.operation.IsDone()) << "it completes on the main thread's next frame";
    driver->Step(1);
    ASSERT_TRUE(read.operation.Succeeded());
    EXPECT_EQ(read.result->text, "héllo");

    engine::AsyncFile::ReadOperation missing = Utils::LoadFileAsync(file + ".absent");
    engine::AsyncFile::WaitForIdle();
    driver->Step(1);
    // A missing file also completes the operation. Failure is told by Succeeded(), and the error
    // names the path.
    ASSERT_TRUE(missing.operation.IsDone());
    EXPECT_FALSE(missing.operation.Succeeded());
    EXPECT_NE(missing.result->error.find("note.txt.absent"), std::string::npos) << missing.result->error;
}

TEST_F(UtilsTest, SmallHelpers)
{
    // Positive numbers go to the nearest multiple of three, 4 to 3 and 5 to 6. Negative ones are
    // returned as they are: -2 stays -2 and does not become -3.
    const struct {
        int in;
        int out;
    } match[] = {{4, 3}, {5, 6}, {6, 6}, {-1, -1}, {-2, -2}, {0, 0}};
    for (const auto& m : match) {
        EXPECT_EQ(Utils::Match3(m.in), m.out) << m.in;
    }

    // Zero, false, empty text and null all count as default values and are left out.
    engine::Json record = {{"a", 0}, {"b", false}, {"c", ""}, {"d", 0.0}, {"e", nullptr}};
    EXPECT_EQ(Utils::GetMinJson(record), "{}");
    // Nested objects are trimmed too, so x goes and y stays. A list keeps its 0 and false, since
    // dropping them would shift the other positions.
    record["inner"] = {{"x", 0}, {"y", 2}};
    record["list"] = {0, false};
    EXPECT_EQ(Utils::GetMinJson(record),
              "{\n  \"inner\": {\n    \"y\": 2\n  },\n  \"list\": [\n    0,\n    false\n  ]\n}");

    // A list of two is left in its order.
    std::vector<int> two{1, 2};
    Utils::RandomShuffle(two);
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    // Repeated because a single random round could pass by luck.
    for (int round = 0; round < 20; ++round) {
        std::vector<int> three{1, 2, 3};
        Utils::RandomShuffle(three);
        EXPECT_NE(three[2], 3) << "the last entry always moves to position 0 or 1";
    }
}

} // namespace

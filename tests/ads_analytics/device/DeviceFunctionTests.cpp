// The device facade: forwarding, the country code, the fetch callback, mail links and parsers.
#include "ads_analytics/device/DeviceFunction.h"
#include "services/DeviceCommonInfoAndroid.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DeviceFunctionTest : public ::testing::Test {
protected:
    // DeviceFunction keeps the bridge beyond a single test, so it is removed here. The driver
    // member is destroyed only after this body has run.
    ~DeviceFunctionTest() override { DeviceFunction::SetDeviceCommonInfo(nullptr); }

    static void Country(const engine::Json& code)
    {
        DeviceFunction::SetDeviceCommonInfo(
            std::make_unique<DeviceCommonInfoAndroid>(engine::Json{{"CountryCode", code}}));
    }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

TEST_F(DeviceFunctionTest, TheCountryCodeIsUpperCasedWhenThereIsOne)
{
    // The fallback "?" separates the cases: an empty code is still a value and comes back empty,
    // while a null code gives no value at all.
    Country("de");
    EXPECT_EQ(DeviceFunction::CountryCode().value_or("?"), "DE");
    Country("");
    EXPECT_EQ(DeviceFunction::CountryCode().value_or("?"), "");
    Country(nullptr);
    EXPECT_FALSE(DeviceFunction::CountryCode().has_value());
}

TEST_F(DeviceFunctionTest, TheFetchHandlerWaitsForThePlatformsAnswer)
{
    // An answer that arrives before a handler is set is not kept for later, so answers stays empty
    // after StartFetch.
    DeviceFunction::handleGaid(true);
    std::vector<bool> answers;
    DeviceFunction::StartFetch([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    DeviceFunction::handleGaid(false);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(DeviceFunction::DeviceModel(), "Black001");
    EXPECT_EQ(DeviceFunction::Platform(), "iOS");
}

TEST_F(DeviceFunctionTest, MailLinksEscapeTheSubjectOnly)
{
    // The recipient is the last argument but comes first in the link. Escapes use lower-case hex,
    // as in %2b, and the blank in the body stays as it is.
    EXPECT_EQ(DeviceFunction::SendEmail("Help me", "see log", "R"), "mailto:R?subject=Help%20me&body=see log");
    EXPECT_EQ(DeviceFunction::LastOpenedLink(), "mailto:R?subject=Help%20me&body=see log");
    EXPECT_EQ(DeviceFunction::SendEmail("a+b&c", "", "x@y"), "mailto:x@y?subject=a%2bb%26c&body=");
}

TEST_F(DeviceFunctionTest, MobileCountryCodesAndNumbers)
{
    engine::ScopedLogCapture log;
    const struct {
        const char* mcc;
        const char* country;
    } cases[] = {{"999", "US"}, {"230", "ZZ"}, {"460", "CN"}, {"150", "VE"}, {"310", "US"}, {"274", "IS"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MccConvert::ConvertMcc(c.mcc), c.country) << c.mcc;
    }
    // Counted before the number parsers run, so nothing they log can enter the count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "only the unknown code";

    // The fallback of -1 shows that 0 is a real result. The Mediation class of the same name
    // treats the empty string differently and returns no value, so the two cannot be exchanged.
    EXPECT_EQ(ConvertUtil::Str2Long("").value_or(-1), 0);
    EXPECT_EQ(ConvertUtil::Str2Long("12.5").value_or(-1), 12) << "halves to even";
    EXPECT_EQ(ConvertUtil::Str2Int("13.5").value_or(-1), 14);
    EXPECT_FALSE(ConvertUtil::Str2Int("abc").has_value());
    EXPECT_FALSE(corvane::Mediation::ConvertUtil::Str2Long("").has_value());
    EXPECT_EQ(ConvertUtil::Str2Double("2.25").value_or(0), 2.25);
}

} // namespace

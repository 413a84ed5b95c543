// The framework's props inventory: count props, time-limited props by expiry, the floor at 0, the saved
// record, and the framework records.
#include "services/content/PropsService.h"
#include "tests/services/support/ServicesFixture.h"

#include "services/CommonDataService.h"
#include "services/DateTools.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

using services_test::ServicesFixture;

// Exercises the shared PropsService through two registered props, 10011 as a count prop and 20111
// as a time-limited one. Each test starts from a reset service over the fixture's kept data
// folder. Calls change an amount, and the read-back shows either a count or an expiry in seconds.
// The saved record is proved by starting again on the same folder and reading the counts back.
// ShopProp adds nothing to PropsModel and lets InitializeProps be called with a derived type.
struct ShopProp : PropsModel {};

class PropsServiceTest : public ServicesFixture {
protected:
    PropsServiceTest()
    {
        PropsService::Instance().Reset();
        Start(ANT_RESOURCES_DIR, keptData.Path());
        Initialize();
    }
    ~PropsServiceTest() override { PropsService::Instance().Reset(); }

    // Resets before registering, so after a second Start the amounts can come from the saved
    // record but not from memory.
    void Initialize()
    {
        PropsService::Instance().Reset();
        PropsService::Instance().InitializeProps(
            std::vector<PropsModel>{{10011, "slot", false}, {20111, "boost", true}});
    }

    PropsService& props = PropsService::Instance();
};

TEST_F(PropsServiceTest, TimeLimitedPropsMoveTheirExpiry)
{
    const std::int64_t now = 1'700'000'000;
    // Ten units add 600 s, so one unit is 60 s.
    props.AddProps(20111, 10, now);
    EXPECT_EQ(props.GetPlayerPropsCount(20111), now + 600) << "none active: now + 600";
    // The prop still runs until now + 600, so the new 600 s go on top of that expiry and not on
    // now + 100.
    props.AddProps(20111, 10, now + 100);
    EXPECT_EQ(props.GetPlayerPropsCount(20111), now + 1200) << "active: 600 s later";
    props.AddProps(20111, 10, now + 5000);
    EXPECT_EQ(props.GetPlayerPropsCount(20111), now + 5600) << "expired: again from now";

    // The next AddProps passes no time, so it counts from this clock: one unit gives 90'000'000 +
    // 60.
    DateTools::serverTimestamp = now + 90'000'000;
    props.ClearProps(20111);
    props.AddProps(20111, 1);
    EXPECT_EQ(props.GetPlayerPropsCount(20111), now + 90'000'060) << "0 means the server clock";
}

TEST_F(PropsServiceTest, CountsNeverGoBelowZeroAndAreSaved)
{
    props.AddProps(10011, 3);
    props.ReduceProps(10011, 5);
    EXPECT_EQ(props.GetPlayerPropsCount(10011), 0);
    props.ReduceProps(99, 1);
    EXPECT_EQ(props.GetPlayerPropsCount(99), 0);
    props.SetPropsCount(10011, 7);
    // Capturing starts after SetPropsCount, so the save message has to come from AddProps.
    engine::ScopedLogCapture log;
    props.AddProps(10011, 2);
    EXPECT_TRUE(log.Contains("存储道具信息完毕", engine::LogLevel::Info));
    props.AddProps(555, 4);
    EXPECT_TRUE(log.Contains("没有找到555 这个道具")) << "no model: logged, counted as a count prop";
    EXPECT_EQ(props.GetPlayerPropsCount(555), 4);
    EXPECT_EQ(props.GetPropsDataDictById(555), nullptr);
    EXPECT_EQ(props.GetPropsDataDictById(20111)->propsName, "boost");

    // A new start reads the record "player_props" back.
    Start(ANT_RESOURCES_DIR, keptData.Path());
    Initialize();
    // 7 set plus 2 added, read from the record.
    EXPECT_EQ(props.GetPlayerPropsCount(10011), 9);
    EXPECT_EQ(props.GetPlayerPropsCount(555), 4);

    engine::ScopedLogCapture repeated;
    props.InitializeProps(std::vector<ShopProp>{ShopProp{{10011, "again", true}}});
    EXPECT_TRUE(repeated.Contains("10011", engine::LogLevel::Error)) << "a repeated id is a data error";
    // The first registration wins: the name stays "slot".
    EXPECT_EQ(props.GetPropsDataDictById(10011)->propsName, "slot");
}

TEST_F(PropsServiceTest, FrameworkRecords)
{
    const RewardData reward(99991, 250);
    EXPECT_EQ(reward.propsId, 99991);
    EXPECT_EQ(reward.count, 250);
    ShopConfig shop;
    ASSERT_TRUE(engine::FromJsonText(R"({"Id": 3, "ShopName": "Coins", "Price": "0.99", "Sku": "coins_1"})", shop));
    EXPECT_EQ(shop.Sku, "coins_1");
    int loaded = 0;
    const ImageLoadSpriteData request([&](engine::Image*, std::shared_ptr<const engine::Sprite>) { ++loaded; },
                                      nullptr);
    request.LoadSpriteCallback(request.Image, nullptr);
    EXPECT_EQ(loaded, 1);
}

} // namespace

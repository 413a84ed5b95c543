// The configuration pull: what a device holds (its "map") decides what is sent, versions count up with
// every change of a served text (a designer's edit, a new season), removed files are disabled, a
// broken edit keeps the last good copy, and versions and seasons survive a restart.
#include "server/config/RemoteConfigFolder.h"
#include "server/modules/ConfigPullModule.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using engine::Json;

// The folder is filled in the constructor, before a test makes its first pull, so each test starts
// with every type at version 1. Tests then change files or move the clock and compare whole
// answers, which also catches a type that was sent without need.
class ConfigPullTest : public server_test::ServerTest {
protected:
    ConfigPullTest()
    {
        config.Write("GameConfig.json", R"({"IALevel": 12})");
        // The text: prefix makes the date a string, while the bare tokens in the next file become
        // numbers. The season test checks both forms.
        config.Write("DailySign.json", R"({"startTime": "{{text:start}}", "endTime": "{{text:end}}", "openLevel": 1})");
        config.Write("TopCollectTask.json", R"({"nTaskID": "{{edition}}", "StartTime": "{{start}}",
                                                "EndTime": "{{end-1d}}"})");
        config.Write("notes.txt", "not a configuration");
        // A JSON file in a subfolder is not a type of its own: the full pull below expects three
        // types and neither this one nor the notes.
        config.Write("MapLevels/3.json", R"({"id": "3"})");
    }

    // A null argument leaves its field out of the request, which is not the same as sending an
    // empty object: Pull() sends no map, Pull({}) as parsed JSON sends one that holds nothing.
    Json Pull(const Json& map = Json(), const Json& types = Json())
    {
        Json body = Json::object();
        body["app"] = "AndroidGameName";
        if (!map.is_null()) {
            body["map"] = map;
        }
        if (!types.is_null()) {
            body["configTypeList"] = types;
        }
        return Data(Post(gameserver::ConfigPullModule::kPath, body));
    }

    // Files written in the same moment may share a time stamp; an edit must look like one.
    void Edit(const std::string& name, const std::string& text)
    {
        // Has to be read before the write, which changes it. The file must already exist, since
        // last_write_time throws for a missing path.
        const auto before = std::filesystem::last_write_time(config.Path() / name);
        config.Write(name, text);
        std::filesystem::last_write_time(config.Path() / name, before + std::chrono::seconds(1));
    }
};

TEST_F(ConfigPullTest, TheDeviceGetsWhatItDoesNotHoldAtItsCurrentVersion)
{
    const Json all = Pull();
    EXPECT_EQ(all["dataVersion"], Json::parse(R"({"DailySign":1,"GameConfig":1,"TopCollectTask":1})"));
    EXPECT_EQ(all["GameConfig"], Json::parse(R"({"IALevel": 12})"));
    EXPECT_FALSE(all.contains("notes")) << "only <Type>.json files are configurations";
    EXPECT_FALSE(all.contains("dataDisable"));

    struct Case {
        const char* what;
        const char* map;
        const char* types;
        const char* expected;
    };
    // A type is sent when the held version differs from the server's, so both 0 and 9 are answered
    // with version 1. "Gone" is disabled when the device holds it, but not when it is merely in
    // the type list. "Other" is held and absent from the folder, yet stays out of the answer
    // because the type list leaves it out.
    const Case cases[] = {
        {"a device that holds everything gets nothing", R"({"DailySign":1,"GameConfig":1,"TopCollectTask":1})", nullptr,
         "{}"},
        {"an older copy is replaced", R"({"DailySign":1,"GameConfig":0,"TopCollectTask":1})", nullptr,
         R"({"GameConfig":{"IALevel":12},"dataVersion":{"GameConfig":1}})"},
        {"a newer one too: the server's copy is the one in force",
         R"({"DailySign":1,"GameConfig":9,"TopCollectTask":1})", nullptr,
         R"({"GameConfig":{"IALevel":12},"dataVersion":{"GameConfig":1}})"},
        {"a type the folder no longer has is disabled", R"({"DailySign":1,"GameConfig":1,"TopCollectTask":1,"Gone":4})",
         nullptr, R"({"dataVersion":{},"dataDisable":["Gone"]})"},
        {"a type list limits the pull", "{}", R"(["GameConfig","Gone"])",
         R"({"GameConfig":{"IALevel":12},"dataVersion":{"GameConfig":1}})"},
        {"and what is disabled", R"({"Gone":2,"Other":1})", R"(["Gone"])",
         R"({"dataVersion":{},"dataDisable":["Gone"]})"},
    };
    for (const Case& row : cases) {
        const Json got = Pull(Json::parse(row.map), row.types != nullptr ? Json::parse(row.types) : Json());
        EXPECT_EQ(got, Json::parse(row.expected)) << row.what << ": " << got.dump();
    }
}

TEST_F(ConfigPullTest, DatesAreTheSeasonsAndANewSeasonIsANewVersion)
{
    const std::int64_t day = gameserver::ConfigSeason::DayStart(server_test::kMarchFirst / 1000);
    const Json first = Pull();
    EXPECT_EQ(first["DailySign"]["startTime"], std::to_string(day)) << "a text date";
    // A season lasts 28 days and its end is the first second after them. TopCollectTask's "end-1d"
    // is therefore 27 days after the start.
    EXPECT_EQ(first["DailySign"]["endTime"], std::to_string(day + 28 * 86400));
    EXPECT_EQ(first["TopCollectTask"]["StartTime"], day) << "a number date";
    EXPECT_EQ(first["TopCollectTask"]["EndTime"], day + 27 * 86400);
    // The edition is the start day counted in whole days since the Unix epoch: 1772323200 / 86400
    // = 20513.
    EXPECT_EQ(first["TopCollectTask"]["nTaskID"], day / 86400);
    const Json held = first["dataVersion"];

    // Later in the season nothing changes; the season's last second still belongs to it.
    clock->AdvanceSeconds(28 * 86400 - 36000 - 1);
    // With nothing to send the answer is an empty object, without even an empty dataVersion.
    EXPECT_EQ(Pull(held), Json::object());

    // The next season starts on the day it is first asked for: the dated types have new versions.
    clock->AdvanceSeconds(5 * 86400);
    const Json next = Pull(held);
    // The clock now stands in the last second of the 33rd day, so the new season starts 32 days
    // after the first one and not when that one ended, after 28.
    const std::int64_t nextDay = gameserver::ConfigSeason::DayStart(clock->NowSeconds());
    // GameConfig has no date tokens, so its served text is the same in both seasons and it keeps
    // version 1.
    EXPECT_EQ(next["dataVersion"], Json::parse(R"({"DailySign":2,"TopCollectTask":2})"));
    EXPECT_EQ(next["TopCollectTask"]["StartTime"], nextDay);
    EXPECT_LE(next["TopCollectTask"]["StartTime"].get<std::int64_t>(), clock->NowSeconds());
    EXPECT_GT(next["TopCollectTask"]["EndTime"].get<std::int64_t>(), clock->NowSeconds()) << "open today";

    // A restart keeps the season and the versions.
    Restart();
    EXPECT_EQ(Pull(Json::parse(R"({"DailySign":2,"GameConfig":1,"TopCollectTask":2})")), Json::object());
}

TEST_F(ConfigPullTest, AnEditIsTakenAtTheNextPullAndABrokenEditKeepsTheLastGoodCopy)
{
    const Json held = Pull()["dataVersion"];
    Edit("GameConfig.json", R"({"IALevel": 20})");
    const Json edited = Pull(held);
    EXPECT_EQ(edited, Json::parse(R"({"GameConfig":{"IALevel":20},"dataVersion":{"GameConfig":2}})"));

    // Two kinds of broken edit: this text is cut off and does not parse, while the next one is
    // valid JSON with a date offset in an unknown unit.
    Edit("GameConfig.json", R"({"IALevel": )");
    Edit("DailySign.json", R"({"startTime": "{{start+3y}}"})");
    // The device claims GameConfig 1, so the good copy is due at version 2. DailySign is not sent,
    // because its failed edit did not raise its version above 1.
    const Json afterBroken = Pull(Json::parse(R"({"DailySign":1,"GameConfig":1,"TopCollectTask":1})"));
    EXPECT_EQ(afterBroken["GameConfig"], Json::parse(R"({"IALevel":20})")) << "the last good copy stays in service";
    EXPECT_EQ(afterBroken["dataVersion"], Json::parse(R"({"GameConfig":2})"));
    ASSERT_EQ(warnings.size(), 2u);
    // Looks for one warning that contains both pieces, so the order in which the two files are
    // reported does not matter.
    const auto warned = [this](const std::string& a, const std::string& b) {
        return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
    };
    EXPECT_TRUE(warned("DailySign keeps its last good copy", "unknown unit 'y'")) << warnings[0] << "\n" << warnings[1];
    EXPECT_TRUE(warned("GameConfig keeps its last good copy", "not JSON")) << warnings[0] << "\n" << warnings[1];
    Pull();
    EXPECT_EQ(warnings.size(), 2u) << "a broken file is reported once";

    std::filesystem::remove(config.Path() / "TopCollectTask.json");
    // GameConfig.json is still broken here but present, so it counts as held at version 2 and is
    // not disabled; only the removed file is.
    const Json removed = Pull(Json::parse(R"({"DailySign":1,"GameConfig":2,"TopCollectTask":1})"));
    EXPECT_EQ(removed, Json::parse(R"({"dataVersion":{},"dataDisable":["TopCollectTask"]})"));
}

TEST(ConfigDates, TokensResolveToNumbersOrTexts)
{
    // The season starts at midnight of the given day: 10:00 is 36000 seconds in, and 1772359200 -
    // 36000 = 1772323200.
    gameserver::ConfigSeason season = gameserver::ConfigSeason::StartingToday(1'772'359'200, 28);
    season.now = 1'772'359'200; // 2026-03-01 10:00 UTC
    const std::int64_t start = 1'772'323'200;
    struct Case {
        const char* text;
        // Kept as Json so that the type is compared too: a number and the same digits as text are
        // not equal.
        Json expected;
    };
    // A value that is one whole token becomes a number, but a token inside longer text leaves a
    // string. Offsets can be chained and spaced, and m means minutes. An offset on edition has no
    // unit and counts editions, so edition+1 is 20514.
    const Case cases[] = {
        {"{{start}}", start},
        {"{{ start + 1d - 2h }}", start + 86400 - 7200},
        {"{{end-1w}}", start + 21 * 86400},
        {"{{today+30m}}", start + 1800},
        {"{{text:start}}", std::to_string(start)},
        {"{{edition}}", start / 86400},
        {"{{edition+1}}", start / 86400 + 1},
        {"from {{start}} to {{end}}", "from " + std::to_string(start) + " to " + std::to_string(start + 28 * 86400)},
        {"no token", "no token"},
    };
    for (const Case& row : cases) {
        std::string error;
        const std::optional<Json> got = gameserver::ResolveConfigDates(Json(row.text), season, &error);
        ASSERT_TRUE(got) << row.text << ": " << error;
        EXPECT_EQ(*got, row.expected) << row.text;
    }
    // Covers unknown names, an offset without a number, a wrong unit, a wrong operator, a token
    // left open and an offset that is too large. The last would fit in 64 bits, about 8.6e14
    // seconds, and must be refused all the same.
    for (const char* bad :
         {"{{now}}", "{{soon}}", "{{start+}}", "{{start+2y}}", "{{start*2}}", "{{start", "{{start+9999999999d}}"}) {
        std::string error;
        // The token sits in an array inside an object, so the failure has to come up from a nested
        // value, with the reason in error.
        EXPECT_FALSE(
            gameserver::ResolveConfigDates(Json::parse(R"({"a": [")" + std::string(bad) + R"("]})"), season, &error))
            << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace

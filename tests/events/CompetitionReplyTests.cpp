// The competitions' bodies and standings as JSON, and the one rule every competition applies to the
// game server's replies: only a success envelope with an object for data goes on.
#include "events/CompetitionReply.h"
#include "events/RaceRecords.h"

#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace corvane::Modules;
using CompetitionReply::Codes;
using CompetitionReply::SuccessData;

TEST(RaceRecords, UnsetOptionalNumbersAndTextsAreWrittenAsNullWithTheirKeys)
{
    // Built from a default request, so each key must be there without anyone having set it.
    const engine::Json signUp = engine::ToJson(ReqGroupSignUp{});
    for (const char* key : {"racingTime", "sign", "activityId", "stageNum", "activityName", "userId", "passVip"}) {
        // The key is asserted before its value, so a field left out of the text is not mistaken
        // for one written as null.
        ASSERT_TRUE(signUp.contains(key)) << key;
        EXPECT_TRUE(signUp[key].is_null()) << key;
    }
    EXPECT_EQ(signUp["progress"], 0) << "a plain number defaults to 0";
    const engine::Json race = engine::ToJson(ReqRaceSignUpData{});
    EXPECT_TRUE(race["minStageId"].is_null());
    EXPECT_TRUE(race["stage"].is_null());
    EXPECT_TRUE(race["activityName"].is_null());
    // groupNum is a plain number and is written as 0, while the optional stage beside it is
    // written as null.
    EXPECT_EQ(race["groupNum"], 0);
    const engine::Json report = engine::ToJson(ReqRaceReportData{});
    EXPECT_EQ(report["flag"], false);
    EXPECT_TRUE(report["level"].is_null());
}

TEST(RaceRecords, StandingsKeepAnAbsentListApartFromAnEmptyOneAndSkipUnknownKeys)
{
    RespRaceData empty;
    // "shadow" matches no field of the record; the text must still be read, with the known keys
    // taken over.
    ASSERT_TRUE(engine::FromJsonText(R"({"groupId":5,"rankList":[],"complete":true,"shadow":1})", empty));
    ASSERT_TRUE(empty.rankList.has_value());
    EXPECT_TRUE(empty.rankList->empty());
    EXPECT_TRUE(empty.complete);
    // A fresh record for each text, so nothing read earlier can pass for a value of this one.
    RespRaceData absent;
    ASSERT_TRUE(engine::FromJsonText(R"({"groupId":5})", absent));
    EXPECT_FALSE(absent.rankList.has_value());
    // Rows() gives an empty list when rankList is absent, so callers can loop without a check;
    // only rankList itself tells "no list" from "nobody in it".
    EXPECT_TRUE(absent.Rows().empty());
    RespRaceData rows;
    ASSERT_TRUE(engine::FromJsonText(R"({"rankList":[{"userId":"a","rank":2,"progress":3}]})", rows));
    ASSERT_EQ(rows.Rows().size(), 1u);
    EXPECT_EQ(rows.Rows()[0].UserId(), "a");
    EXPECT_EQ(rows.Rows()[0].maxProgress, 0) << "filled in by the client, not read";
}

TEST(CompetitionReply, OnlyAnObjectWithTheIntegerCodeOneAndAnObjectForDataSucceeds)
{
    struct Case {
        const char* name;
        std::string text;
        bool success;
    };
    // Most of these are near misses that differ from a success in one point. "1" as text and 1.0
    // as a float are refused although they look equal to 1, so the type of the code counts as well
    // as its value. The array shows that a valid envelope inside a list is not unpacked.
    const Case cases[] = {
        {"success", R"({"code":1,"data":{"groupId":4}})", true},
        {"success with an empty object", R"({"code":1,"data":{}})", true},
        {"not JSON", "<html>busy</html>", false},
        {"empty", "", false},
        {"a bare object", R"({"groupId":4,"level":"L"})", false},
        {"no code", R"({"data":{"groupId":4}})", false},
        {"another code", R"({"code":500,"data":{"groupId":4}})", false},
        {"the code as text", R"({"code":"500","data":{}})", false},
        {"one as text", R"({"code":"1","data":{}})", false},
        {"one as a float", R"({"code":1.0,"data":{}})", false},
        {"no data", R"({"code":1})", false},
        {"data null", R"({"code":1,"data":null})", false},
        {"data a list", R"({"code":1,"data":[1]})", false},
        {"data a text", R"({"code":1,"data":"ok"})", false},
        {"an array", R"([{"code":1,"data":{}}])", false},
        {"200 for the game server", R"({"code":200,"data":{}})", false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that it starts empty: success is also recognised by no
        // reason having been written.
        std::string why;
        const std::optional<engine::Json> data = SuccessData(c.text, Codes::GameServer, &why);
        EXPECT_EQ(data.has_value(), c.success) << c.name;
        EXPECT_EQ(why.empty(), c.success) << c.name << ": a failure says why";
    }
    // The accepted code depends on who is asked. The same 200 fails in the table above under
    // Codes::GameServer.
    EXPECT_TRUE(SuccessData(R"({"code":200,"data":{}})", Codes::RouteTable)) << "the route-table client counts 200";
    // What comes back is the content of data and not the envelope, so groupId sits at the top
    // level. With no codes given, 1 is the accepted one.
    EXPECT_EQ(SuccessData(R"({"code":1,"data":{"groupId":4}})")->at("groupId"), 4);
}

TEST(CompetitionReply, StandingsNeedARankListAndDataThatMaps)
{
    std::string why;
    // An empty rankList is enough: standings without any racer are still standings.
    EXPECT_TRUE(CompetitionReply::ReadStandings(engine::Json::parse(R"({"rankList":[]})"), &why)) << why;
    EXPECT_FALSE(CompetitionReply::ReadStandings(engine::Json::parse(R"({"groupId":4})"), &why));
    EXPECT_EQ(why, "standings without rankList");
    // A list of the wrong type is a different failure from a missing one: the mapping refuses it,
    // and the reason has to name the key.
    EXPECT_FALSE(CompetitionReply::ReadStandings(engine::Json::parse(R"({"rankList":"none"})"), &why));
    EXPECT_NE(why.find("rankList"), std::string::npos) << why;
    // One row whose rank is text makes the whole reply fail; the row is not skipped.
    EXPECT_FALSE(CompetitionReply::ReadStandings(engine::Json::parse(R"({"rankList":[{"rank":"first"}]})"), &why));
}

} // namespace

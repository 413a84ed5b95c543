// The server's kept state: installations and their ids, ranking entries and the lists the game reads,
// data recovery records, level-map records, bundles and reports, and all of it after a restart.
#include "server/modules/MapModule.h"
#include "server/modules/PlayerModule.h"
#include "server/modules/RankModule.h"
#include "server/modules/RecoveryModule.h"
#include "server/modules/ReportingModule.h"
#include "services/UserData.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Json;

// Requests go straight to GameServer::Handle, without a socket. The helpers unwrap every reply
// through Data(), which itself expects status 200 and code 1, so a refused upload fails the test
// even though Upload returns nothing.
class ServerStateTest : public server_test::ServerTest {
protected:
    Json User(const std::string& uid)
    {
        // The installation is named by the uid header alone; the body stays empty. The callers
        // compare the whole user_data object, so an added member would fail them too.
        return Data(
            Send(server_test::Request("POST", gameserver::PlayerModule::kPath, "", {{"uid", uid}})))["user_data"];
    }
    void Upload(const char* body) { Data(Post(gameserver::RankModule::kUploadPath, Json::parse(body))); }
    /// A list as the game reads it (its own reader), as (mid, level, stars, country) rows.
    std::vector<std::string> List(const std::string& target)
    {
        const gameserver::ServerReply reply = Get(target);
        EXPECT_EQ(reply.status, 200) << reply.body;
        // The reply's data is written back to text and read by the client's own parser, so a
        // change of format on either side shows up here.
        const std::optional<std::vector<RankPackModel>> list = UserData::GetRankDataList(engine::DumpJson(Data(reply)));
        std::vector<std::string> rows;
        // A list the reader refuses counts as no rows, so the caller's comparison fails instead of
        // an empty optional being read. The temporary from value_or lives until the loop ends.
        for (const RankPackModel& entry : list.value_or(std::vector<RankPackModel>{})) {
            // "m1:Ann:50:120:US:3:6:2" therefore reads as level 50, 120 stars, country US, headId
            // 3, passVip 6 and badgeId 2.
            rows.push_back(entry.mid + ":" + entry.nikeName + ":" + std::to_string(entry.maxLevel) + ":" +
                           std::to_string(entry.starAmount) + ":" + entry.countryCode + ":" +
                           std::to_string(entry.headId) + ":" + std::to_string(entry.passVip) + ":" +
                           std::to_string(entry.badgeId));
        }
        return rows;
    }
};

TEST_F(ServerStateTest, AnInstallationKeepsItsIdsAcrossVisitsAndRestarts)
{
    const Json first = User("device-a");
    EXPECT_EQ(first, Json::parse(R"({"id":"100001","groupID":1})"));
    EXPECT_EQ(User("device-b"), Json::parse(R"({"id":"100002","groupID":2})"));
    EXPECT_EQ(User("device-a"), first) << "the same installation, the same ids";
    Restart();
    EXPECT_EQ(User("device-a"), first) << "after a restart";
    // A new device is asked for only after the restart: 100003 shows that the numbering went on
    // from the stored state, where a counter starting afresh would give 100001 again.
    EXPECT_EQ(User("device-c"), Json::parse(R"({"id":"100003","groupID":1})")) << "ids are never handed out twice";
}

TEST_F(ServerStateTest, RankingListsAreOrderedAsTheGameReadsThemAndKept)
{
    Upload(R"({"mid":"m1","nikeName":"Ann","headId":3,"badgeId":2,"starAmount":120,"maxLevel":50,"passVip":6,
               "countryCode":"US"})");
    // The clock moves only when told to. Without these steps m1 and m4, equal in level and stars,
    // would arrive at the same instant and their order would have nothing to rest on.
    clock->AdvanceSeconds(1);
    Upload(R"({"mid":"m2","nikeName":"Bo#b@","headId":1,"starAmount":80,"maxLevel":50,"countryCode":"DE"})");
    clock->AdvanceSeconds(1);
    Upload(R"({"mid":"m3","nikeName":"Cy","starAmount":0,"maxLevel":51,"countryCode":"US"})");
    clock->AdvanceSeconds(1);
    Upload(R"({"mid":"m4","nikeName":"Di","starAmount":120,"maxLevel":50,"countryCode":"US"})");

    // m3 leads with level 51 in spite of its 0 stars, m1 and m4 tie at level 50 with 120 stars,
    // and m2 comes last with 80. Members left out of an upload read back as 0.
    const std::vector<std::string> world = {"m3:Cy:51:0:US:0:0:0", "m1:Ann:50:120:US:3:6:2", "m4:Di:50:120:US:0:0:0",
                                            "m2:Bo_b_:50:80:DE:1:0:0"};
    EXPECT_EQ(List("/q7v/global/rank?isCompress=True"), world)
        << "level, then stars, then who got there first; '#' and '@' cannot split an entry";
    EXPECT_EQ(List("/q7v/local/rank?countryCode=DE&isCompress=True"), std::vector<std::string>{world[3]});

    // m1 uploads the same standing again (a new nickname): it keeps its place before m4.
    Upload(R"({"mid":"m1","nikeName":"Anna","headId":3,"badgeId":2,"starAmount":120,"maxLevel":50,"passVip":6,
               "countryCode":"US"})");
    Restart();
    EXPECT_EQ(List("/q7v/global/rank?isCompress=True")[1], "m1:Anna:50:120:US:3:6:2");
    // Five uploads were made, m1's repeated one included, and the number is read after the
    // restart, so it has to be stored with the entries.
    EXPECT_EQ(Data(Get("/q7v/global/rank?isCompress=True"))["dataVersion"], 5);
    EXPECT_EQ(Data(Get("/q7v/local/rank?countryCode=FR&isCompress=True"))["rank"], "") << "an empty list";
}

TEST_F(ServerStateTest, ARecoveryRecordIsFoundByUserIdThenDeviceIdAndOnlyByPlainNames)
{
    // The files are written after the fixture has opened the server, so they must be found without
    // a restart. secret.json lies one folder above the records, just where "../secret" would lead.
    data.Write("recovery/100001.json", R"({"id": 7, "prop": "99991,100"})");
    data.Write("recovery/device-z.json", R"({"id": 8, "level": "1-30"})");
    data.Write("secret.json", R"({"id": 9})");
    data.Write("recovery/broken.json", R"({"id": )");
    // The body is the same for each request; only the headers choose the record. Data() also
    // demands a success envelope when there is no record.
    const auto ask = [this](std::vector<std::pair<std::string, std::string>> headers) {
        return Data(
            Post(gameserver::RecoveryModule::kPath, Json::parse(R"({"app":"AndroidGameName"})"), std::move(headers)));
    };
    // Both names have a record here, so the id in the answer tells which of them was used.
    EXPECT_EQ(ask({{"uid", "device-z"}, {"userid", "100001"}})["id"], 7) << "the user id first";
    EXPECT_EQ(ask({{"uid", "device-z"}, {"userid", ""}})["id"], 8) << "then the device id";
    EXPECT_EQ(ask({{"uid", "../secret"}}), Json::object()) << "a header cannot name a file outside the folder";
    EXPECT_EQ(ask({{"uid", "broken"}}), Json::object());
    // The count runs from the opening of the server: two found records, the outside name and the
    // unreadable file together leave a single warning.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(ask({{"uid", "device-y"}}), Json::object()) << "no record: an empty one";
    EXPECT_EQ(ask({{"uid", "device-z"}})["id"], 8) << "asked again, answered again: the game applies an id once";
}

TEST_F(ServerStateTest, TheLevelMapSendsWhatTheDeviceDoesNotHold)
{
    config.Write("MapLevels/3.json", R"({"levelType": 0, "id": "3", "version": 2, "content": "three"})");
    config.Write("MapLevels/12.json", R"({"levelType": 0, "id": "12", "version": 1, "content": "twelve"})");
    // An id that is no number keeps this level out of the lists below.
    config.Write("MapLevels/bad.json", R"({"levelType": 0, "id": "x", "version": 1, "content": "no"})");
    const auto ids = [this](const std::string& held) {
        Json body = Json::object();
        body["levelInfo"] = held;
        return Data(Post(gameserver::MapModule::kListPath, body))["ids"];
    };
    // A device holding nothing is offered both levels, in number order; as texts, "12" would come
    // before "3".
    EXPECT_EQ(ids(""), "3,12");
    // Held levels are written as id-version#. Level 3 is held at the served version 2, but 12 at 0
    // while 1 is served, so only 12 is offered.
    EXPECT_EQ(ids("3-2#12-0#"), "12");
    EXPECT_EQ(ids("3-2#12-1#"), "");
    const Json list = Data(Send(server_test::Request("POST", "/q7v/mainLevel/content?ids=12,3,99,", "")))["list"];
    // An assertion that ends the test, because the next lines index into the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["content"], "twelve") << "in the order asked, unknown ids left out";
    EXPECT_EQ(list[1]["id"], "3");
}

TEST_F(ServerStateTest, BundlesAndReportsAreServedAndKept)
{
    bundles.Write("Android", "manifest");
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end.
    bundles.Write("decoration", std::string("\0\1bytes", 7));
    // The doubled slash must not matter. The file lies directly in the bundles folder, next to a
    // file called Android, so that part of the URL is not looked up as a folder.
    const gameserver::ServerReply bundle = Get("/CDN/Game_Resource//Wimbrelle/Android/decoration");
    EXPECT_EQ(bundle.status, 200);
    EXPECT_EQ(bundle.body, std::string("\0\1bytes", 7));
    EXPECT_EQ(bundle.contentType, "application/octet-stream");
    EXPECT_EQ(Get("/CDN/Game_Resource/Wimbrelle/Android/missing").status, 404);

    Data(Post(gameserver::ReportingModule::kSinglePath, Json::parse(R"({"action":"enterStage","level":1})"),
              {{"uid", "d1"}}));
    // The list is a JSON text inside the JSON body, so it is parsed a second time, and its two
    // entries become two records.
    Data(Post(gameserver::ReportingModule::kBatchPath,
              Json::parse(R"({"list":"[{\"action\":\"a\"},{\"action\":\"b\"}]"})")));
    const gameserver::ServerReply income =
        Post("/bussiness/AndroidGameName", Json::parse(R"({"data":"[{\"event_name\":\"launch\"}]"})"));
    // This route answers in a shape of its own, without the usual code, so Body() is used instead
    // of Data().
    EXPECT_EQ(server_test::Body(income)["status"], 1);
    EXPECT_EQ(server_test::Body(income)["data"]["FailedPutCount"], 0);
    EXPECT_EQ(server_test::Body(income)["data"]["RequestResponses"].size(), 1u);
    Restart();
    // The module is fetched after the restart, since Restart destroys the old server and its
    // modules with it.
    auto* reports = server->Module<gameserver::ReportingModule>();
    ASSERT_NE(reports, nullptr);
    const std::vector<Json> business = reports->Records("business");
    // One record from the single report and two from the batch, in order of arrival; the income
    // event is kept under its own name and does not count here.
    ASSERT_EQ(business.size(), 3u);
    EXPECT_EQ(business[0]["action"], "enterStage");
    EXPECT_EQ(business[2]["action"], "b");
    EXPECT_EQ(reports->Records("income"), std::vector<Json>{Json::parse(R"({"event_name":"launch"})")});
}

} // namespace

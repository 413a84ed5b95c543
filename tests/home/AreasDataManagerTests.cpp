// The decoration areas' saved state against the shipped area list (a colour garden of three groups and
// a window, an image pond of three groups) or a changed copy of it: the current area at start, the
// status rules, the painted counts read from the store, the parts' colour and picture look-ups, the
// reconciliation with a new area list, and the lists that must not be taken over.
#include "home/AreasDataManager.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/assets/BundleFile.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "home/AreaCapture.h"
#include "services/AssetBundleManager.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using S = ENUM_SCENE_STATUS;

// Builds one row of the area list. The texts are pasted in without escaping, so they must not
// contain quotes. With the default of -1 the number of groups stays the total, as in the (1, 3) of
// a pond with one painted group; 0 makes the area complete as soon as it is current.
std::string Area(int id, const std::string& scenes, int unlock = -1)
{
    return R"({"LevelTip": 1, "ID": )" + std::to_string(id) + R"(, "Name": "A)" + std::to_string(id) +
           R"(", "LoalAtlasPath": "Garden", "AbPath": "", "BgImage": "garden_bg", "Scenes": ")" + scenes +
           R"(", "UnlockPosCount": )" + std::to_string(unlock) + R"(, "AreaType": 1})";
}

// Nothing is started for these tests in advance: a test that uses Areas() calls Restart or
// StartWithList first. Both run on the same resource copy and kept data folder, so saved values
// and a changed list carry over from one start to the next.
class AreasDataTest : public services_test::ServicesFixture {
protected:
    AreasDataManager& Areas() { return AreasDataManager::Instance(); }

    /// A new start on a resource copy whose area list is the given JSON, the kept data folder.
    void StartWithList(const std::string& list, std::optional<int> savedCurrent = std::nullopt)
    {
        resources.Write("Configs/Decoration/Decoration.json", list);
        Restart(savedCurrent);
    }
    void Restart(std::optional<int> savedCurrent = std::nullopt)
    {
        services_test::StartAt at;
        at.resources = resources.Path();
        at.data = keptData.Path();
        Start(at);
        // The saved ID has to be written after Start and before Init, which reads it to choose the
        // current area. Without a value, the store keeps what earlier starts left there.
        if (savedCurrent) {
            EncryptSet::SetInt("CurrentSceneID", *savedCurrent);
        }
        ModelManager::LoadDecorateModel();
        Areas().Init();
    }
    /// Takes over the list now in the resource copy, as the end of a group download does.
    void NewList(const std::string& list)
    {
        // Unlike Restart, this leaves the manager running, so it must reconcile its current and
        // rewarded areas with the new list.
        resources.Write("Configs/Decoration/Decoration.json", list);
        Areas().DownALlAssetSuccess();
    }
    static void Paint(int id, const std::string& map)
    {
        // Writes only the store; an AreasData object that already exists is not told and may hold
        // older indices.
        EncryptSet::SetString("BBDerorate_" + std::to_string(id), map);
    }
    // The default text tells a missing key apart from an empty painting.
    static std::string Saved(int id) { return EncryptSet::GetString("BBDerorate_" + std::to_string(id), "<none>"); }

    services_test::ResourceCopy resources;
};

TEST_F(AreasDataTest, AFirstLaunchMakesTheFirstAreaCurrentAndSavesIt)
{
    Restart();
    EXPECT_EQ(Areas().m_nCurrentSceneID, 1);
    EXPECT_EQ(EncryptSet::GetInt("CurrentSceneID", -1), 1);
    EXPECT_EQ(Areas().m_mapDecorateDataDict.size(), 2u);
    // An ID of -1 asks for the current area. Area 2 is listed but neither current nor rewarded, so
    // it is locked, while 9 is not in the list.
    EXPECT_EQ(Areas().GetSceneStatus(-1), S::EM_SCENE_EDITTING);
    EXPECT_EQ(Areas().GetSceneStatus(2), S::EM_SCENE_LOCKED);
    EXPECT_EQ(Areas().GetSceneStatus(9), S::EM_NONE);
}

TEST_F(AreasDataTest, ASavedAreaWithoutPartsFallsBackInMemoryOnly)
{
    const std::string list =
        "[" + Area(1, "Garden") + "," + Area(2, "Pond") + "," + Area(3, "Missing") + "," + Area(4, "Missing") + "]";
    struct Row {
        int saved;
        int current;
    };
    // Area 3 has no parts, so the area before it is used. For area 4 the one before has none
    // either, and the first area is taken, as it is for the unknown ID 7. Area 2 has its parts and
    // stays.
    for (const Row row : {Row{3, 2}, Row{4, 1}, Row{7, 1}, Row{2, 2}}) {
        StartWithList(list, row.saved);
        EXPECT_EQ(Areas().m_nCurrentSceneID, row.current) << row.saved;
        EXPECT_EQ(EncryptSet::GetInt("CurrentSceneID", -1), row.saved) << "the saved value stays";
    }
}

TEST_F(AreasDataTest, GroupsCountWithoutWindowsAndTheThirdCompletesTheArea)
{
    Restart();
    AreasData& garden = *Areas().GetAreaDataByID(1);
    EXPECT_EQ(garden.GetDecoraPosCount(), std::make_pair(0, 3));
    garden.ChangeData("House", 1); // the window's group
    EXPECT_EQ(garden.GetDecoraPosCount(), std::make_pair(0, 3)) << "windows never count";
    garden.ChangeData("Ground", 0);
    garden.ChangeData("Fence", 2);
    EXPECT_EQ(garden.GetDecoraPosCount(), std::make_pair(2, 3));
    EXPECT_EQ(Areas().GetSceneStatus(1), S::EM_SCENE_EDITTING);
    // Another AreasData of the same area (as the capture keeps) writes the third: the count re-reads.
    AreasData(*ModelManager::GetAreaModelByIndex(0)).ChangeData("Flowers", 3);
    EXPECT_EQ(garden.GetDecoraPosCount(), std::make_pair(3, 3));
    EXPECT_EQ(Areas().GetSceneStatus(-1), S::EM_SCENE_COMPLETED) << "completed before its reward is claimed";
    // The second object wrote all four groups, so it had read the first three from the store when
    // it was built. The window's group is saved like the others although it never counts.
    EXPECT_EQ(Saved(1), "House:1#Ground:0#Fence:2#Flowers:3");

    const auto groups = garden.GetGroupDict(false);
    // Without windows there are three groups; passing true adds the window's group as the fourth.
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.at("Flowers"), (std::vector<std::string>{"Tulips", "Roses"}));
    EXPECT_EQ(garden.GetGroupDict(true).size(), 4u);
    const std::optional<DecoratePart> roses = garden.GetDecorateData("Roses");
    ASSERT_TRUE(roses);
    // The index 3 was written through the other object, so this one must have taken it over from
    // the store.
    EXPECT_EQ(roses->m_nColorIndex, 3);
    EXPECT_EQ(roses->GetColor(), roses->m_AreaPartModel.GetColorByIndex(3));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(garden.GetDecorateData("Tree"));
    EXPECT_TRUE(log.Contains("partName:Tree", engine::LogLevel::Error));
}

TEST_F(AreasDataTest, StatusFollowsTheCurrentAndTheRewardedAreas)
{
    // Areas 1 and 3 share the same scene, yet their states stay apart because they are kept by
    // area ID.
    StartWithList("[" + Area(1, "Garden") + "," + Area(2, "Pond") + "," + Area(3, "Garden", 0) + "]");
    EXPECT_EQ(Areas().GetSceneStatus(2), S::EM_SCENE_LOCKED);
    Areas().AddSceneReward(2);
    Areas().AddSceneReward(2);
    EXPECT_EQ(EncryptSet::GetString("RewardSceneID", ""), "2") << "once";
    EXPECT_EQ(Areas().GetSceneStatus(2), S::EM_SCENE_EDITTING) << "a rewarded area is never locked";
    // Moving the current area on locks area 1 again, because it was never rewarded; area 2 is
    // protected by its reward.
    Areas().SaveCurrentSceneID(3);
    EXPECT_EQ(Areas().GetSceneStatus(3), S::EM_SCENE_COMPLETED) << "UnlockPosCount 0 completes at once";
    EXPECT_EQ(Areas().GetSceneStatus(1), S::EM_SCENE_LOCKED);
    // No ID is passed, so the reward and the current area can only come from the store.
    Restart();
    EXPECT_TRUE(Areas().bIsSceneReward(2));
    EXPECT_EQ(Areas().m_nCurrentSceneID, 3);
}

TEST_F(AreasDataTest, ChangeDataWithTheHeldIndexWritesNothing)
{
    Restart();
    AreasData& garden = *Areas().GetAreaDataByID(1);
    garden.ChangeData("Ground", 1);
    Paint(1, "Fence:0"); // changed behind its back: a second write would put Ground back
    garden.ChangeData("Ground", 1);
    EXPECT_EQ(Saved(1), "Fence:0");
    // A changed index writes the whole held map without reading the store first, which is why
    // Fence:0 is gone afterwards.
    garden.ChangeData("Ground", 2);
    EXPECT_EQ(Saved(1), "Ground:2");
    // Init empties the held map and removes the saved key as well.
    garden.Init();
    EXPECT_EQ(Saved(1), "<none>");
    EXPECT_TRUE(garden.m_mapDecoratData.empty());
}

TEST_F(AreasDataTest, PartsLookUpColoursPicturesAndButtonsByIndex)
{
    AreaPartModel part;
    part.Name = "Lily";
    // Colours are separated by underscores. F00 is the short form of full red, eight digits carry
    // their own alpha (80 in hex is 128, about 0.5), and zz is no colour at all.
    part.Color = "F00_00FF00_0000FF80_zz";
    part.BoardShowColor = "b0_b1_b2";
    part.PointX = 800;
    part.PointY = 700;
    const engine::Color white(1, 1, 1, 1);
    EXPECT_EQ(part.GetColorByIndex(0), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(part.GetColorByIndex(1), engine::Color(0, 1, 0, 1));
    EXPECT_NEAR(part.GetColorByIndex(2).a, 128.0f / 255.0f, 1e-4);
    // Index 3 cannot be parsed, -1 lies before the list and 4 after it; all three give white
    // instead of an error.
    for (int index : {3, -1, 4}) {
        EXPECT_EQ(part.GetColorByIndex(index), white) << index;
    }
    // The same Color list also serves as a list of picture names, and an index outside it falls
    // back to the part's own name.
    EXPECT_EQ(part.GetMaskImgByIndex(1), "00FF00");
    EXPECT_EQ(part.GetMaskImgByIndex(-1), "Lily");
    EXPECT_EQ(part.GetMaskImgByIndex(4), "Lily");
    // Here -1 means the first entry, unlike the mask picture above, and an index past the end
    // gives no name.
    EXPECT_EQ(part.GetMaskButImgByIndex(-1), "b0");
    EXPECT_EQ(part.GetMaskButImgByIndex(2), "b2");
    EXPECT_EQ(part.GetMaskButImgByIndex(3), std::nullopt);
    // The offset is measured from 750, the middle of a 1500 unit background: 800 gives 50 and 700
    // gives -50.
    EXPECT_EQ(part.GetButOffset(), engine::Vector3(50, -50, 0));
    EXPECT_TRUE(part.First());
    part.BoardShowColor.clear();
    EXPECT_EQ(part.GetMaskButImgByIndex(0), std::nullopt);
    EXPECT_FALSE(part.First());

    AreaModel area;
    area.SizeFactor = "0.8";
    area.PosFactor = "10#-20";
    // Each pair maps a part to its replacement picture. A part that is not listed gives false and
    // an empty name.
    area.ColorChange = "Lawn:LawnGrey#Fence:FenceGrey";
    EXPECT_FLOAT_EQ(area.m_fSizeFactor(), 0.8f);
    EXPECT_EQ(area.m_vecPosFactor(), engine::Vector3(10, -20, 0));
    EXPECT_EQ(area.m_RoomOffset(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(area.GetColoredPic("Fence"), std::make_pair(true, std::string("FenceGrey")));
    EXPECT_EQ(area.GetColoredPic("Tulips"), std::make_pair(false, std::string()));
    // A size that is not a number falls back to 1, so the area keeps its normal scale.
    area.SizeFactor = "big";
    EXPECT_FLOAT_EQ(area.m_fSizeFactor(), 1.0f);
}

TEST_F(AreasDataTest, AClaimedPositionTakenByAnotherAreaIsRepaintedInOneColour)
{
    StartWithList("[" + Area(1, "Garden") + "," + Area(2, "Pond") + "]");
    Areas().AddSceneReward(1);
    Areas().SaveCurrentSceneID(2);
    Paint(1, "Ground:1#Fence:1#Flowers:1");
    // Area 3 is not in the list yet; this old painting must be replaced by the repaint, not mixed
    // with it.
    Paint(3, "Ground:0");
    Paint(2, "Water:2");
    std::ofstream(AreaCapture::GetFilePaht(AreaCapture::CaptureType::Thumbnail, 1, false)) << "old";
    int updates = 0;
    engine::Delegate<void()> counter([&updates] { ++updates; });
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::AreasConfigUpdated), counter);

    // The seed makes the random colour repeatable. The checks below still accept any index from 0
    // to 3, as long as all groups share it.
    engine::Random::InitState(7);
    // One area was claimed, so the claim covers the first position of the list. Area 3 now stands
    // there and inherits the reward, while area 1 moves to second place and loses it.
    NewList("[" + Area(3, "Garden") + "," + Area(1, "Garden") + "," + Area(2, "Pond") + "]");
    EXPECT_EQ(Areas().m_listRewardedScene, std::vector<int>{3});
    EXPECT_EQ(EncryptSet::GetString("RewardSceneID", ""), "3");
    const FlatTextMap<std::string, std::int32_t> three = Areas().GetAreaDataByID(3)->m_mapDecoratData;
    ASSERT_EQ(three.size(), 3u) << "every group but the window";
    const int colour = three.at("Ground");
    EXPECT_GE(colour, 0);
    EXPECT_LE(colour, 3);
    for (const auto& [group, index] : three) {
        EXPECT_EQ(index, colour) << group;
    }
    EXPECT_EQ(Areas().GetSceneStatus(3), S::EM_SCENE_COMPLETED);
    EXPECT_FALSE(std::filesystem::exists(AreaCapture::GetFilePaht(AreaCapture::CaptureType::Thumbnail, 1, false)));
    // Area 1 now stands after the claimed ones: it becomes current, cleared; area 2 keeps its painting.
    EXPECT_EQ(Areas().m_nCurrentSceneID, 1);
    EXPECT_EQ(Saved(1), "<none>");
    EXPECT_EQ(Saved(2), "Water:2");
    // The whole takeover is announced once, however many areas it changed.
    EXPECT_EQ(updates, 1);
    AppMessenger::Instance().RemoveListener<>(static_cast<int>(MessageDefines::AreasConfigUpdated), counter);
}

TEST_F(AreasDataTest, AnAreaPutBeforeTheCurrentOneLeavesItsPaintingForLater)
{
    StartWithList("[" + Area(1, "Garden") + "," + Area(2, "Pond") + "]");
    Areas().AddSceneReward(1);
    Areas().SaveCurrentSceneID(2);
    Paint(2, "Water:2");  // half painted
    Paint(3, "Ground:3"); // left from an older list
    // Area 1 keeps the claimed first position. Area 3 is now the first one after it and becomes
    // current, which locks area 2 without touching its painting.
    NewList("[" + Area(1, "Garden") + "," + Area(3, "Garden") + "," + Area(2, "Pond") + "]");
    EXPECT_EQ(Areas().m_nCurrentSceneID, 3);
    // Unlike the fallback at start, this change of the current area is saved.
    EXPECT_EQ(EncryptSet::GetInt("CurrentSceneID", -1), 3);
    EXPECT_EQ(Saved(3), "<none>") << "the new current area starts clean";
    EXPECT_EQ(Areas().GetSceneStatus(2), S::EM_SCENE_LOCKED);
    EXPECT_EQ(Saved(2), "Water:2");

    // Area 3 is finished and claimed; area 2 is current again with what the player paid for.
    Areas().AddSceneReward(3);
    Areas().SaveCurrentSceneID(2);
    // Of three groups only Water is painted, so the count is 1 of 3 and the area is open for more.
    EXPECT_EQ(Areas().GetAreaDataByID(2)->GetDecoraPosCount(), std::make_pair(1, 3));
    EXPECT_EQ(Areas().GetSceneStatus(2), S::EM_SCENE_EDITTING);
}

TEST_F(AreasDataTest, AnEmptyAreaListBootsWithNoCurrentAreaAndNothingSaved)
{
    // The capture starts before the application does, because the warning is expected during the
    // start.
    engine::ScopedLogCapture log;
    StartWithList("[]");
    EXPECT_EQ(Areas().m_nCurrentSceneID, -1);
    // The -1 is held in memory only and never written to the store.
    EXPECT_FALSE(EncryptSet::HasKey("CurrentSceneID"));
    EXPECT_EQ(Areas().GetSceneStatus(-1), S::EM_NONE);
    EXPECT_EQ(Areas().GetSceneStatus(1), S::EM_NONE);
    std::size_t warnings = 0;
    // The warnings are counted instead of searched for, since a single start must report the empty
    // list exactly once.
    for (const engine::LogEntry& entry : log.Entries()) {
        warnings += entry.level == engine::LogLevel::Warning &&
                    entry.message.find("the area list is empty") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
    Areas().DownNextAreasAsset(); // nothing to fetch, nothing breaks
    NewList("[]");
    EXPECT_EQ(Areas().m_nCurrentSceneID, -1);
    EXPECT_FALSE(EncryptSet::HasKey("CurrentSceneID"));
}

TEST_F(AreasDataTest, ADownloadedListThatIsEmptyOrUnreadableIsNeitherStoredNorUsed)
{
    Restart();
    Paint(1, "Ground:1");
    // Packs the table into a real bundle with a successful response, so that only the table's
    // content can be the reason for refusing it.
    const auto bundle = [](const std::string& table) {
        std::string error;
        const std::optional<engine::Bytes> bytes = engine::assets::BundleFile::Write(
            {{"Decoration", engine::assets::AssetKind::Text, engine::Bytes(table.begin(), table.end())}}, error);
        engine::HttpResponse response;
        response.result = engine::HttpResult::Success;
        response.statusCode = 200;
        response.body.assign(bytes->begin(), bytes->end());
        return response;
    };
    engine::HttpResponse notABundle;
    notABundle.result = engine::HttpResult::Success;
    notABundle.body = "<html>";
    // An empty list, a single object where a list is expected, and a body that is no bundle at all
    // must be refused in the same way.
    for (const engine::HttpResponse& response : {bundle("[]"), bundle("{\"ID\": 1}"), notABundle}) {
        // Each response gets its own capture, so a warning from an earlier one cannot satisfy the
        // check.
        engine::ScopedLogCapture log;
        Areas().NetFromDecorationUpdated(response, engine::assets::Hash128());
        EXPECT_TRUE(log.Contains("the areas stay as they are", engine::LogLevel::Warning)) << response.body;
        EXPECT_FALSE(AssetBundleManager::Instance().bAssetBundleExist(AssetBundleManager::decoration));
    }
    // The new start shows that nothing was left behind: the list has its two areas and the
    // painting of area 1 is untouched.
    Restart();
    EXPECT_EQ(ModelManager::m_listDecorateModel->size(), 2u) << "also at the next start";
    EXPECT_EQ(Saved(1), "Ground:1");
    EXPECT_EQ(Areas().m_nCurrentSceneID, 1);
}

} // namespace

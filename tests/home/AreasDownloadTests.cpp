// The decoration areas against a loopback content server serving the bundle set that antdesign bundles
// built (its area list has a third area and names every area's bundle): a new list fetches the bundles of
// the areas already reached before it is taken over, the painting survives the take-over, and the next
// area's bundle is fetched ahead once the list names one.
#include "home/AreasDataManager.h"
#include "tests/services/support/GameServerFixture.h"

#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "services/AssetBundleManager.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kRemote = "/CDN/Game_Resource//Wimbrelle/Android/";

class AreasDownloadTest : public services_test::GameServerTest {
protected:
    AreasDownloadTest()
    {
        Start(ANT_RESOURCES_DIR, keptData.Path());
        GameService::Instance().SetGameServiceConfig(GameServiceConfig{});
        AssetBundleManager::Instance().SetConfig(AssetBundleManagerConfig{server.BaseUrl()});
        for (const auto& entry : fs::directory_iterator(fs::path(ANT_TEST_FIXTURES_DIR) / ".." / "services" /
                                                        "content" / "ContentServer")) {
            std::ifstream in(entry.path(), std::ios::binary);
            server.ServeFile(kRemote + entry.path().filename().string(),
                             std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::AreasConfigUpdated), counter);
    }
    ~AreasDownloadTest() override
    {
        AppMessenger::Instance().RemoveListener<>(static_cast<int>(MessageDefines::AreasConfigUpdated), counter);
    }

    bool Settle()
    {
        return PumpUntil([] { return AssetBundleManager::Instance().InFlight() == 0; });
    }
    std::vector<std::string> Fetched() const
    {
        std::vector<std::string> names;
        for (const auto& request : server.Requests()) {
            if (request.path.rfind(kRemote, 0) == 0) {
                names.push_back(request.path.substr(std::string(kRemote).size()));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    services_test::LoopbackGameServer server;
    int updates = 0;
    engine::Delegate<void()> counter{[this] { ++updates; }};
};

TEST_F(AreasDownloadTest, ANewListFetchesTheReachedAreasBundlesThenTakesOverKeepingThePainting)
{
    ModelManager::LoadDecorateModel();
    EncryptSet::SetString("BBDerorate_1", "Ground:0");
    AreasDataManager& areas = AreasDataManager::Instance();
    areas.OnInit();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PumpUntil([this] { return updates == 1; }));
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"Android", "common", "decoration", "garden"}))
        << "the current area's bundle (and what it needs); not the locked pond's";
    EXPECT_TRUE(AssetBundleManager::Instance().bAssetBundleExist(AssetBundleManager::decoration));
    ASSERT_EQ(areas.m_mapDecorateDataDict.size(), 3u) << "the server's list";
    EXPECT_EQ(areas.m_nCurrentSceneID, 1);
    EXPECT_EQ(EncryptSet::GetString("BBDerorate_1", ""), "Ground:0");
    EXPECT_EQ(areas.GetAreaDataByID(1)->GetDecoraPosCount(), std::make_pair(1, 3));

    // Flowers spent: the next area's bundle, named by the new list, is fetched ahead, once.
    server.ClearRequests();
    areas.DownNextAreasAsset();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PumpUntil([this] { return updates == 2; }));
    EXPECT_EQ(Fetched(), std::vector<std::string>{"pond"});
    server.ClearRequests();
    areas.DownNextAreasAsset();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Fetched().empty()) << "on disk already";
    EXPECT_EQ(updates, 2);
}

} // namespace

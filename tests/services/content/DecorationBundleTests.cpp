// The decoration bundles against a loopback content server serving the bundle set that antdesign
// bundles builds: the first and the second run, group downloads, synchronous loads from the cache,
// the saved hash map, and names from a downloaded manifest that must not choose a path.
#include "services/AssetBundleManager.h"
#include "tests/services/support/GameServerFixture.h"

#include "home/AreasDataManager.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"

#include "engine/assets/BundleFile.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;
using services_test::GameServerTest;
using services_test::LoopbackGameServer;

// The doubled slash is part of the path the manager builds. Requests are matched against this
// text, so reducing it to one slash would make Fetched() find nothing.
constexpr const char* kRemote = "/CDN/Game_Resource//Wimbrelle/Android/";

// Reads in binary mode so that files can be compared byte by byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test runs the bundle manager against a loopback server, with a cache folder and saved
// hashes that survive a new start. OnInit() of AreasDataManager begins the downloads,
// SettleBundles() waits for them, and the tests then compare the requests the server saw with the
// files in the cache. Calling StartOnKeptData() again plays the part of the next run.
class DecorationBundleTest : public GameServerTest {
protected:
    DecorationBundleTest() { StartOnKeptData(); }

    /// A new start on the kept data folder, the bundles' content server pointed at the loopback one.
    void StartOnKeptData()
    {
        Start(ANT_RESOURCES_DIR, keptData.Path());
        // Both configurations are set after each start, so a second run also reaches the loopback
        // server. The default service configuration also undoes an environment a test has chosen.
        GameService::Instance().SetGameServiceConfig(GameServiceConfig{});
        AssetBundleManager::Instance().SetConfig(AssetBundleManagerConfig{server.BaseUrl()});
    }

    /// Serves every file of the bundle set that antdesign bundles built.
    void ServeBundleSet()
    {
        for (const auto& entry :
             fs::directory_iterator(fs::path(ANT_TEST_FIXTURES_DIR) / "content" / "ContentServer")) {
            // Each file is served under its own name, which is the bundle's name in the manifest.
            server.ServeFile(kRemote + entry.path().filename().string(), ReadFile(entry.path()));
        }
    }

    bool SettleBundles()
    {
        // Call this after a download has been requested: with nothing in flight the condition
        // already holds. The tests assert the result, so a wait that fails ends the test there.
        return PumpUntil([] { return AssetBundleManager::Instance().InFlight() == 0; });
    }

    // Lists the requested bundle names in the order they arrived. Requests outside the bundle path
    // are left out, so other traffic of the game does not disturb the comparison.
    std::vector<std::string> Fetched() const
    {
        std::vector<std::string> names;
        for (const auto& request : server.Requests()) {
            // Searching backwards from position 0 can match at the start only, which makes this a
            // prefix test.
            if (request.path.rfind(kRemote, 0) == 0) {
                names.push_back(request.path.substr(std::string(kRemote).size()));
            }
        }
        return names;
    }

    fs::path Cache() const { return keptData.Path() / "Ab"; }

    // Needs the main manifest in memory, so call it once OnInit() has settled and not after
    // UnLoadAll(true), which leaves no manifest to ask.
    std::string HashOf(const std::string& bundle) const
    {
        return AssetBundleManager::Instance().MainAbManifest()->GetAssetBundleHash(bundle).ToString();
    }

    // As a member it is built before the constructor's body runs, which already needs its address
    // for the configuration.
    LoopbackGameServer server;
};

TEST_F(DecorationBundleTest, AFirstRunFetchesTheManifestAndTheTableASecondRunOnlyTheManifest)
{
    ServeBundleSet();
    EXPECT_FALSE(AssetBundleManager::Instance().bAssetBundleExist(AssetBundleManager::decoration));
    // The manifest is fetched first, because it tells which hash the table should have; the table
    // follows. Garden, pond and the others are not fetched until something asks for them.
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());

    EXPECT_EQ(Fetched(), (std::vector<std::string>{"Android", "decoration"}));
    EXPECT_EQ(ReadFile(Cache() / "Android"),
              ReadFile(fs::path(ANT_TEST_FIXTURES_DIR) / "content" / "ContentServer" / "Android"));
    EXPECT_TRUE(fs::exists(Cache() / "decoration"));
    const std::string hash = HashOf("decoration");
    // The saved text holds name:hash pairs, and a current pair is what lets the second run skip
    // the table.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_AssetBundleVersion", ""), "decoration:" + hash)
        << "the manifest bundle gets no entry";
    EXPECT_EQ(AreasDataManager::Instance().NetFromDecorationUpdatedCount(), 1);
    EXPECT_EQ(AreasDataManager::Instance().DownNextAreasAssetCount(), 1);

    // The configuration models read the downloaded table from the cache.
    ModelManager::UnloadAll();
    EXPECT_TRUE(AssetBundleManager::Instance().bAssetBundleExist(AssetBundleManager::decoration));
    const std::optional<std::string> table =
        AssetBundleManager::Instance().LoadAssetBundleSync(AssetBundleManager::decoration, "Decoration");
    ASSERT_TRUE(table);
    EXPECT_NE(table->find("Meadow"), std::string::npos) << "the server's table has a third area";

    // Cleared so that the list below shows the second run alone.
    server.ClearRequests();
    StartOnKeptData();
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());
    EXPECT_EQ(Fetched(), std::vector<std::string>{"Android"}) << "a current bundle is not fetched again";
    EXPECT_EQ(AreasDataManager::Instance().NetFromDecorationUpdatedCount(), 0) << "and is not handed on";
    // The step to the next areas runs in both runs, whether or not the table was new, while the
    // hand-over of an updated table happens for a new one only.
    EXPECT_EQ(AreasDataManager::Instance().DownNextAreasAssetCount(), 1);
}

TEST_F(DecorationBundleTest, GroupDownloadsEndThroughTheDecorationFeatureOnly)
{
    ServeBundleSet();
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());
    server.ClearRequests();
    AssetBundleManager& manager = AssetBundleManager::Instance();

    int called = 0;
    // Garden and pond both need common, which the caller does not name. The manager adds it from
    // the manifest and asks for it once.
    manager.DownAllAsset({"garden", "pond"}, [&] { ++called; });
    EXPECT_TRUE(manager.GroupDownloadingList());
    ASSERT_TRUE(SettleBundles());
    std::vector<std::string> fetched = Fetched();
    // Sorted because the order in which the group's requests arrive is not part of the rule.
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(fetched, (std::vector<std::string>{"common", "garden", "pond"})) << "one request for the shared bundle";
    EXPECT_EQ(AreasDataManager::Instance().DownAllAssetSuccessCount(), 1);
    EXPECT_EQ(called, 0) << "a non-empty group ends only through DownAllAssetSuccess";
    EXPECT_FALSE(manager.GroupDownloadingList());
    for (const char* name : {"garden", "pond", "common"}) {
        EXPECT_TRUE(fs::exists(Cache() / name)) << name;
        EXPECT_EQ(manager.SavedHash(name), HashOf(name)) << name;
    }

    server.ClearRequests();
    // All three bundles now match their hashes, so the group ends inside this call: the count
    // rises to 2 with no pumping and no request, and the callback is still not called.
    manager.DownAllAsset({"garden", "pond"}, [&] { ++called; });
    EXPECT_EQ(AreasDataManager::Instance().DownAllAssetSuccessCount(), 2) << "all current: it ends at once";
    EXPECT_TRUE(Fetched().empty());
    manager.DownAllAsset({}, [&] { ++called; });
    EXPECT_EQ(called, 1) << "an empty group calls its callback at once";
    EXPECT_FALSE(manager.GroupDownloadingList());

    // A failed member: logged and dropped, and the group never reports.
    server.Answer(std::string(kRemote) + "meadow", services_test::GameReply::Status(404));
    engine::ScopedLogCapture log;
    // Garden is already current and leaves the group at once. Meadow fails and stays in it, so the
    // group never becomes empty and the success count stays at 2.
    manager.DownAllAsset({"meadow", "garden"}, {});
    ASSERT_TRUE(SettleBundles());
    EXPECT_EQ(AreasDataManager::Instance().DownAllAssetSuccessCount(), 2);
    EXPECT_EQ(*manager.GroupDownloadingList(), std::vector<std::string>{"meadow"});
    // The download itself is over, so this list is empty although the group's list is not.
    EXPECT_TRUE(manager.DownloadingList().empty());
    EXPECT_TRUE(log.Contains("AssetBundleManager: meadow", engine::LogLevel::Error));
}

TEST_F(DecorationBundleTest, SynchronousLoadsBringTheirDependenciesFromTheCache)
{
    ServeBundleSet();
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());
    // Puts garden and the bundle it depends on into the cache for the next run to load.
    AssetBundleManager::Instance().DownDecoreateLayerAndConfig("garden", {});
    ASSERT_TRUE(SettleBundles());

    StartOnKeptData(); // a new run: nothing loaded yet
    AssetBundleManager& manager = AssetBundleManager::Instance();
    const std::shared_ptr<const engine::Sprite> background =
        manager.LoadAssetBundleSync<engine::Sprite>("garden", "garden_bg");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->rect.height, 1280.0f);
    // Common was not loaded by name in this run; loading garden brought it in.
    EXPECT_TRUE(manager.LoadAssetBundleSync<engine::Sprite>("common", "area_frame")) << "the dependency came along";
    // Pond was never downloaded, and a synchronous load does not fetch it.
    EXPECT_FALSE(manager.LoadABPackageSync("pond")) << "not cached: none";
    const std::shared_ptr<assets::AssetBundle> garden = manager.LoadABPackageSync("garden");
    // The test still holds a pointer to the bundle. The object lives on, but its content is
    // unloaded, so holders must check IsLoaded().
    manager.UnLoad("garden", true);
    EXPECT_FALSE(garden->IsLoaded());
    manager.UnLoadAll(true);
    EXPECT_FALSE(manager.MainAbManifest());

    // Garden's own file is still cached. Without the manifest its dependencies are unknown, so the
    // load gives null and a warning.
    fs::remove(Cache() / "Android");
    StartOnKeptData();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(AssetBundleManager::Instance().LoadABPackageSync("garden"));
    EXPECT_TRUE(log.Contains("no cached manifest", engine::LogLevel::Warning));
}

TEST_F(DecorationBundleTest, NamesFromADownloadedManifestChooseNoPath)
{
    // A manifest whose table depends on "../x", and a group naming "../y".
    const std::string hash(32, '1');
    // Everything but the name "../x" is well formed, hash included, so it is the name check that
    // has to stop it.
    const std::string text = R"({"AssetBundles": {"decoration": {"Hash": ")" + hash +
                             R"(", "Dependencies": ["../x"]}, "../x": {"Hash": ")" + hash +
                             R"(", "Dependencies": []}}})";
    std::string error;
    // The text is packed as a real bundle holding a manifest asset, so it goes through the normal
    // reading path.
    const engine::Bytes manifest = *assets::BundleFile::Write(
        {{"AssetBundleManifest", assets::AssetKind::Manifest, engine::Bytes(text.begin(), text.end())}}, error);
    server.ServeFile(std::string(kRemote) + "Android", std::string(manifest.begin(), manifest.end()));
    server.ServeFile(std::string(kRemote) + "decoration", "table");
    // One folder above Android/, which is where "../x" would lead. A file is served there, so a
    // request for it would succeed and be counted.
    server.ServeFile("/CDN/Game_Resource//Wimbrelle/x", "escaped");
    engine::ScopedLogCapture log;
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());
    // The refused name must not hold up the other member of the group.
    AssetBundleManager::Instance().DownAllAsset({"../y", "decoration"}, {});
    ASSERT_TRUE(SettleBundles());

    EXPECT_TRUE(log.Contains("the bundle name \"../x\" is not a plain file name; refused", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("the bundle name \"../y\" is not a plain file name; refused", engine::LogLevel::Warning));
    for (const std::string& name : Fetched()) {
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
    }
    EXPECT_EQ(server.CountTo("/CDN/Game_Resource//Wimbrelle/x"), 0u) << "not even asked for";
    // Taken from the cache folder Ab, "../x" would end up here, beside the cache.
    EXPECT_FALSE(fs::exists(keptData.Path() / "x"));
    EXPECT_FALSE(fs::exists(keptData.Path() / "y"));
    EXPECT_TRUE(fs::exists(Cache() / "decoration"));
    EXPECT_TRUE(AssetBundleManager::Instance().GroupDownloadingList()) << "a refused member, like a failed one";
    // This path leads back to a file that does exist, so the false answer comes from the form of
    // the name and not from a missing file.
    EXPECT_FALSE(AssetBundleManager::Instance().bAssetBundleExist("../Ab/decoration"));
}

TEST_F(DecorationBundleTest, TheRemotePathAndTheSavedHashMap)
{
    EXPECT_EQ(AssetBundleManager::Instance().RemoteAssetBundlePath(), server.BaseUrl() + kRemote);
    GameServiceConfig debug;
    debug.environment = Environment::testEnvironment;
    GameService::Instance().SetGameServiceConfig(debug);
    // The test environment changes the resource folder; the rest of the path keeps its form, with
    // the doubled slash.
    EXPECT_EQ(AssetBundleManager::Instance().RemoteAssetBundlePath(),
              server.BaseUrl() + "/CDN/Game_Resource_Test/" + "/Wimbrelle/" + "Android/");

    // Written before the new start and read by Init() after it. Entries are separated by # and
    // each name from its hash by a colon.
    EncryptSet::SetString(AssetBundleManager::kVersionKey, "garden:abc#pond:def");
    StartOnKeptData();
    AssetBundleManager::Instance().Init();
    EXPECT_EQ(AssetBundleManager::Instance().SavedHash("garden"), "abc");
    EXPECT_EQ(AssetBundleManager::Instance().SavedHash("pond"), "def");

    // An entry without a colon has no hash. The bundle then counts as having no saved hash, shown
    // as an empty string.
    EncryptSet::SetString(AssetBundleManager::kVersionKey, "garden");
    StartOnKeptData();
    engine::ScopedLogCapture log;
    AssetBundleManager::Instance().Init();
    EXPECT_EQ(AssetBundleManager::Instance().SavedHash("garden"), "");
    EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning)) << "a damaged map is a warning, not a crash";

    // A manifest download that fails is logged and nothing is retried.
    server.Answer(std::string(kRemote) + "Android", services_test::GameReply::Status(503));
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());
    // One request in all: the manifest is not asked for again, and the table is not asked for
    // without it.
    EXPECT_EQ(Fetched(), std::vector<std::string>{"Android"});
    EXPECT_TRUE(log.Contains("AssetBundleManager: Android", engine::LogLevel::Error));
    EXPECT_EQ(AreasDataManager::Instance().DownNextAreasAssetCount(), 0);
}

// A cached bundle whose bytes no longer match its saved hash (a damaged file, or the old file left by a
// kill between saving the new entry and renaming the new file into place) is not used and is fetched
// again; the download goes through a temporary file that does not stay.
TEST_F(DecorationBundleTest, ACachedBundleThatDoesNotMatchItsSavedHashIsFetchedAgain)
{
    ServeBundleSet();
    AreasDataManager::Instance().OnInit();
    ASSERT_TRUE(SettleBundles());
    const std::string whole = ReadFile(Cache() / "decoration");
    // ReadFile() gives an empty string for a missing file, which would make the later comparisons
    // meaningless.
    ASSERT_FALSE(whole.empty());

    // One damage keeps the length and the other does not, so a comparison of sizes alone would
    // miss the first.
    for (const char* damage : {"a changed byte", "the file cut short"}) {
        SCOPED_TRACE(damage);
        std::string bytes = whole;
        if (std::string(damage) == "a changed byte") {
            // XOR with a value other than 0 changes the byte whatever it was.
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        } else {
            bytes.resize(bytes.size() / 3);
        }
        // The stream is a temporary, closed at the end of this statement, so the damaged file is
        // complete before the new start reads it.
        std::ofstream(Cache() / "decoration", std::ios::binary | std::ios::trunc) << bytes;
        server.ClearRequests();
        StartOnKeptData();
        engine::ScopedLogCapture log;
        // The saved hash still equals the manifest's, so comparing those two would call the bundle
        // current. Only reading the cached bytes shows the damage.
        EXPECT_FALSE(AssetBundleManager::Instance().CachedBundleIsSound(AssetBundleManager::decoration));
        AreasDataManager::Instance().OnInit();
        ASSERT_TRUE(SettleBundles());
        EXPECT_TRUE(log.Contains("does not match its saved hash", engine::LogLevel::Warning));
        EXPECT_EQ(Fetched(), (std::vector<std::string>{"Android", "decoration"}));
        // The fresh download replaces the damaged file, and the next round starts again from the
        // whole bytes.
        EXPECT_EQ(ReadFile(Cache() / "decoration"), whole);
        EXPECT_FALSE(fs::exists(Cache() / "decoration.tmp"));
        EXPECT_TRUE(AssetBundleManager::Instance().CachedBundleIsSound(AssetBundleManager::decoration));
    }
}

} // namespace

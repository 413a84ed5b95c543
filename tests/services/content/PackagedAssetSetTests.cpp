// The packaged asset set: the bundle stream, the decryption hook, opening "DefaultPackage" offline,
// the loaders every event screen uses, the event-manager base, the package records and the carried
// remote update queue.
#include "services/content/BundleStream.h"
#include "services/content/GameDecryptionServices.h"
#include "services/content/HotUpdateAssetsAbstractSingleton.h"
#include "services/content/HotUpdateAssetsManager.h"
#include "services/content/OfflineAssetsManager.h"
#include "services/content/StreamingAssetsHelper.h"
#include "tests/services/support/ServicesFixture.h"

#include "services/GameService.h"

#include "engine/assets/AssetPackages.h"
#include "engine/assets/Packaging.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;
using services_test::ResourceCopy;
using services_test::ServicesFixture;
using services_test::TempFolder;

// Locations in the shipped package. The panel lies in a bundle read at an offset and the config in
// one read through the decrypting stream, so loading both covers both ways of opening a bundle.
constexpr const char* kPanel = "Assets/Modules_Res/Bundles/Samples/Prefabs/SamplePanel.prefab";
constexpr const char* kConfig = "Assets/Modules_Res/Bundles/Samples/configs/SampleConfig.txt";
constexpr const char* kIcon = "Assets/Modules_Res/Bundles/Samples/Sprites/sample_icon.sprite";

// Hosts the routines a test runs.
class RoutineHost : public engine::Component {};

// An event manager on the base, as the live events will have them.
class SampleEventManager : public HotUpdateAssetsAbstractSingleton<SampleEventManager> {
    friend class Kestrel::Tools::Singleton<SampleEventManager>;
};

// Puts back the static and singleton state these tests touch, which would otherwise carry over
// into the next one. The sample manager's PackageName is left alone, because OnInit writes it
// again.
void ResetPackages()
{
    assets::AssetPackages::Destroy();
    OfflineAssetsManager::Instance().Reset();
    HotUpdateAssetsManager::ResetForTests();
    StreamingAssetsHelper::ClearCache();
    SampleEventManager::Instance().HotUpdateIsReady = false;
    SampleEventManager::Instance().PackagePath.reset();
}

class PackagedAssetSetTest : public ServicesFixture {
protected:
    // Runs at both ends, so a test starts clean whatever ran before it and leaves no open package
    // behind. The destructor body runs before the base fixture is taken down.
    PackagedAssetSetTest() { ResetPackages(); }
    ~PackagedAssetSetTest() override { ResetPackages(); }

    /// Runs the routine to its end (a frame at a time), on a host object.
    void RunToEnd(engine::Routine routine, int maxFrames = 30)
    {
        // StartRoutine belongs to a component, so the routine needs an object to live on.
        engine::GameObject& object = engine::GameObject::Create("RoutineHost");
        RoutineHost& host = object.AddComponent<RoutineHost>();
        bool done = false;
        // Wraps the routine so that its end can be seen: done is set only after the awaited
        // routine has finished. The lambda is mutable because awaiting the routine moves it out of
        // the capture.
        host.StartRoutine(engine::RoutineFrom([&, routine = std::move(routine)]() mutable -> engine::Routine {
            co_await std::move(routine);
            done = true;
        }));
        // Stops at the frame in which the routine ends. The limit turns a routine that hangs into
        // a failed check rather than an endless loop, and one that ends at once costs no frame.
        for (int frame = 0; frame < maxFrames && !done; ++frame) {
            driver->Step(1);
        }
        EXPECT_TRUE(done) << "the routine ended";
    }

    /// The shipped package opened as the boot opens it.
    void OpenDefaultPackage()
    {
        // The library has to be running first: without it InitPackage ends without creating
        // anything, as a later test shows.
        assets::AssetPackages::Initialize();
        RunToEnd(OfflineAssetsManager::Instance().InitDefaultPackage());
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // next checks still run.
        ASSERT_TRUE(OfflineAssetsManager::Instance().DefaultPackageInitCompleted());
    }
};

TEST_F(PackagedAssetSetTest, TheBundleStreamUnscramblesExactlyTheBytesItReads)
{
    const std::uint8_t key = BundleStream::KEY();
    ASSERT_EQ(key, BundleStream::ReadKeySetting().value()) << "the key is the setting's";
    TempFolder folder("bundle-stream");
    const std::string plain = "0123456789";
    std::string scrambled = plain;
    for (char& c : scrambled) {
        // XOR with the same byte undoes itself, so this one operation prepares the file that the
        // stream must turn back into the digits. Taking the key from the class keeps its value out
        // of the test.
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key);
    }
    folder.Write("b.bundle", scrambled);
    BundleStream stream(folder.Path() / "b.bundle", assets::FileMode::Open);
    ASSERT_TRUE(stream.IsOpen()) << stream.Error();

    // The dots mark places the stream must leave alone.
    std::vector<std::uint8_t> buffer(8, '.');
    // The 2 is an offset into the buffer, not into the file: file bytes 0 to 3 land at places 2 to
    // 5, with two dots left on either side.
    EXPECT_EQ(stream.Read(buffer, 2, 4), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "..0123..") << "the bytes before the offset stay";
    // The file has ten bytes and four are gone, so a request for eight gets the remaining six.
    // Places 6 and 7 keep their dots, which shows that unscrambling follows the count read and not
    // the count asked for.
    EXPECT_EQ(stream.Read(buffer, 0, 8), 6) << "a short read at the end";
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "456789..") << "only the bytes read are unscrambled";
    EXPECT_EQ(stream.Read(buffer, 0, 8), 0) << "the end of the file";
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "456789..") << "nothing changes at the end";
    // 6 + 3 = 9 runs past the eight bytes of the buffer. The answer is -1, so a caller can tell a
    // bad request from the 0 at the end of the file.
    EXPECT_EQ(stream.Read(buffer, 6, 3), -1) << "a count past the buffer";

    // A missing file does not throw from the constructor, so a caller has to ask IsOpen before
    // reading.
    BundleStream missing(folder.Path() / "none.bundle", assets::FileMode::Open, assets::FileAccess::Read,
                         assets::FileShare::Read, 1024, false);
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(PackagedAssetSetTest, TheHookAnswersAsThePackagesNeed)
{
    GameDecryptionServices hook;
    // The manager carries a hook class of its own under the same name. Both must give the same
    // answers, so the loop puts them through the same checks.
    HotUpdateAssetsManager::GameDecryptionServices nested;
    // A bundle from the shipped package, so the stream is tried on real packed data and not on
    // bytes made by the test.
    const assets::DecryptFileInfo info{
        "samples_data", (fs::path(ANT_RESOURCES_DIR) / "Packages" / "DefaultPackage" / "samples_data.bundle").string()};
    // The casts give both hooks one pointer type, which the braced list needs to be a range.
    for (assets::IDecryptionServices* services :
         {static_cast<assets::IDecryptionServices*>(&hook), static_cast<assets::IDecryptionServices*>(&nested)}) {
        EXPECT_EQ(services->LoadFromFileOffset(info), 32u);
        EXPECT_EQ(services->GetManagedReadBufferSize(), 1024u);
        // Loading from memory is not offered by either hook, and it must say so by throwing rather
        // than by returning something empty.
        EXPECT_THROW(services->LoadFromMemory(info), assets::NotImplementedError);
        const std::unique_ptr<assets::FileStream> stream = services->LoadFromStream(info);
        // The type matters as well as the result: the unscrambling is done in BundleStream's Read,
        // so the hook has to hand out that class behind the base pointer.
        ASSERT_NE(dynamic_cast<BundleStream*>(stream.get()), nullptr);
        EXPECT_TRUE(stream->IsOpen());
        std::vector<std::uint8_t> head(4);
        EXPECT_EQ(stream->Read(head, 0, 4), 4);
        EXPECT_EQ(std::string(head.begin(), head.end()), "ANTB") << "the stream delivers the plain bundle";
    }
}

TEST_F(PackagedAssetSetTest, TheBootOpensTheDefaultPackageAndItsAssetsLoad)
{
    GameService::Instance().SetGameServiceConfig(GameServiceConfig{});
    // The fixture destroyed the library, so finding it running after OnInit can only come from the
    // game service.
    EXPECT_FALSE(assets::AssetPackages::Initialized());
    engine::ScopedLogCapture log;
    GameService::Instance().OnInit();
    EXPECT_TRUE(assets::AssetPackages::Initialized()) << "the game service starts the library";
    // OnInit starts the library but the package is opened by this routine, which needs frames to
    // run. Loading by package name comes after it.
    RunToEnd(OfflineAssetsManager::Instance().InitDefaultPackage());
    EXPECT_TRUE(OfflineAssetsManager::Instance().DefaultPackageInitCompleted());
    EXPECT_TRUE(log.Contains("InitPackage: DefaultPackage start", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("InitPackage: DefaultPackage Succeed", engine::LogLevel::Info));
    ASSERT_NE(assets::AssetPackages::DefaultPackage(), nullptr);
    EXPECT_EQ(assets::AssetPackages::DefaultPackage()->PackageName(), "DefaultPackage");

    // Starts false, so the true below must have been written by the loader.
    bool isReady = false;
    const auto panel = HotUpdateAssetsManager::LoadPrefabSync("DefaultPackage", kPanel, isReady);
    ASSERT_TRUE(panel) << "the offset bundle";
    EXPECT_TRUE(isReady);
    EXPECT_EQ(panel->description["name"], "SamplePanel");
    // Building the object shows that the loaded description is complete enough to use, down to the
    // nested close button looked up by its path.
    engine::GameObject* built = engine::Templates::InstantiateJson(panel->description, nullptr, kPanel);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->Find("Frame/BtnClose"), nullptr);
    EXPECT_NE(HotUpdateAssetsManager::LoadAssetSync<assets::TextAsset>("DefaultPackage", kConfig)->text.find("Sample"),
              std::string::npos)
        << "the stream bundle";
}

TEST_F(PackagedAssetSetTest, OnlyTheDefaultPackageSetsTheFlagAndAFailureLetsTheBootGoOn)
{
    // The test adds one package folder and deletes another, so it works on a copy of the
    // resources.
    ResourceCopy copy;
    const engine::assets::Packaging::BuildReport other = engine::assets::Packaging::BuildPackage(
        fs::path(ANT_SOURCE_DIR) / "content" / "DefaultPackage", copy.Path() / "Packages" / "Other", 1);
    ASSERT_TRUE(other.ok);
    // The built manifest names "DefaultPackage": rename it so that "Other" opens.
    {
        std::ifstream in(copy.Path() / "Packages" / "Other" / "PackageManifest.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The 14 is the length of "DefaultPackage". Only the first occurrence is replaced, and the
        // text was read whole beforehand because opening the output empties the file.
        text.replace(text.find("DefaultPackage"), 14, "Other");
        std::ofstream(copy.Path() / "Packages" / "Other" / "PackageManifest.json") << text;
    }
    // From here on the services look in the copy, which already holds the renamed package.
    Start(copy.Path());
    assets::AssetPackages::Initialize();
    // Collects each callback in order, so the number of calls is checked along with their values.
    std::vector<bool> results;
    RunToEnd(
        OfflineAssetsManager::Instance().InitPackage("Other", std::nullopt, [&](bool ok) { results.push_back(ok); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(OfflineAssetsManager::Instance().DefaultPackageInitCompleted()) << "another name never sets it";

    // With its folder gone the default package cannot open. The routine must still end and report
    // false, since a boot waiting on it would otherwise stand still.
    fs::remove_all(copy.Path() / "Packages" / "DefaultPackage");
    engine::ScopedLogCapture log;
    RunToEnd(OfflineAssetsManager::Instance().InitPackage("DefaultPackage", std::nullopt,
                                                          [&](bool ok) { results.push_back(ok); }));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_FALSE(OfflineAssetsManager::Instance().DefaultPackageInitCompleted());
    EXPECT_TRUE(log.Contains("InitPackage: DefaultPackage Failed", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("InitPackage: DefaultPackage error: ", engine::LogLevel::Error));

    // Without the library nothing can be created: the routine ends at once, silently.
    assets::AssetPackages::Destroy();
    // A fresh capture, so the InitPackage lines logged above do not count against the silence
    // expected here.
    engine::ScopedLogCapture quiet;
    RunToEnd(
        OfflineAssetsManager::Instance().InitPackage("Late", std::nullopt, [&](bool ok) { results.push_back(ok); }));
    // Still the two earlier results: without the library the callback is not called at all, not
    // even with false.
    EXPECT_EQ(results.size(), 2u);
    EXPECT_FALSE(quiet.Contains("InitPackage"));
}

TEST_F(PackagedAssetSetTest, TheLoadersAnswerByPackageNameAndLocation)
{
    OpenDefaultPackage();
    engine::ScopedLogCapture log;
    // Starts true, the opposite of the boot test, so the false below proves that a failed load
    // clears the flag.
    bool isReady = true;
    EXPECT_FALSE(HotUpdateAssetsManager::LoadPrefabSync("DefaultPackage", kIcon, isReady)) << "a sprite is no template";
    EXPECT_FALSE(isReady);
    // A package that is not there gives an empty result and an Info line. The list form further
    // down reports the same case as an Error.
    EXPECT_FALSE(HotUpdateAssetsManager::LoadPrefabSync("Nowhere", kPanel, isReady));
    EXPECT_TRUE(
        log.Contains(std::string("GetAssetsPackage:Nowhere is null,loadPath:") + kPanel, engine::LogLevel::Info));

    int called = 0;
    // The missing path stands in the middle, so the two results show that loading went on past it
    // and that the gap is left out rather than filled with null.
    const std::vector<std::string> three{kConfig, "Assets/Missing.txt", kConfig};
    const auto listed = HotUpdateAssetsManager::LoadAssetSync<assets::TextAsset>(
        "DefaultPackage", three, [&](const std::vector<std::shared_ptr<const assets::TextAsset>>&) { ++called; });
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(called, 0) << "one path did not load";
    HotUpdateAssetsManager::LoadAssetSync<assets::TextAsset>(
        "DefaultPackage", std::vector<std::string>{kConfig},
        [&](const std::vector<std::shared_ptr<const assets::TextAsset>>& all) {
            // Adds the size of the list and not just one, so the 1 expected below shows a single
            // call that received the one asset asked for.
            called += static_cast<int>(all.size());
        });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(HotUpdateAssetsManager::LoadAssetSync<assets::TextAsset>(
                    "Nowhere", three, [&](const std::vector<std::shared_ptr<const assets::TextAsset>>&) { ++called; })
                    .empty());
    EXPECT_EQ(called, 1) << "a missing package: an error line, an empty list, no callback";
    EXPECT_TRUE(log.Contains("GetAssetsPackage:Nowhere is null", engine::LogLevel::Error));

    std::shared_ptr<const assets::TextAsset> single;
    // The single-path form returns nothing for a missing asset. The check on the captured pointer
    // holds whether the callback was given null or was not called.
    EXPECT_FALSE(HotUpdateAssetsManager::LoadAssetSync<assets::TextAsset>(
        "DefaultPackage", "Assets/Missing.txt", [&](std::shared_ptr<const assets::TextAsset> a) { single = a; }));
    EXPECT_FALSE(single);
    std::shared_ptr<const engine::Sprite> later;
    HotUpdateAssetsManager::LoadAssetAsync<engine::Sprite>("DefaultPackage", kIcon,
                                                           [&](std::shared_ptr<const engine::Sprite> s) { later = s; });
    // The sprite must not arrive inside the call. It is delivered in the next frame, so the
    // variable the callback writes to has to live until then.
    EXPECT_FALSE(later);
    driver->Step(1);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->name, "sample_icon");

    // Looks assets up by tag. The flag reports whether the tag matched something: two assets for
    // "Samples", none for "Nothing".
    const auto infos = HotUpdateAssetsManager::GetAssetInfos("DefaultPackage", "Samples", isReady);
    EXPECT_TRUE(isReady);
    EXPECT_EQ(infos.size(), 2u);
    HotUpdateAssetsManager::GetAssetInfos("DefaultPackage", "Nothing", isReady);
    EXPECT_FALSE(isReady);
    // The stale entry shows that the map is replaced and not added to. The keys are sprite names,
    // and a tag without a match also leaves the map empty, so old sprites cannot be taken for a
    // result.
    std::map<std::string, std::shared_ptr<const engine::Sprite>> sprites{{"stale", nullptr}};
    EXPECT_TRUE(HotUpdateAssetsManager::GetTagAllSprite("DefaultPackage", "SampleIcons", sprites));
    EXPECT_EQ(sprites.size(), 2u) << "a new map";
    EXPECT_TRUE(sprites.count("sample_badge") && sprites.count("sample_icon"));
    EXPECT_FALSE(HotUpdateAssetsManager::GetTagAllSprite("DefaultPackage", "Nothing", sprites));
    EXPECT_TRUE(sprites.empty());
}

TEST_F(PackagedAssetSetTest, EventManagersAreReadyOnceTheSetIsOpen)
{
    // A package with a template at "Prefabs/" and one under a manager's own folder.
    ResourceCopy copy;
    TempFolder source("event-package");
    // File names the source next to package.json, and Location is the path that loaders ask for.
    // The two templates differ in folder, which lets the test tell whether a manager's PackagePath
    // is used.
    source.Write("package.json", R"({"PackageName": "DefaultPackage", "Bundles": [{"BundleName": "ui", "Form": "Offset",
        "Assets": [{"File": "Shop.prefab.json", "Location": "Prefabs/Shop.prefab"},
                   {"File": "Tower.prefab.json", "Location": "Assets/Modules_Res/Bundles/Modules/ClimbingTower/Prefabs/Tower.prefab"}]}]})");
    source.Write("Shop.prefab.json", R"({"name": "Shop"})");
    source.Write("Tower.prefab.json", R"({"name": "Tower"})");
    // The shipped package is removed first, so that nothing of it remains beside the files built
    // next.
    fs::remove_all(copy.Path() / "Packages" / "DefaultPackage");
    ASSERT_TRUE(
        engine::assets::Packaging::BuildPackage(source.Path(), copy.Path() / "Packages" / "DefaultPackage", 0).ok);
    Start(copy.Path());

    SampleEventManager& manager = SampleEventManager::Instance();
    // A wrong name on purpose, so that the next check shows OnInit setting it.
    manager.PackageName = "Elsewhere";
    manager.OnInit();
    EXPECT_EQ(manager.PackageName, "DefaultPackage");
    manager.CheckHotUpdateAssetsVersion("7");
    // Asking for a version does not open anything: readiness depends on the default package being
    // open already, and until then loads come back empty.
    EXPECT_FALSE(manager.HotUpdateIsReady) << "before the set opened";
    EXPECT_FALSE(manager.LoadPrefabSync("Shop"));

    OpenDefaultPackage();
    manager.CheckHotUpdateAssetsVersion("anything");
    EXPECT_TRUE(manager.HotUpdateIsReady) << "the version is not consulted";
    ASSERT_TRUE(manager.LoadPrefabSync("Shop")) << "without a package path: \"Prefabs/\" + the name";
    // Without a package path the manager looks for "Prefabs/Tower.prefab", which this package does
    // not have.
    EXPECT_FALSE(manager.LoadPrefabSync("Tower"));
    // The path is put in front of "Prefabs/" and the name, giving the location listed above for
    // Tower. It ends with a slash, as the parts are simply joined.
    manager.PackagePath = "Assets/Modules_Res/Bundles/Modules/ClimbingTower/";
    ASSERT_TRUE(manager.LoadPrefabSync("Tower"));
    EXPECT_EQ(manager.LoadPrefabSync("Tower")->description["name"], "Tower");

    // The update-success notification makes a manager ready only for its own package.
    manager.HotUpdateIsReady = false;
    HotUpdatePackageConfig record;
    record.packageName = "Other";
    NotificationController::Instance().SendNotification(NotifyConst::OnEachPackageUpdateSuccess, {record});
    EXPECT_FALSE(manager.HotUpdateIsReady);
    // The same record with only the name changed, so the name alone decides whether the manager
    // reacts.
    record.packageName = "DefaultPackage";
    engine::ScopedLogCapture log;
    NotificationController::Instance().SendNotification(NotifyConst::OnEachPackageUpdateSuccess, {record});
    EXPECT_TRUE(manager.HotUpdateIsReady);
    EXPECT_TRUE(log.Contains("OnEachPackageUpdateSuccess"));
}

TEST_F(PackagedAssetSetTest, PackageRecordsAndTheCarriedUpdateQueue)
{
    HotUpdatePackageConfig record;
    record.packageName = "Cards";
    record.packgeDescription = "card collection";
    record.version = "3";
    // Name, description and version are joined by " : ", and the text ends with a space.
    EXPECT_EQ(record.ToString(), "Cards : card collection : 3 ");
    // Unset tags give no list at all, which is not the same as an empty one.
    EXPECT_FALSE(record.GetPatchDownloadTags());
    // Splits into "cards", "", "badges" and "". The empty pieces are dropped, so doubled or
    // trailing semicolons do no harm.
    record.patchDownloadTags = "cards;;badges;";
    EXPECT_EQ(record.GetPatchDownloadTags(), (std::vector<std::string>{"cards", "badges"}));
    // The stored option is not what comes back: None without tags is answered as OnlyCopyAll, and
    // once tags are set the answer becomes OnlyCopyByTags.
    record.copyBuildinFileOption = PackageCopyBuildinFileOption::None;
    EXPECT_EQ(record.GetCopyBuildinFileOption(), PackageCopyBuildinFileOption::OnlyCopyAll);
    record.copyBuildinFileTags = "x";
    EXPECT_EQ(record.GetCopyBuildinFileOption(), PackageCopyBuildinFileOption::OnlyCopyByTags);
    EXPECT_EQ(HotUpdatePackageConfig{}.playMode, assets::EPlayMode::HostPlayMode);

    // Without host-server settings nothing is queued.
    GameService::Instance().SetGameServiceConfig(GameServiceConfig{});
    HotUpdateAssetsManager::AddUpdateQueue("Cards", "3");
    EXPECT_TRUE(HotUpdateAssetsManager::updateQueue.empty());

    GameServiceConfig config;
    // The two settings do different work: this one switches the host server on, and the pack list
    // below supplies the record for "Cards".
    config.hotUpdateAssetsConfig = engine::Json{{"useHotUpdateHostServer", true}, {"PlayMode", 2}};
    config.assetsPackConfig =
        engine::Json{{"OfflineAssetsPacks", {{{"packageName", "Cards"}, {"version", "9"}, {"playMode", 1}}}}};
    GameService::Instance().SetGameServiceConfig(config);
    assets::AssetPackages::Initialize();
    // The check and the call after it both name Cards, and the queue must still hold a single
    // entry for it.
    EXPECT_FALSE(HotUpdateAssetsManager::CheckHotUpdateAssetsVersion("Cards", "3"));
    HotUpdateAssetsManager::AddUpdateQueue("Cards", "3");
    ASSERT_EQ(HotUpdateAssetsManager::updateQueue.size(), 1u) << "queued once";
    // The version asked for was "3". The configured record wins over the argument, so the entry
    // carries "9".
    EXPECT_EQ(HotUpdateAssetsManager::updateQueue.front().version, "9") << "the listed record";
    // This form takes the play mode from the caller, so Badges can be queued without a record in
    // the pack list.
    HotUpdateAssetsManager::AddUpdateQueue2("Badges", "1", assets::EPlayMode::HostPlayMode);
    EXPECT_EQ(HotUpdateAssetsManager::updateQueue.size(), 2u);
    // Asks whether the pump exists without creating it, which Instance() would do. Queueing alone
    // must not start it.
    EXPECT_FALSE(HotUpdateAssetsManager::bCheckExist()) << "nothing made the pump";

    // Were it started, the pump would take the queue one package at a time and end on the missing
    // content server.
    engine::ScopedLogCapture log;
    // An empty address is logged as an error, yet the init flag is set all the same.
    HotUpdateAssetsManager::InitHotUpdateServer("");
    EXPECT_TRUE(log.Contains("InitHotUpdateServer without a server address", engine::LogLevel::Error));
    EXPECT_TRUE(HotUpdateAssetsManager::isInitFlag);
    // Called only for its effect: it creates the pump, which then works through the queue as
    // frames pass.
    HotUpdateAssetsManager::Instance();
    // Six frames are enough for both packages to be taken and to fail. Cards failing must not keep
    // Badges from its turn.
    driver->Step(6);
    EXPECT_TRUE(log.Contains("HotUpdateAssetsManager: Cards does not initialise", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("HotUpdateAssetsManager: Badges does not initialise: host play needs a content server",
                             engine::LogLevel::Error));
    // A package that fails leaves the queue too, and the updating flag is cleared, so the pump
    // does not stay stuck on it.
    EXPECT_TRUE(HotUpdateAssetsManager::updateQueue.empty());
    EXPECT_FALSE(HotUpdateAssetsManager::updating);
    // A find result of 0 means that the address starts with this text, so nothing stands before
    // the path when no server was given. What follows is left open.
    EXPECT_EQ(HotUpdateAssetsManager::GetHostServerURL().find("/CDN/Android/"), 0u);

    // Paths here are relative to the resources and include "Packages/". The query below leaves
    // that folder out and starts at the package name.
    EXPECT_TRUE(StreamingAssetsHelper::FileExists("Packages/DefaultPackage/PackageManifest.json"));
    EXPECT_FALSE(StreamingAssetsHelper::FileExists("Packages/none"));
    HotUpdateAssetsManager::GameQueryServices query;
    EXPECT_TRUE(query.QueryStreamingAssets("DefaultPackage/samples_ui.bundle"));
}

} // namespace

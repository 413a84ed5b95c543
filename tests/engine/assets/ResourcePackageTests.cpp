// The asset-package library on packages the packaging step builds: offline initialisation, each bundle
// form through a decryption hook, content hashes, loads by location (sync and async), tags, and the
// failures that must come back as a status and an error.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetPackages.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/Packaging.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace engine::assets;

constexpr std::uint8_t kKey = 0xA7;

// A stream that unscrambles with the test key.
class XorStream : public FileStream {
public:
    using FileStream::FileStream;
    // Unscrambles only the bytes that arrived, in the slice the base class filled. A read of 7
    // bytes at offset 14 changes bytes 14 to 20 and leaves the rest of the buffer alone, so data
    // from earlier reads is not scrambled again. XOR undoes itself, so the key that built the
    // bundle also opens it. A result of zero or less changes nothing.
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override
    {
        const int read = FileStream::Read(buffer, offset, count);
        for (int i = 0; i < read; ++i) {
            buffer[static_cast<std::size_t>(offset + i)] ^= kKey;
        }
        return read;
    }
};

// A hook that records what the library asked of it.
class TestHook : public IDecryptionServices {
public:
    // Starts as the padding the packaging step writes; the damage test replaces it to point beyond
    // the file.
    std::uint64_t offset = Packaging::kOffsetBytes;
    // While this is false LoadFromMemory throws, which lets one test see the same asset fail first
    // and load afterwards.
    bool serveMemory = false;
    // One entry per question, as the form and then the bundle name, in the order asked. A repeated
    // read of a bundle would show up as a repeated entry.
    std::vector<std::string> calls;

    // Only names how many bytes to skip; unlike the other two answers it opens nothing.
    std::uint64_t LoadFromFileOffset(const DecryptFileInfo& info) override
    {
        calls.push_back("offset " + info.BundleName);
        return offset;
    }
    engine::Bytes LoadFromMemory(const DecryptFileInfo& info) override
    {
        calls.push_back("memory " + info.BundleName);
        if (!serveMemory) {
            // The exception must not reach the caller of the load: the test expects a failed
            // handle whose error still holds this text.
            throw NotImplementedError("The method or operation is not implemented.");
        }
        // Hands back the whole file as it lies on disk, with no key applied.
        std::ifstream in(info.FileLoadPath, std::ios::binary);
        return engine::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::unique_ptr<FileStream> LoadFromStream(const DecryptFileInfo& info) override
    {
        calls.push_back("stream " + info.BundleName);
        return std::make_unique<XorStream>(info.FileLoadPath, FileMode::Open);
    }
    std::uint32_t GetManagedReadBufferSize() override { return 7; } // a small buffer: many reads
};

// Builds a real package in a temporary folder and starts the library on it, so every test begins
// with a built but not yet opened package. Tests call Open, or create packages themselves when the
// failure of the initialisation is the point.
class ResourcePackageTest : public ::testing::Test {
protected:
    ResourcePackageTest()
    {
        std::string pattern = (fs::temp_directory_path() / "package-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so the path is made from
        // the pattern after the call and needs a writable buffer.
        root = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
        // One bundle of each form; the first names no form and is the plain one. The tags overlap
        // on purpose: Ui is on the panel and the star, Icons on the star and the moon, which gives
        // the tag queries their expected counts.
        Write("src/package.json", R"({"PackageName": "Events", "PackageVersion": "2.1",
            "Bundles": [
              {"BundleName": "plain", "Assets": [{"File": "a/Config.txt", "Location": "Assets/Events/Config.txt"}]},
              {"BundleName": "offset", "Form": "Offset", "Assets": [
                 {"File": "a/Panel.prefab.json", "Location": "Assets/Events/Prefabs/Panel.prefab", "Tags": ["Ui"]}]},
              {"BundleName": "stream", "Form": "Stream", "Assets": [
                 {"File": "a/star.sprite.json", "Location": "Assets/Events/Sprites/star.sprite", "Tags": ["Ui", "Icons"]},
                 {"File": "a/moon.sprite.json", "Location": "Assets/Events/Sprites/moon.sprite", "Tags": ["Icons"]}]},
              {"BundleName": "memory", "Form": "Memory", "Assets": [{"File": "a/Notes.txt", "Location": "Assets/Events/Notes.txt"}]}]})");
        Write("src/a/Config.txt", "{\"open\": true}");
        Write("src/a/Panel.prefab.json", R"({"name": "Panel", "children": [{"name": "BtnClose"}]})");
        Write("src/a/star.sprite.json", R"({"name": "star", "rect": [0, 0, 32, 32]})");
        Write("src/a/moon.sprite.json", R"({"name": "moon"})");
        Write("src/a/Notes.txt", "memory form");
        // The output folder under the built-in root bears the package's name, the same one that
        // Open passes to CreatePackage.
        const Packaging::BuildReport report = Packaging::BuildPackage(root / "src", root / "built" / "Events", kKey);
        // An ASSERT cannot be used in a constructor because it returns, so a failed build is
        // reported here and the set-up carries on.
        EXPECT_TRUE(report.ok) << report.error;
        AssetPackages::SetBuildinRoot(root / "built");
        AssetPackages::Initialize();
    }
    ~ResourcePackageTest() override
    {
        // Packages go first, while the driver member still lives and the bundle files still exist.
        // The root is static state and is cleared so that the next test does not inherit a deleted
        // folder.
        AssetPackages::Destroy();
        AssetPackages::SetBuildinRoot({});
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::string& text) const
    {
        // ofstream creates a file but not its folders, so the parents are made first.
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    /// The package initialised offline with the hook; steps frames until it ends.
    ResourcePackage* Open(std::shared_ptr<TestHook> withHook)
    {
        // Asks for the package, checks that initialisation has not ended inside the call, then
        // gives it one frame. The hook is passed as a shared pointer, so a test that kept its own
        // copy can still change the settings or read the calls afterwards.
        ResourcePackage* package = AssetPackages::CreatePackage("Events");
        const std::shared_ptr<PackageOperation> operation =
            package->InitializeAsync(OfflinePlayModeParameters(std::move(withHook)));
        EXPECT_EQ(operation->Status(), EOperationStatus::Processing) << "it ends during a later frame";
        driver.Step(1);
        EXPECT_EQ(operation->Status(), EOperationStatus::Succeed) << operation->Error();
        return package;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
    fs::path root;
    std::shared_ptr<TestHook> hook = std::make_shared<TestHook>();
};

// Loads one asset of each form in turn and watches the hook's call list to see which bundles were
// read, then checks the queries by tag and location.
TEST_F(ResourcePackageTest, EachFormReadsThroughTheHookAndChecksItsHash)
{
    ResourcePackage* package = Open(hook);
    EXPECT_EQ(package->GetPackageVersion(), "2.1");
    EXPECT_EQ(package->LoadAssetSync("Assets/Events/Config.txt")->GetAssetObject<TextAsset>()->text,
              "{\"open\": true}");
    const std::shared_ptr<AssetHandle> panel = package->LoadAssetSync("Assets/Events/Prefabs/Panel.prefab");
    ASSERT_EQ(panel->Status(), EOperationStatus::Succeed) << panel->Error();
    EXPECT_EQ(panel->GetAssetObject<ObjectTemplate>()->description["name"], "Panel");
    EXPECT_EQ(panel->GetAssetInfo()->BundleName, "offset");
    const std::shared_ptr<AssetHandle> star = package->LoadAssetSync("Assets/Events/Sprites/star");
    ASSERT_EQ(star->Status(), EOperationStatus::Succeed) << "a location without its extension: " << star->Error();
    EXPECT_EQ(star->GetAssetObject<engine::Sprite>()->rect.width, 32.0f);
    // Asking a loaded handle for the wrong type gives an empty pointer and leaves the handle's
    // success as it was.
    EXPECT_FALSE(star->GetAssetObject<ObjectTemplate>()) << "a sprite is no template";
    package->LoadAssetSync("Assets/Events/Sprites/moon.sprite");
    // Four loads led to two calls. The plain bundle needs no hook, and the moon lies in the stream
    // bundle that the star had already brought in.
    EXPECT_EQ(hook->calls, (std::vector<std::string>{"offset offset", "stream stream"})) << "each bundle read once";

    const std::shared_ptr<AssetHandle> memory = package->LoadAssetSync("Assets/Events/Notes.txt");
    EXPECT_EQ(memory->Status(), EOperationStatus::Failed);
    EXPECT_NE(memory->Error().find("not implemented"), std::string::npos) << memory->Error();
    // A failed load is not remembered against the bundle: once the hook answers, the same location
    // loads.
    hook->serveMemory = true;
    EXPECT_EQ(package->LoadAssetSync("Assets/Events/Notes.txt")->GetAssetObject<TextAsset>()->text, "memory form");

    // Icons matches the star and the moon. Asking for both tags gives 3, not 4, because the star
    // carries both and is listed once. An unknown tag gives an empty list and no error.
    EXPECT_EQ(package->GetAssetInfos("Icons").size(), 2u);
    EXPECT_EQ(package->GetAssetInfos("Ui").front().AssetPath, "Assets/Events/Prefabs/Panel.prefab");
    EXPECT_EQ(package->GetAssetInfos(std::vector<std::string>{"Ui", "Icons"}).size(), 3u);
    EXPECT_TRUE(package->GetAssetInfos("None").empty());
    EXPECT_FALSE(package->CheckLocationValid("Assets/Events/Missing"));
    EXPECT_EQ(package->LoadAssetSync("Assets/Events/Missing")->Status(), EOperationStatus::Failed);
}

TEST_F(ResourcePackageTest, AsynchronousLoadsEndInALaterFrame)
{
    ResourcePackage* package = Open(hook);
    const std::shared_ptr<AssetHandle> handle = package->LoadAssetAsync("Assets/Events/Config.txt");
    std::vector<std::string> seen;
    // The callback is added before the frame that ends the load. The two checks below show that
    // neither the load nor the callback ran early, inside the request.
    handle->Completed([&](const PackageOperation& done) { seen.push_back(std::string(StatusName(done.Status()))); });
    EXPECT_FALSE(handle->IsDone());
    EXPECT_TRUE(seen.empty());
    driver.Step(1);
    EXPECT_EQ(seen, std::vector<std::string>{"Succeed"});
    EXPECT_TRUE(handle->Task().Succeeded());

    // The package is destroyed between the request and the frame that would serve it. The handle
    // must still end, as a failure, so that nobody waits on it for ever.
    const std::shared_ptr<AssetHandle> orphan = package->LoadAssetAsync("Assets/Events/Config.txt");
    AssetPackages::DestroyPackage("Events");
    driver.Step(1);
    EXPECT_EQ(orphan->Status(), EOperationStatus::Failed) << "its package went before it ran";
}

TEST_F(ResourcePackageTest, DamagedBundlesAndBadHooksFailTheirLoadsOnly)
{
    // The stream bundle stored with another key, and an offset hook that points past the file.
    std::fstream file(root / "built" / "Events" / "stream.bundle", std::ios::in | std::ios::out | std::ios::binary);
    // Opening for both reading and writing keeps the file's contents and length, so just the one
    // byte at position 20 is overwritten. That is enough for the content hash to disagree.
    file.seekp(20);
    file.put('\x00');
    // Closed before the package opens, so the changed byte is on disk when the bundle is read.
    file.close();
    // 1,048,576 bytes, far beyond the end of a bundle that holds one small prefab description.
    hook->offset = 1u << 20;
    ResourcePackage* package = Open(hook);
    // Each row pairs a location with a phrase its error must contain, so a load that fails for
    // some other reason does not pass.
    const struct {
        const char* location;
        const char* reason;
    } rows[] = {{"Assets/Events/Sprites/star.sprite", "content hash"},
                {"Assets/Events/Prefabs/Panel.prefab", "past the end"}};
    for (const auto& row : rows) {
        const std::shared_ptr<AssetHandle> handle = package->LoadAssetSync(row.location);
        EXPECT_EQ(handle->Status(), EOperationStatus::Failed) << row.location;
        EXPECT_NE(handle->Error().find(row.reason), std::string::npos) << handle->Error();
        EXPECT_FALSE(handle->GetAssetObject<engine::Sprite>());
    }
    EXPECT_EQ(package->LoadAssetSync("Assets/Events/Config.txt")->Status(), EOperationStatus::Succeed);
    // The plain bundle alone counts as loaded; the two that failed leave nothing behind.
    EXPECT_EQ(package->LoadedBundleCount(), 1u);
}

TEST_F(ResourcePackageTest, InitialisationFailuresComeBackAsAStatus)
{
    // Steps the frame that ends the operation but checks nothing, unlike Open, because the callers
    // here expect failures.
    const auto initialise = [&](ResourcePackage* package, InitializeParameters parameters) {
        const std::shared_ptr<PackageOperation> operation = package->InitializeAsync(parameters);
        driver.Step(1);
        return operation;
    };
    ResourcePackage* host = AssetPackages::CreatePackage("Events");
    const auto hosted = initialise(host, HostPlayModeParameters(hook, nullptr, "http://cdn", "http://cdn"));
    EXPECT_EQ(hosted->Status(), EOperationStatus::Failed);
    EXPECT_NE(hosted->Error().find("content server"), std::string::npos);
    // The failure is kept on the package as well as on the operation that reported it.
    EXPECT_EQ(host->InitializeStatus(), EOperationStatus::Failed);
    // Even a failed attempt uses up the package: correct offline parameters are refused the second
    // time.
    EXPECT_EQ(initialise(host, OfflinePlayModeParameters(hook))->Status(), EOperationStatus::Failed)
        << "a package is initialised once";
    EXPECT_EQ(host->LoadAssetSync("Assets/Events/Config.txt")->Status(), EOperationStatus::Failed);

    // No folder of this name was built, so creating the package works and the failure comes at
    // initialisation.
    ResourcePackage* missing = AssetPackages::CreatePackage("Absent");
    const auto absent = initialise(missing, OfflinePlayModeParameters(hook));
    EXPECT_NE(absent->Error().find("no manifest"), std::string::npos) << absent->Error();

    // A package that failed to initialise still holds its name until it is destroyed.
    EXPECT_EQ(AssetPackages::CreatePackage("Absent"), nullptr) << "the name is taken";
    EXPECT_EQ(AssetPackages::CreatePackage(""), nullptr);
    // Destroying the default package must also clear the default, or DefaultPackage would return a
    // pointer to something gone.
    AssetPackages::SetDefaultPackage(missing);
    AssetPackages::DestroyPackage("Absent");
    EXPECT_EQ(AssetPackages::DefaultPackage(), nullptr);
    AssetPackages::Destroy();
    EXPECT_EQ(AssetPackages::CreatePackage("Later"), nullptr) << "not started";

    const std::shared_ptr<PackageOperation> version = host->UpdatePackageVersionAsync(60);
    EXPECT_EQ(version->Status(), EOperationStatus::Failed);
    const std::shared_ptr<ResourceDownloaderOperation> downloader = host->CreateResourceDownloader(10, 3);
    EXPECT_EQ(downloader->TotalDownloadCount, 0);
}

// Runs bad package descriptions first, then a good bundle set read back through its manifest, then
// bad sets. It uses no fixture, so it makes and removes its own folder, named after the process id
// to keep parallel runs apart.
TEST(PackagingTest, BadSourcesStopTheBuildWithAReasonAndWriteNothing)
{
    const fs::path root = fs::temp_directory_path() / ("packaging-" + std::to_string(::getpid()));
    const auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    };
    const std::string bundle = R"({"BundleName": "b", "Assets": [{"File": "FILE"}]})";
    // Every description has a single defect, and the reason is a phrase that the build error must
    // contain.
    const struct {
        const char* name;
        std::string description;
        const char* reason;
    } rows[] = {
        {"a climb out", R"({"PackageName": "P", "Bundles": [{"BundleName": "b", "Assets": [{"File": "../secret"}]}]})",
         "climbs out"},
        {"an absolute file",
         R"({"PackageName": "P", "Bundles": [{"BundleName": "b", "Assets": [{"File": "/etc/hostname"}]}]})",
         "not a path inside"},
        {"an unknown form", R"({"PackageName": "P", "Bundles": [{"BundleName": "b", "Form": "Zip"}]})", "unknown form"},
        {"a path as bundle name", R"({"PackageName": "P", "Bundles": [{"BundleName": "../b"}]})", "not plain"},
        {"no package name", R"({"Bundles": []})", "PackageName"},
        {"a repeated location",
         R"({"PackageName": "P", "Bundles": [{"BundleName": "b", "Assets": [{"File": "x.txt"}, {"File": "x.txt"}]}]})",
         "repeated"},
        {"a missing file",
         R"({"PackageName": "P", "Bundles": [{"BundleName": "b", "Assets": [{"File": "none.txt"}]}]})", "cannot read"},
    };
    // This file exists so that the repeated-location row fails for the repetition and not for a
    // missing file.
    write("src/x.txt", "x");
    for (const auto& row : rows) {
        write("src/package.json", row.description);
        const Packaging::BuildReport report = Packaging::BuildPackage(root / "src", root / "out", kKey);
        EXPECT_FALSE(report.ok) << row.name;
        EXPECT_NE(report.error.find(row.reason), std::string::npos) << row.name << ": " << report.error;
        // The rows share one output folder, so checking after each row names the first one that
        // wrote something.
        EXPECT_FALSE(fs::exists(root / "out")) << row.name;
    }

    // Bundle sets: folders are bundles, in lower case; dependencies must name bundles of the set.
    write("set/Common/frame.sprite.json", R"({"rect": [0, 0, 8, 8]})");
    write("set/garden/Garden.json", "[]");
    // The dependency is written as common although the folder is Common, since bundle names are
    // the lower-case ones.
    write("set/bundles.json", R"({"Dependencies": {"garden": ["common"]}})");
    Packaging::BuildReport built = Packaging::BuildBundleSet(root / "set", root / "bundles");
    ASSERT_TRUE(built.ok) << built.error;
    std::string error;
    // The description names no manifest, and the manifest bundle is then found under the name
    // Android.
    const std::shared_ptr<AssetBundle> main = AssetBundle::LoadFromFile(root / "bundles" / "Android", &error);
    ASSERT_TRUE(main) << error;
    const std::shared_ptr<const AssetBundleManifest> manifest =
        main->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"common", "garden"}));
    EXPECT_EQ(manifest->GetAllDependencies("garden"), std::vector<std::string>{"common"});
    std::ifstream in(root / "bundles" / "garden", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const engine::Bytes garden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(manifest->GetAssetBundleHash("garden"), Hash128::Of(garden)) << "the hash is the file's MD5";
    // The bundle name is in lower case but the asset keeps its own case and drops its extension:
    // Garden.json is found as Garden.
    EXPECT_TRUE(AssetBundle::LoadFromFile(root / "bundles" / "garden")->Contains("Garden"));

    // The folder trees does not exist in the set, and the error must name it. The sets from here
    // on share bundles2, which must never appear.
    write("set/bundles.json", R"({"Dependencies": {"garden": ["trees"]}})");
    EXPECT_NE(Packaging::BuildBundleSet(root / "set", root / "bundles2").error.find("trees"), std::string::npos);
    // The manifest name becomes a file name in the output, so one that is a path is refused.
    write("set/bundles.json", R"({"Manifest": "../Android"})");
    EXPECT_FALSE(Packaging::BuildBundleSet(root / "set", root / "bundles2").ok);
    write("set/stray.txt", "x");
    // An empty description clears the previous defect, leaving the stray file at the top of the
    // set as the only reason to fail.
    write("set/bundles.json", "{}");
    EXPECT_NE(Packaging::BuildBundleSet(root / "set", root / "bundles2").error.find("outside every bundle"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(root / "bundles2"));
    AssetBundle::UnloadAllAssetBundles(true);
    fs::remove_all(root);
}

} // namespace

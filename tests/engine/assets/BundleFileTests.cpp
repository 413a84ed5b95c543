// The bundle container and the bundle-set manifest: round trips, every malformed container refused
// without reading past its end, kinds, hashes and dependencies.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/PlainName.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::assets;

// The view carries the length, so the bytes end with the text and no terminating zero is added.
engine::Bytes B(std::string_view text) { return engine::Bytes(text.begin(), text.end()); }

// One entry for each of four kinds. The icon's description leaves out the name on purpose, to test
// the fallback, and the raw bytes include 0 and 255 so that treating them as text would be
// noticed.
std::vector<BundleEntry> Sample()
{
    return {{"Decoration", AssetKind::Text, B("[{\"ID\": 1}]")},
            {"panel", AssetKind::Template, B("{\"name\": \"Panel\", \"children\": [{\"name\": \"BtnClose\"}]}")},
            {"icon", AssetKind::Sprite, B("{\"rect\": [0, 0, 16, 16]}")},
            {"raw", AssetKind::Bytes, engine::Bytes{0, 255, 7}}};
}

TEST(BundleFileTest, EntriesRoundTripAndLoadAsTheirKinds)
{
    std::string error;
    const std::optional<engine::Bytes> bytes = BundleFile::Write(Sample(), error);
    ASSERT_TRUE(bytes) << error;
    const std::optional<std::vector<BundleEntry>> back = BundleFile::Read(*bytes, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 4u);
    // Found by position: reading returns the entries in the order they were written.
    EXPECT_EQ((*back)[3].data, (engine::Bytes{0, 255, 7}));
    EXPECT_EQ((*back)[1].kind, AssetKind::Template);

    const std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromMemory(*bytes, "sample");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Decoration")->text, "[{\"ID\": 1}]");
    EXPECT_EQ(bundle->LoadAsset<ObjectTemplate>("panel")->description["name"], "Panel");
    const std::shared_ptr<const engine::Sprite> icon = bundle->LoadAsset<engine::Sprite>("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name, "icon") << "a sprite without a name takes the asset's";
    EXPECT_EQ(icon->rect.width, 16.0f);
    // The kind stored with the entry decides what it can be loaded as. A mismatch gives null, just
    // as a missing name does.
    EXPECT_FALSE(bundle->LoadAsset<ObjectTemplate>("Decoration")) << "a text is no template";
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("panel")) << "a template is no sprite";
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("missing"));
    // Raw bytes can be loaded as a text asset, and its bytes() returns them unchanged, including
    // the zero at the front.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("raw")->bytes(), (engine::Bytes{0, 255, 7}));

    // The list of loaded bundles is shared by the whole process, so a bundle that another test
    // left loaded would upset this count. The Unload that follows also takes this one off the
    // list.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
    // Passing true frees the loaded objects along with the bundle, which FreedLoadedObjects then
    // reports.
    bundle->Unload(true);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_TRUE(bundle->FreedLoadedObjects());
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("Decoration")) << "unloaded";
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST(BundleFileTest, EveryMalformedContainerIsRefusedWithAReason)
{
    std::string error;
    const engine::Bytes good = *BundleFile::Write(Sample(), error);
    // Every cut of a good container fails cleanly (the address sanitizer watches the reads).
    for (std::size_t length = 0; length < good.size(); ++length) {
        const engine::Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        // Cleared on each round, or a reason left from the previous cut would hide a refusal that
        // gives none.
        error.clear();
        EXPECT_FALSE(BundleFile::Read(cut, error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
    // Patches one byte of a copy, so every row differs from the good container in a single place.
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        engine::Bytes copy = good;
        copy[at] = value;
        return copy;
    };
    engine::Bytes trailing = good;
    trailing.push_back(0);
    engine::Bytes repeated = *BundleFile::Write({{"a", AssetKind::Text, {}}}, error);
    // The entry count starts at byte 8 with its low byte, so this one write turns one claimed
    // entry into two.
    repeated[8] = 2;                                                        // two entries claimed ...
    repeated.insert(repeated.end(), repeated.begin() + 12, repeated.end()); // ... the second one a copy
    // The offsets follow the container's head: the mark starts at byte 0, the version at 4, the
    // count fills 8 to 11 with the high byte last, and the first entry's kind is at 12. A 0x7f at
    // byte 11 therefore claims over two billion entries, far more than the bytes could hold.
    const struct {
        const char* name;
        engine::Bytes bytes;
        const char* reason;
    } rows[] = {
        {"another mark", changed(0, 'X'), "not a bundle"}, {"a later version", changed(4, 2), "version 2"},
        {"a huge count", changed(11, 0x7f), "claims"},     {"an unknown kind", changed(12, 9), "unknown asset kind"},
        {"bytes after the end", trailing, "bytes after"},  {"a repeated name", repeated, "repeated"},
    };
    for (const auto& row : rows) {
        error.clear();
        EXPECT_FALSE(BundleFile::Read(row.bytes, error)) << row.name;
        // Matches only a part of the message, so the rest of the wording can change, but each
        // fault must be named as itself and not as some other one.
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(row.bytes, "x")) << row.name;
    }
    // Names have to be unique across kinds, because an asset is looked up by name. The writer
    // refuses this itself instead of leaving it to the reader. Empty data is no obstacle, as the
    // single entry above shows; an empty name is.
    EXPECT_FALSE(BundleFile::Write({{"a", AssetKind::Text, {}}, {"a", AssetKind::Bytes, {}}}, error));
    EXPECT_FALSE(BundleFile::Write({{"", AssetKind::Text, {}}}, error));
    EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/bundle"));
}

TEST(BundleFileTest, FileNamesGiveKindsAndNames)
{
    // The longer endings have to be tried before plain .json: Panel.prefab.json is a template
    // called "Panel", not a text called "Panel.prefab". Folders are dropped from the name, and a
    // file without an ending counts as bytes.
    const struct {
        const char* file;
        AssetKind kind;
        const char* name;
    } rows[] = {{"Panel.prefab.json", AssetKind::Template, "Panel"}, {"bg.sprite.json", AssetKind::Sprite, "bg"},
                {"Decoration.json", AssetKind::Text, "Decoration"},  {"notes.txt", AssetKind::Text, "notes"},
                {"picture.png", AssetKind::Bytes, "picture"},        {"a/b/README", AssetKind::Bytes, "README"}};
    for (const auto& row : rows) {
        EXPECT_EQ(AssetKindOfFile(row.file), row.kind) << row.file;
        EXPECT_EQ(AssetNameOfFile(row.file), row.name) << row.file;
    }
    // Dots are fine inside a name, as in "Pond-1.bak"; only the names "." and ".." themselves are
    // refused in the list below.
    for (const char* plain : {"decoration", "area_2", "Pond-1.bak", "Android"}) {
        EXPECT_TRUE(IsPlainName(plain)) << plain;
    }
    // Either kind of slash is refused, so a plain name is always a single path component. Spaces
    // and letters outside ASCII are refused too, and so is the empty name.
    for (const char* unsafe : {"", ".", "..", "../x", "a/b", "a\\b", "/abs", "x y", "名"}) {
        EXPECT_FALSE(IsPlainName(unsafe)) << unsafe;
    }
}

TEST(BundleManifestTest, HashesAndDependenciesReadAndWrite)
{
    // This is the well-known MD5 digest of "abc", so the hash is checked against the standard and
    // not just against itself.
    EXPECT_EQ(Hash128::Of(B("abc")).ToString(), "900150983cd24fb0d6963f7d28e17f72");
    // Upper-case digits are accepted, but written back in lower case, so equal hashes have equal
    // text.
    EXPECT_EQ(Hash128::Parse("900150983CD24FB0D6963F7D28E17F72")->ToString(), "900150983cd24fb0d6963f7d28e17f72");
    // One digit short of the 32 that 128 bits need; the next line has the right length, but "g" is
    // no hex digit.
    EXPECT_FALSE(Hash128::Parse("900150983cd24fb0d6963f7d28e17f7"));
    EXPECT_FALSE(Hash128::Parse("g00150983cd24fb0d6963f7d28e17f72"));
    EXPECT_FALSE(Hash128().IsValid());

    // "garden" and "trees" depend on each other, so a walk that did not remember where it had been
    // would never end.
    const engine::Json json = engine::Json::parse(R"({"AssetBundles": {
        "common": {"Hash": "900150983cd24fb0d6963f7d28e17f72", "Dependencies": []},
        "garden": {"Hash": "00000000000000000000000000000001", "Dependencies": ["common", "trees"]},
        "trees": {"Hash": "00000000000000000000000000000002", "Dependencies": ["common", "garden"]}}})");
    std::string error;
    const std::optional<AssetBundleManifest> manifest = AssetBundleManifest::FromJson(json, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"common", "garden", "trees"}));
    // From "garden" the walk finds "common" and "trees"; "trees" then leads to "common", already
    // taken, and back to "garden", which is left out of its own list. The direct dependencies of
    // "trees" do keep "garden", as nothing is followed there.
    EXPECT_EQ(manifest->GetAllDependencies("garden"), (std::vector<std::string>{"common", "trees"}))
        << "each once, a cycle ends";
    EXPECT_EQ(manifest->GetDirectDependencies("trees"), (std::vector<std::string>{"common", "garden"}));
    EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
    EXPECT_EQ(manifest->GetAssetBundleHash("common").ToString(), "900150983cd24fb0d6963f7d28e17f72");
    // An unknown bundle gets a default hash, so callers have to ask IsValid before comparing it.
    EXPECT_FALSE(manifest->GetAssetBundleHash("unknown").IsValid());
    EXPECT_EQ(AssetBundleManifest::FromJson(manifest->ToJson(), error)->ToJson(), manifest->ToJson());

    // The three faults are no bundle table at all, a hash of only two digits, and dependencies
    // given as a string instead of a list.
    for (const char* bad :
         {R"({})", R"({"AssetBundles": {"a": {"Hash": "12"}}})",
          R"({"AssetBundles": {"a": {"Hash": "900150983cd24fb0d6963f7d28e17f72", "Dependencies": "b"}}})"}) {
        EXPECT_FALSE(AssetBundleManifest::FromJson(engine::Json::parse(bad), error)) << bad;
    }
}

} // namespace

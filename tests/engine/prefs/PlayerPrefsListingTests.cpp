// The store's listing of its keys with their types.
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using engine::PlayerPrefs;

TEST(PlayerPrefsListing, ListsEveryKeySortedWithItsTypeAndValue)
{
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char pattern[] = "/tmp/antgame-listing-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    ASSERT_TRUE(PlayerPrefs::Open(dir / PlayerPrefs::kFileName));
    PlayerPrefs::SetString("b", "text");
    PlayerPrefs::SetInt("a", 3);
    PlayerPrefs::SetFloat("C", 0.5f);
    PlayerPrefs::SetInt("b2", 1);
    PlayerPrefs::DeleteKey("b2");
    PlayerPrefs::Close();
    // Reopening makes the listing come from the file, so types must have been stored with the
    // values and the deleted "b2" must be gone from it.
    ASSERT_TRUE(PlayerPrefs::Open(dir / PlayerPrefs::kFileName));

    const std::vector<engine::PlayerPrefsEntry> entries = engine::PlayerPrefsEntries();
    ASSERT_EQ(entries.size(), 3u);
    // Keys sort by byte value, so the capital "C" (67) comes before "a" (97); an order that
    // ignored case would put it last.
    EXPECT_EQ(entries[0].key, "C");
    EXPECT_EQ(entries[0].type, engine::PlayerPrefsType::Float);
    EXPECT_EQ(entries[0].floatValue, 0.5f);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(EnumName(entries[1].type), "int");
    EXPECT_EQ(entries[1].intValue, 3);
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(EnumName(entries[2].type), "string");
    EXPECT_EQ(entries[2].stringValue, "text");
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

} // namespace

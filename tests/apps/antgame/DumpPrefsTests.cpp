// antgame --dump-prefs on a data folder whose store was written beforehand.
#include "engine/prefs/PlayerPrefs.h"

#include "tests/apps/antgame/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using antgame_test::RunCommand;

TEST(AntGameDumpPrefs, PrintsEveryKeyWithItsTypeAndValueSortedOneALine)
{
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/antgame-dump-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir / engine::PlayerPrefs::kFileName));
    engine::PlayerPrefs::SetString("Bramblo_SettingData", "{\"UserName\":\"Player\"}");
    engine::PlayerPrefs::SetInt("Bramblo_ShopWatchAdLeftTime", 10);
    engine::PlayerPrefs::SetFloat("fab_bss_val", 0.5f);
    engine::PlayerPrefs::SetString("/user_id", "line\nbreak\tand tab");
    // Closed before the program starts, since a second process is about to open the same store.
    engine::PlayerPrefs::Close();

    const std::string out = RunCommand(std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " +
                                       dir.string() + " --dump-prefs 2>/dev/null");
    // The order is by byte value: '/' comes before 'B', and 'B' before 'f'. Line breaks and tabs
    // inside a value are escaped, because the dump uses them to separate entries and columns.
    EXPECT_EQ(out, "/user_id\tstring\tline\\nbreak\\tand tab\n"
                   "Bramblo_SettingData\tstring\t{\"UserName\":\"Player\"}\n"
                   "Bramblo_ShopWatchAdLeftTime\tint\t10\n"
                   "fab_bss_val\tfloat\t0.5\n");
    std::filesystem::remove_all(dir);
}

} // namespace

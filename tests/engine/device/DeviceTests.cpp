/*
 * Checks the device id, reachability, language and region that a running application reports. The
 * engine::Device calls take no application argument, so the Driver alive at the time decides what
 * they see, and inner scopes end one Driver before the next starts. The id tests vary the data
 * folder, where the id is kept in a file. The settings tests write App/Device.json into the
 * Driver's resources folder before the first Device call, and the setters then override those
 * values until that Driver ends.
 */
#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::NetworkReachability;
using engine::testing::Driver;
using engine::testing::DriverOptions;

// A data folder that outlives the drivers made on it.
class KeptDataDir {
public:
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of a
    // std::string. On failure m_Path stays empty.
    KeptDataDir()
    {
        std::string pattern = (fs::temp_directory_path() / "antgame-device-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_Path = pattern;
        }
    }
    // The error_code overload reports failures without throwing, as a destructor must. An empty
    // m_Path names nothing to remove.
    ~KeptDataDir()
    {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

// Lets several Drivers in turn use one data folder, which is how the tests imitate a restart.
DriverOptions OnDataDir(const fs::path& dataDir)
{
    DriverOptions options;
    options.resourcesDir = ANT_RESOURCES_DIR;
    options.dataDir = dataDir;
    return options;
}

// Binary mode keeps line endings as they are, so callers can compare exact contents. A file that
// cannot be opened gives an empty string.
std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The length check also rejects empty text, which the character search alone would let through.
bool IsLowerHexId(const std::string& id)
{
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceId, IsMadeOnceAndKeptAcrossRestartsOfOneDataFolder)
{
    KeptDataDir data;
    std::string first;
    {
        // The inner scope ends this Driver before the second one opens the same folder, so the id
        // must come from the file and not from memory.
        Driver driver(OnDataDir(data.Path()));
        first = engine::Device::UniqueIdentifier();
        EXPECT_TRUE(IsLowerHexId(first)) << first;
        EXPECT_EQ(engine::Device::UniqueIdentifier(), first);
        // The file holds the 32 characters alone, without a line break.
        EXPECT_EQ(FileText(data.Path() / engine::Device::kIdFileName), first);
    }
    Driver restarted(OnDataDir(data.Path()));
    EXPECT_EQ(engine::Device::UniqueIdentifier(), first);
}

TEST(DeviceId, DiffersBetweenDataFolders)
{
    std::string first;
    {
        // Built from the resources path alone, the two Drivers share no data folder, so their ids
        // must differ.
        Driver driver(ANT_RESOURCES_DIR);
        first = engine::Device::UniqueIdentifier();
    }
    Driver other(ANT_RESOURCES_DIR);
    const std::string second = engine::Device::UniqueIdentifier();
    EXPECT_TRUE(IsLowerHexId(second));
    EXPECT_NE(first, second);
}

TEST(DeviceId, AKeptFileWithoutAnIdIsReplaced)
{
    KeptDataDir data;
    // The last two are near misses: 32 characters in upper case, and a valid id made 33 long by
    // its line break. Neither may be trimmed or converted into an accepted id.
    for (const char* kept :
         {"", "not-an-id", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef\n"}) {
        // Truncation removes the id saved by the previous pass. The temporary stream closes at the
        // end of this statement, so the text is on disk before the Driver starts.
        std::ofstream(data.Path() / engine::Device::kIdFileName, std::ios::binary | std::ios::trunc) << kept;
        // Declared before the Driver, so it also records warnings logged during startup.
        engine::ScopedLogCapture log;
        Driver driver(OnDataDir(data.Path()));
        const std::string id = engine::Device::UniqueIdentifier();
        EXPECT_TRUE(IsLowerHexId(id)) << kept;
        EXPECT_TRUE(log.Contains("does not hold a device id", engine::LogLevel::Warning)) << kept;
        EXPECT_EQ(FileText(data.Path() / engine::Device::kIdFileName), id) << kept;
    }
}

TEST(DeviceId, LastsForTheRunWhenItCannotBeKept)
{
    KeptDataDir data;
    // A folder where the file should be: neither readable as an id nor replaceable.
    fs::create_directories(data.Path() / engine::Device::kIdFileName / "blocked");
    engine::ScopedLogCapture log;
    Driver driver(OnDataDir(data.Path()));
    const std::string id = engine::Device::UniqueIdentifier();
    EXPECT_TRUE(IsLowerHexId(id));
    // With no file to read back, the second call must return the id held in memory.
    EXPECT_EQ(engine::Device::UniqueIdentifier(), id);
    EXPECT_TRUE(log.Contains("lasts until the program ends", engine::LogLevel::Warning));
    // A failed save must not leave its temporary file behind.
    EXPECT_FALSE(fs::exists(data.Path() / (std::string(engine::Device::kIdFileName) + ".tmp")));
}

TEST(DeviceReachability, ComesFromTheSettingsAndTestsChangeItUntilTheApplicationEnds)
{
    {
        Driver driver(ANT_RESOURCES_DIR);
        EXPECT_EQ(engine::Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Device::SetInternetReachability(NetworkReachability::NotReachable);
        EXPECT_EQ(engine::Device::InternetReachability(), NetworkReachability::NotReachable);
        engine::Device::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
        EXPECT_EQ(engine::Device::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    }
    // The carrier value set in the first application must not carry over; the new one starts from
    // the settings again.
    Driver next(ANT_RESOURCES_DIR);
    EXPECT_EQ(engine::Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(DeviceReachability, ReadsEachSettingAndFallsBackToTheLocalNetwork)
{
    // A missing file or a missing key falls back silently. An unknown name, a value of the wrong
    // type and JSON that breaks off use the same fallback but must warn.
    const struct {
        std::optional<std::string> settings;
        NetworkReachability expected;
        bool warns;
    } cases[] = {
        {std::nullopt, NetworkReachability::ReachableViaLocalAreaNetwork, false},
        {R"({"internetReachability": "NotReachable"})", NetworkReachability::NotReachable, false},
        {R"({"internetReachability": "ReachableViaCarrierDataNetwork"})",
         NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {R"({})", NetworkReachability::ReachableViaLocalAreaNetwork, false},
        {R"({"internetReachability": "Wifi"})", NetworkReachability::ReachableViaLocalAreaNetwork, true},
        {R"({"internetReachability": 0})", NetworkReachability::ReachableViaLocalAreaNetwork, true},
        {R"({"internetReachability": )", NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const auto& c : cases) {
        const std::string name = c.settings.value_or("(no file)");
        engine::ScopedLogCapture log;
        Driver driver;
        // The file is written after the Driver exists, so these cases rely on the settings being
        // read no earlier than the first Device call.
        if (c.settings) {
            fs::create_directories(driver.ResourcesDir() / "App");
            std::ofstream(driver.ResourcesDir() / "App" / "Device.json") << *c.settings;
        }
        EXPECT_EQ(engine::Device::InternetReachability(), c.expected) << name;
        // Only the presence of warnings is compared, not their number. For the silent cases this
        // means that nothing in the whole pass may warn, Driver startup included.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.warns) << name;
    }
}

} // namespace

namespace {

TEST(DeviceLanguage, ComesFromTheSettingsWithEnglishAndRegionZeroAsDefaults)
{
    // The last case gives both keys the wrong type, a number for the language and text for the
    // region, so both fall back to their defaults with a warning.
    const struct {
        std::optional<std::string> settings;
        std::string language;
        int region;
        bool warns;
    } cases[] = {
        {std::nullopt, "English", 0, false},
        {R"({"systemLanguage": "German", "regionGeoId": 113})", "German", 113, false},
        {R"({})", "English", 0, false},
        {R"({"systemLanguage": 7, "regionGeoId": "IN"})", "English", 0, true},
    };
    for (const auto& c : cases) {
        const std::string name = c.settings.value_or("(no file)");
        engine::ScopedLogCapture log;
        Driver driver;
        if (c.settings) {
            fs::create_directories(driver.ResourcesDir() / "App");
            std::ofstream(driver.ResourcesDir() / "App" / "Device.json") << *c.settings;
        }
        EXPECT_EQ(engine::Device::SystemLanguage(), c.language) << name;
        EXPECT_EQ(engine::Device::RegionGeoId(), c.region) << name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.warns) << name;
        // Set values must win over file values and defaults alike. The next pass expects its own
        // file's values, so "Korean" and 5 must end with this Driver.
        engine::Device::SetSystemLanguage("Korean");
        engine::Device::SetRegionGeoId(5);
        EXPECT_EQ(engine::Device::SystemLanguage(), "Korean") << name;
        EXPECT_EQ(engine::Device::RegionGeoId(), 5) << name;
    }
}

} // namespace

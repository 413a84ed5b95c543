#pragma once
// The fixture of the save-data service tests: a headless application on a data folder (fresh, or one
// the test keeps across "starts"), the game's resources or a changed copy of them, and every static
// piece of the profile, tables and remote store reset before and after each test, as a new process
// would have them.

#include "services/AppConfig.h"
#include "services/AppInfo.h"
#include "services/CustomPrefs.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "engine/io/AsyncFile.h"
#include "engine/testing/Driver.h"
#include "foundation/notify/AppMessenger.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace services_test {

/// A temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& stem)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        m_Path = ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

    /// Writes a file below the folder, creating its folders.
    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = m_Path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const
    {
        std::error_code ignored;
        std::filesystem::remove(m_Path / relative, ignored);
    }

private:
    std::filesystem::path m_Path;
};

/// A copy of the game's App/ and Configs/ resources that a test changes.
class ResourceCopy : public TempFolder {
public:
    ResourceCopy() : TempFolder("services-resources")
    {
        for (const char* folder : {"App", "Configs"}) {
            std::filesystem::copy(std::filesystem::path(ANT_RESOURCES_DIR) / folder, Path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }
};

/// The game state as a new process has it (kept by name for the suites that call it).
inline void ResetServices() { ResetGameState(); }

/// Driver options on the game's resources (or another folder) and a data folder (fresh when empty).
inline engine::testing::DriverOptions Options(const std::filesystem::path& resources = ANT_RESOURCES_DIR,
                                              const std::filesystem::path& data = {})
{
    engine::testing::DriverOptions options;
    options.resourcesDir = resources;
    options.dataDir = data;
    return options;
}

/// Where and when an application starts.
struct StartAt {
    std::filesystem::path resources = ANT_RESOURCES_DIR;
    std::filesystem::path data;
    std::int64_t unixMilliseconds = 1'700'000'000'000;
    std::string timeZone = "UTC";
};

/// A headless application with the services reset around it.
class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() { Start(); }
    ~ServicesFixture() override
    {
        engine::AsyncFile::WaitForIdle();
        driver.reset();
        ResetServices();
    }

    /// Starts (or restarts) the application on resources and data, as a new process.
    void Start(const std::filesystem::path& resources = ANT_RESOURCES_DIR, const std::filesystem::path& data = {})
    {
        StartAt at;
        at.resources = resources;
        at.data = data;
        Start(at);
    }
    void Start(const StartAt& at)
    {
        engine::AsyncFile::WaitForIdle();
        driver.reset();
        ResetServices();
        engine::testing::DriverOptions options = Options(at.resources, at.data);
        options.startUnixMilliseconds = at.unixMilliseconds;
        options.timeZone = at.timeZone;
        driver = std::make_unique<engine::testing::Driver>(options);
    }

    /// A new start on the kept data folder at a wall-clock time and zone, with the profile booted.
    void BootOnKeptData(std::int64_t unixMilliseconds, const std::string& timeZone)
    {
        StartAt at;
        at.data = keptData.Path();
        at.unixMilliseconds = unixMilliseconds;
        at.timeZone = timeZone;
        Start(at);
        BootProfile();
    }

    /// The profile loaded with the game's tables, as the boot does.
    void BootProfile()
    {
        UserData::InitRedPoint();
        ModelManager::LoadLevelConfigs();
        ModelManager::LoadOtherConfigs();
        UserData::Init();
    }

    /// A data folder a test may keep across starts (removed after the application ends).
    TempFolder keptData{"services-data"};
    std::unique_ptr<engine::testing::Driver> driver;
};

} // namespace services_test

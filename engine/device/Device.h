#pragma once
// What the program knows of the device it runs on: a unique id of its own and how it reaches the
// internet. The id is 16 random bytes in hex, made the first time it is asked for and kept in the data
// folder, so it survives restarts and differs between data folders. The reachability is a setting
// ("internetReachability" in resources/App/Device.json, by name; the local network when absent) that
// tests and the developer panel change while the program runs. The system language and the region's
// geographic id are settings of the same file ("systemLanguage", "regionGeoId") that tests change too.
//
//     if (engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable) { ... }

#include <string>
#include <string_view>

namespace engine {

/// How the device reaches the internet.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
std::string_view EnumName(NetworkReachability reachability);

namespace Device {

/// Resource path of the settings.
inline constexpr const char* kSettingsPath = "App/Device";
/// File in the data folder that keeps the id.
inline constexpr const char* kIdFileName = "DeviceId.txt";

/// The device id of the running application: 32 lower-case hex digits, read from the data folder or
/// made and kept there. A kept file that does not hold an id is replaced with a warning; when the
/// file cannot be written the id lasts until the program ends. Without an application, one id per
/// process that is kept nowhere.
std::string UniqueIdentifier();
/// The internet reachability of the running application (read from the settings at first use).
NetworkReachability InternetReachability();
/// Sets the reachability until the application ends.
void SetInternetReachability(NetworkReachability reachability);

/// Language reported when the settings name none.
inline constexpr const char* kDefaultSystemLanguage = "English";
/// The system language's English name ("English", "German", "Japanese" ...), from "systemLanguage" in
/// the settings ("English" when absent), for the running application.
std::string SystemLanguage();
/// Sets the system language until the application ends (tests).
void SetSystemLanguage(std::string language);
/// The geographic id of the device's current region, from "regionGeoId" in the settings (0 when
/// absent), for the running application.
int RegionGeoId();
/// Sets the region's geographic id until the application ends (tests).
void SetRegionGeoId(int geoId);

/// Screen sleep time-out values besides a number of seconds.
inline constexpr int kSleepNeverSleep = -1;
inline constexpr int kSleepSystemSetting = -2;
/// How long the screen stays on without input, for the running application (the system's setting
/// until changed).
int SleepTimeout();
void SetSleepTimeout(int seconds);

} // namespace Device

} // namespace engine

#pragma once
// Level-labelled analytics events: the event labelled with the level being played (the level passed
// for a win), "_02" appended beyond level 1000 and nothing sent beyond 2000, to the app-analytics SDK
// and the reporting service's custom events.

#include <cstdint>
#include <string>

class DataReport {
public:
    DataReport() = delete;

    /// key only enters the developer log line; level is not read.
    static void Report(const std::string& eventName, const std::string& key, std::int32_t level);
};

#pragma once
// Whether a file ships inside the app, asked of the platform once per path and cached. On Android the
// question goes to the current activity's "CheckAssetExist"; this build has no Android activity, and
// the files that ship with it are those of the resources folder, so the answer is read from there.

#include <map>
#include <string>

class StreamingAssetsHelper {
public:
    StreamingAssetsHelper() = delete;

    /// The cached answer, else the platform's, cached.
    static bool FileExists(const std::string& path);
    /// Forgets the answers (tests).
    static void ClearCache() { _cacheData.clear(); }

private:
    static inline std::map<std::string, bool> _cacheData;
};

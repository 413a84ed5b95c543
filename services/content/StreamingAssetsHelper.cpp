/*
 * Looks in the static cache first and asks the resources folder only on a miss; negative answers
 * are kept too, so a file added later stays unseen until ClearCache.
 */
#include "services/content/StreamingAssetsHelper.h"

#include "engine/resources/Resources.h"

#include <filesystem>
#include <system_error>

bool StreamingAssetsHelper::FileExists(const std::string& path)
{
    if (const auto cached = _cacheData.find(path); cached != _cacheData.end()) {
        return cached->second;
    }
    std::error_code error;
    const bool exists = engine::Resources::IsSafePath(path) &&
                        std::filesystem::is_regular_file(engine::Resources::Root() / path, error);
    _cacheData[path] = exists;
    return exists;
}

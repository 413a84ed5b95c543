#pragma once
// A resources folder for screen tests: the game's own UI templates (resources/Prefab, resources/UIManager,
// ...) with the test-only templates of tests/foundation/fixtures laid over them. Made once per process.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace foundation_test {

inline const std::filesystem::path& UiTestResources()
{
    // Never destroyed, so the clean-up at exit can still read it.
    static const std::filesystem::path& folder = *new std::filesystem::path([] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("foundation-ui-resources-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        fs::create_directories(dir);
        const fs::path game(ANT_RESOURCES_DIR);
        for (const char* part : {"App", "Prefab", "UIManager", "SpriteAtlas", "Materials", "Effects"}) {
            if (fs::exists(game / part)) {
                fs::copy(game / part, dir / part, fs::copy_options::recursive);
            }
        }
        fs::copy(fs::path(ANT_TEST_FIXTURES_DIR) / "fixtures", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(UiTestResources(), error);
        });
        return dir;
    }());
    return folder;
}

} // namespace foundation_test

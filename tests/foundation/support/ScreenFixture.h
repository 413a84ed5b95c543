#pragma once
// The fixture of screen tests: a headless application on the UI test resources, the screen framework's
// components registered, and the UI root built.

#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/GameState.h"
#include "tests/foundation/support/UiTestResources.h"

#include <gtest/gtest.h>

namespace foundation_test {

inline engine::testing::DriverOptions ScreenOptions()
{
    engine::testing::DriverOptions options;
    options.resourcesDir = UiTestResources();
    return options;
}

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture()
    {
        engine::Templates::ClearCache();
        RegisterGameComponents();
    }

    engine::testing::Driver driver{ScreenOptions()};
    UIManager& ui = UIManager::Instance();

    /// The path of an object under the UI root's "Root" node, for the driver.
    static std::string UnderRoot(const std::string& path) { return "UIManager/UIRootCanvas/Root/" + path; }
};

} // namespace foundation_test

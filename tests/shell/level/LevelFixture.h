#pragma once
// The fixture of the level-record tests: the services fixture's headless application on a copy of the
// game's resources that a test may change, with the level data, the slot cache and the cipher's
// settings put back as a new process has them.

#include "shell/GameState.h"
#include "shell/level/LevelConfigEncryptor.h"
#include "shell/level/LevelDataManager.h"
#include "shell/level/SlotConfigManager.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace level_test {

inline void ResetLevelState() { ResetGameState(); }

/// A headless application on a changeable copy of the resources.
class LevelTest : public services_test::ServicesFixture {
protected:
    LevelTest()
    {
        Start(resources.Path());
        ResetLevelState();
    }
    ~LevelTest() override { ResetLevelState(); }

    /// Writes resources/<relative> in the copy.
    void WriteResource(const std::string& relative, const std::string& text) const { resources.Write(relative, text); }

    services_test::ResourceCopy resources;
};

} // namespace level_test

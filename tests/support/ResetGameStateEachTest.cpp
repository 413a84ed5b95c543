// Linked into every test binary of the game: each test case starts from the state a new process
// has, whatever the cases before it left, so that a binary's cases run in one process and in any order.

#include "shell/GameState.h"

#include "engine/resources/ForgetRegisteredComponents.h"

#include <gtest/gtest.h>

namespace {

class ResetGameStateEachTest : public ::testing::EmptyTestEventListener {
    // The registry too: a case registers what it loads, as it must in a process of its own.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ResetGameState();
        engine::ForgetRegisteredComponents();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetGameState(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGameStateEachTest);
    return true;
}();

} // namespace

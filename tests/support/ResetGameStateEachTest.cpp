// Linked into every test binary of the game: each test case starts from the state a new process
// has, whatever the cases before it left, so that a binary's cases run in one process and in any order.

#include "shell/GameState.h"

#include <gtest/gtest.h>

namespace {

class ResetGameStateEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGameState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetGameState(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGameStateEachTest);
    return true;
}();

} // namespace

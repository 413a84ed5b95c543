// The debug options overlay as a developer reaches it: its button opens the list of actions, a tap on
// an action runs it and closes the list, and the overlay stays across scene loads.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/debug/DebugOptionsOverlay.h"
#include "engine/testing/Driver.h"
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Overlay = engine::DebugOptionsOverlay;

// Gives each test a running application with the UI components and a second scene registered. The
// driver member is constructed before the constructor body runs, which is why the body can already
// use driver.App().
class DebugOptionsOverlayTest : public ::testing::Test {
protected:
    DebugOptionsOverlayTest()
    {
        engine::RegisterUiComponents();
        driver.App().RegisterScene("Other", [] { engine::GameObject::Create("Thing"); });
        driver.Step(1);
    }
    engine::testing::Driver driver;
};

TEST_F(DebugOptionsOverlayTest, TheButtonOpensTheListAndAnActionRunsAndClosesIt)
{
    EXPECT_EQ(driver.Find("DebugOptionsOverlay"), nullptr) << "nothing before it starts";
    // The actions capture this vector by reference, so they may run only while the test body is
    // active.
    std::vector<std::string> ran;
    // Added before Init on purpose: the action must still get its row once the overlay starts.
    Overlay::AddAction("ToggleDebug", [&ran] { ran.push_back("first"); });
    Overlay::Init();
    // A repeated Init is allowed and counted, and the paths below must still find a working
    // overlay.
    Overlay::Init();
    EXPECT_EQ(Overlay::InitCount(), 2);
    Overlay::AddAction("Other", [&ran] { ran.push_back("other"); });
    driver.Step(1);

    EXPECT_TRUE(driver.IsActive("DebugOptionsOverlay/Open"));
    EXPECT_FALSE(driver.IsActive("DebugOptionsOverlay/List"));
    ASSERT_TRUE(driver.Tap("DebugOptionsOverlay/Open"));
    ASSERT_TRUE(driver.IsActive("DebugOptionsOverlay/List/ToggleDebug"));
    ASSERT_TRUE(driver.IsActive("DebugOptionsOverlay/List/Other"));
    ASSERT_TRUE(driver.Tap("DebugOptionsOverlay/List/ToggleDebug"));
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_FALSE(Overlay::IsListOpen());

    // A second container's action of the same name takes the row's place.
    Overlay::AddAction("ToggleDebug", [&ran] { ran.push_back("second"); });
    // Replacing an action keeps its place in the order; it does not move behind "Other".
    EXPECT_EQ(Overlay::ActionNames(), (std::vector<std::string>{"ToggleDebug", "Other"}));
    // The tap after the load must reach the same list and run the replacement, so "second" is
    // added and "first" does not appear again.
    ASSERT_TRUE(driver.LoadScene("Other"));
    ASSERT_TRUE(driver.Tap("DebugOptionsOverlay/Open"));
    ASSERT_TRUE(driver.Tap("DebugOptionsOverlay/List/ToggleDebug"));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(driver.Tap("DebugOptionsOverlay/Open"));
    ASSERT_TRUE(driver.Tap("DebugOptionsOverlay/Open"));
    EXPECT_FALSE(Overlay::IsListOpen()) << "the button closes the list it opened";
    EXPECT_FALSE(Overlay::RunAction("Missing"));
}

// Uses plain TEST instead of the fixture, so no Driver and no application exist. Init and
// AddAction must then leave nothing behind: a count of 0, no names and a null root. The 0 also
// requires that no count from an earlier test in the same process survives.
TEST(DebugOptionsOverlayWithoutApplication, CallsAreIgnored)
{
    Overlay::Init();
    Overlay::AddAction("ToggleDebug", [] {});
    EXPECT_EQ(Overlay::InitCount(), 0);
    EXPECT_TRUE(Overlay::ActionNames().empty());
    EXPECT_EQ(Overlay::Root(), nullptr);
}

} // namespace

// The registry of open event panels: one panel per type, from the resources (handed back while open)
// or from the asset package (refused while open), removed whichever way a panel closes, and a failed
// opening that never blocks its type.
#include "tests/events/support/EventsFixture.h"

#include "events/sailing_race/SailingRaceAssets.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "foundation/ui_base/DialogBase.h"

#include <gtest/gtest.h>

namespace {

using events_test::EventsTest;

// Looked up below the resource root that the fixture sets. The instance appears under the UI root
// as "RegistryPanel", the name that Built counts.
constexpr const char* kPanel = "UIManager/EventsTest/RegistryPanel";

/// An event panel of the resources that leaves the registry when destroyed, as every event panel does.
class RegistryPanel : public DialogBase {
public:
    RegistryPanel() = default;
    RegistryPanel(const RegistryPanel& other) : DialogBase(other) {}

protected:
    void OnItemAwake() override { RegisterCloseButton(GetGameObject()); }
    // This also runs when the registry itself closed the panel, so CloseView must accept a type
    // that is no longer registered.
    void OnItemDestroy() override { ActivityViewManager::CloseView<RegistryPanel>(); }
};

class ActivityViewManagerTest : public EventsTest {
protected:
    ActivityViewManagerTest()
    {
        // The template refers to its component by this name, so the registration has to come
        // before the first GetView.
        engine::ComponentRegistry::Register<RegistryPanel>("RegistryPanel");
        engine::Resources::SetRoot(events_test::EventsResources());
        // Clearing the cache after the root changes keeps a template loaded earlier from answering
        // for the new root.
        engine::Templates::ClearCache();
        MakeReady();
    }
    // Counts direct children of the UI root with this exact name. Objects already marked for
    // destruction are left out, as they may still hang in the tree, and a missing root counts as
    // 0.
    std::size_t Built(const std::string& name) const
    {
        std::size_t count = 0;
        if (engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root")) {
            for (engine::GameObject* child : root->Children()) {
                count += child->Name() == name && !child->IsDestroying() ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(ActivityViewManagerTest, GetViewHandsBackTheOpenPanelAndItsDestructionFreesTheType)
{
    RegistryPanel* first = ActivityViewManager::GetView<RegistryPanel>(kPanel);
    ASSERT_NE(first, nullptr);
    // The same pointer must come back: a second instance would leave two panels on screen with one
    // registry entry between them.
    EXPECT_EQ(ActivityViewManager::GetView<RegistryPanel>(kPanel), first) << "the open one, nothing loaded";
    EXPECT_EQ(Built("RegistryPanel"), 1u);
    EXPECT_TRUE(ActivityViewManager::HasView<RegistryPanel>());

    driver->StepSeconds(0.8f);
    // The tap goes through the panel's own button, so the entry is removed by OnItemDestroy and
    // not by a direct CloseView.
    ASSERT_TRUE(driver->Tap("UIManager/UIRootCanvas/Root/RegistryPanel/Frame/Close"));
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(ActivityViewManager::HasView<RegistryPanel>()) << "its own close button's destruction";
    RegistryPanel* again = ActivityViewManager::GetView<RegistryPanel>(kPanel);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);

    ActivityViewManager::CloseView<RegistryPanel>();
    // Checked before a frame has passed: CloseView drops the entry at once, without waiting for
    // the object's destruction.
    EXPECT_FALSE(ActivityViewManager::HasView<RegistryPanel>());
    ActivityViewManager::CloseView<RegistryPanel>(); // not registered: nothing
    driver->Step(1);
    EXPECT_EQ(Built("RegistryPanel"), 0u);
}

TEST_F(ActivityViewManagerTest, GetAbViewRefusesAnOpenTypeAndCreatesNothing)
{
    SailingRacePanel* first =
        ActivityViewManager::GetABView<SailingRacePanel>(Race().PackageName, SailingRaceAssets::kPanelPath);
    ASSERT_NE(first, nullptr);
    // Unlike GetView, a second call returns null while the panel is open, so a caller cannot take
    // null to mean that loading failed.
    EXPECT_EQ(ActivityViewManager::GetABView<SailingRacePanel>(Race().PackageName, SailingRaceAssets::kPanelPath),
              nullptr);
    EXPECT_EQ(Built("SailingRacePanel"), 1u) << "the second call created nothing";
    // The refused call must leave the first panel's entry in place.
    EXPECT_EQ(ActivityViewManager::Count(), 1u);
}

TEST_F(ActivityViewManagerTest, AMissingTemplateOrOneWithoutThePanelRegistersNothingAndBlocksNothing)
{
    // The capture has to exist before the failing calls, or their warnings are missed.
    engine::ScopedLogCapture log;
    EXPECT_EQ(ActivityViewManager::GetView<RegistryPanel>("UIManager/EventsTest/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("加载预制体失败：UIManager/EventsTest/Nothing", engine::LogLevel::Warning));
    EXPECT_EQ(ActivityViewManager::GetView<RegistryPanel>("UIManager/EventsTest/NoPanel"), nullptr);
    EXPECT_FALSE(ActivityViewManager::HasView<RegistryPanel>()) << "no null entry blocks the type";
    // The two package failures are kept apart: first a known package without that asset, then an
    // unknown package with a valid path.
    EXPECT_EQ(ActivityViewManager::GetABView<SailingRacePanel>(Race().PackageName, "Assets/Modules_Res/Nothing"),
              nullptr);
    EXPECT_EQ(ActivityViewManager::GetABView<SailingRacePanel>("NoSuchPackage", SailingRaceAssets::kPanelPath),
              nullptr);
    // The launcher's template has no race panel: the instance goes, nothing is registered.
    EXPECT_EQ(ActivityViewManager::GetABView<SailingRacePanel>(Race().PackageName,
                                                               "Assets/Modules_Res/Bundles/SailingRace/Prefabs/"
                                                               "SailingRaceLauncherPanel"),
              nullptr);
    // Gives the rejected launcher instance a frame to be destroyed before the root is searched.
    driver->Step(1);
    EXPECT_EQ(Built("SailingRaceLauncherPanel"), 0u);
    EXPECT_EQ(ActivityViewManager::Count(), 0u);
    // The same type failed twice above. Had either failure stored an entry, this call would hand
    // back that entry instead of building the panel.
    EXPECT_NE(ActivityViewManager::GetView<RegistryPanel>(kPanel), nullptr) << "the type opens as soon as it can";
}

TEST_F(ActivityViewManagerTest, CloseAllDestroysEveryPanelWhileTheirDestructionCallsBack)
{
    // Three different types are opened, one from the resources and two from the package, so that
    // closing has several entries to walk through.
    ASSERT_NE(ActivityViewManager::GetView<RegistryPanel>(kPanel), nullptr);
    ASSERT_NE(ActivityViewManager::GetABView<SailingRacePanel>(Race().PackageName, SailingRaceAssets::kPanelPath),
              nullptr);
    ASSERT_NE(ActivityViewManager::GetABView<SailingRaceLauncherPanel>(
                  Race().PackageName, "Assets/Modules_Res/Bundles/SailingRace/Prefabs/SailingRaceLauncherPanel"),
              nullptr);
    // The registry must be empty before the panels' destruction callbacks reach it; a callback
    // that erased entries during the walk would upset the iteration.
    ActivityViewManager::CloseAll();
    EXPECT_EQ(ActivityViewManager::Count(), 0u);
    driver->Step(1); // the destruction calls CloseView of each type on the emptied registry
    // The counts are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(Built("RegistryPanel") + Built("SailingRacePanel") + Built("SailingRaceLauncherPanel"), 0u);
    EXPECT_EQ(ActivityViewManager::Count(), 0u);
}

} // namespace

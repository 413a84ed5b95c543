// The guidance facility: its configuration and fallback, starting and completing steps, the saved
// completed levels, the rotation rule, the two tips and the UI root's event system after it leaves.
#include "tests/home/support/HomeFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "home/GuidanceManager.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "services/EncryptSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace {

using home_test::HomeFixture;

// Builds one entry of the list without a separating comma, so callers join entries themselves.
// Step(2, 6, 1) gives type 2, level 6, step 1 and the description "desc 6".
std::string Step(int type, int level, int step)
{
    return R"({"m_emType": )" + std::to_string(type) + R"(, "m_nLevel": )" + std::to_string(level) +
           R"(, "m_nStep": )" + std::to_string(step) + R"(, "m_strKey": "NoSuchKey", "m_strDesc": "desc )" +
           std::to_string(level) + R"("})";
}

class GuidanceTest : public HomeFixture {
protected:
    GuidanceTest()
    {
        // Completed levels are stored as numbers joined by '#', so levels 5 and 7 count as done.
        // The text is written before InitGuidanceData, which sets the manager up for the test.
        EncryptSet::SetString(GuidanceManager::kPassedLevelKey, "5#7");
        // The manager is one shared instance, so a step left running would otherwise carry over
        // into this test.
        Guidance().StopGuidance();
        Guidance().InitGuidanceData();
    }
    ~GuidanceTest() override { Guidance().StopGuidance(); }
    static GuidanceManager& Guidance() { return GuidanceManager::Instance(); }
};

TEST_F(GuidanceTest, TheConfigurationFallsBackToTheShippedTableAndABrokenListChangesNothing)
{
    Guidance().TryPraseGuidanceConfig(R"({"Guiance": [)" + Step(2, 6, 1) + "]}");
    ASSERT_EQ(Guidance().GidanceData().size(), 1u);
    EXPECT_EQ(Guidance().GidanceData()[0].m_nLevel, 6);
    for (const char* text : {"", "not json", "{}", R"({"Other": []})"}) {
        // The one-entry list is loaded again before each text, so a size of two proves that this
        // very text brought in the shipped table and not the round before.
        Guidance().TryPraseGuidanceConfig(R"({"Guiance": [)" + Step(2, 6, 1) + "]}");
        Guidance().TryPraseGuidanceConfig(text);
        ASSERT_EQ(Guidance().GidanceData().size(), 2u) << "the shipped table for \"" << text << "\"";
        EXPECT_NE(Guidance().GetGuidanceStruct(ENUM_GUIDANCE_TYPE::EM_DECORATE_GUID), nullptr);
        EXPECT_NE(Guidance().GetGuidanceStruct(ENUM_GUIDANCE_TYPE::EM_HELP_TIP), nullptr);
    }
    engine::ScopedLogCapture log;
    // This text does hold the expected list, but a step that is a string cannot be read as a
    // number. That case logs an error and keeps the current list instead of loading the shipped
    // one.
    Guidance().TryPraseGuidanceConfig(R"({"Guiance": [{"m_nStep": "one"}]})");
    EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Error));
    EXPECT_EQ(Guidance().GidanceData().size(), 2u) << "the list read before stays";
}

TEST_F(GuidanceTest, ACompletedLevelStopsAndAMissingStepCompletesTheCurrentLevel)
{
    // Level 5 gets an entry too, so that its refusal below comes from the saved levels and not
    // from a missing step.
    Guidance().TryPraseGuidanceConfig(R"({"Guiance": [)" + Step(2, 5, 1) + "," + Step(2, 6, 1) + "]}");
    engine::ScopedLogCapture log;
    Guidance().StartGuidance(5, 1, nullptr);
    EXPECT_TRUE(log.Contains("m_listPassedLevel.Contains( nLevelId )"));
    EXPECT_FALSE(Guidance().CurrentStep().has_value());
    EXPECT_EQ(Guidance().Panel(), nullptr);

    Guidance().StartGuidance(6, 1, nullptr);
    ASSERT_TRUE(Guidance().CurrentStep().has_value());
    EXPECT_TRUE(Guidance().bIsInGuidance());
    ASSERT_NE(Guidance().Panel(), nullptr);
    EXPECT_EQ(Guidance().Panel()->GetComponent<engine::Canvas>()->SortingOrder(), 5);
    EXPECT_FALSE(driver->IsActive(Ui("GuidanceUIPanel/HelpTip")));
    EXPECT_FALSE(driver->IsActive(Ui("GuidanceUIPanel/Mask")));

    // Finishing the tip asks for the step after 6/1. As none is found, level 6 counts as complete,
    // is appended to the saved text and the panel goes away.
    Guidance().RotateTipFinished(); // the rotation tip's next step, 6/2, does not exist
    EXPECT_TRUE(log.Contains("m_GuidanceStruct == null"));
    EXPECT_FALSE(Guidance().CurrentStep().has_value());
    EXPECT_EQ(EncryptSet::GetString(GuidanceManager::kPassedLevelKey, ""), "5#7#6");
    driver->Step(1);
    EXPECT_FALSE(driver->IsActive(Ui("GuidanceUIPanel")));

    Guidance().AdjustGuideLevel(6);
    Guidance().StartGuidance(6, 1, nullptr);
    // The query changes state: the first call answers true and ends the current step, so the same
    // call right after it answers false.
    EXPECT_TRUE(Guidance().bAutoRunInGuidance());
    EXPECT_FALSE(Guidance().bAutoRunInGuidance()) << "nothing current any more";
    Guidance().UnlockAll();
    EXPECT_EQ(EncryptSet::GetString(GuidanceManager::kPassedLevelKey, ""), "5#7#6");
}

TEST_F(GuidanceTest, RotationIsAllowedOutsideTheSpecialStepsAndForSixOfThem)
{
    std::string list;
    for (int kind = 1; kind <= 27; ++kind) {
        // Levels 101 to 127 give each kind an entry of its own and stay clear of the completed
        // levels 5 and 7, which would not start.
        list += (list.empty() ? "" : ",") + Step(kind, 100 + kind, 1);
    }
    Guidance().TryPraseGuidanceConfig(R"({"Guiance": [)" + list + "]}");
    EXPECT_TRUE(Guidance().bCanRotation()) << "no step";
    for (int kind = 1; kind <= 27; ++kind) {
        Guidance().StartGuidance(100 + kind, 1, nullptr);
        // Kinds 1 to 7 and 27 lie outside the special range and leave rotation free. Inside it six
        // kinds allow it: 8 forbids, 9 allows, 10 forbids.
        const bool special = kind >= 8 && kind <= 26;
        const bool allowed = kind == 9 || kind == 11 || kind == 12 || kind == 21 || kind == 22 || kind == 23;
        EXPECT_EQ(Guidance().bCanRotation(), !special || allowed) << kind;
        // Kind 12 is the exception: its step is started, yet it does not count as being in
        // guidance.
        EXPECT_EQ(Guidance().bIsInGuidance(), kind != 12) << kind;
    }
}

TEST_F(GuidanceTest, AfterLeavingTheUiRootFindsItsEventSystemAgain)
{
    // Empty text loads the shipped table, which holds the help tip entry needed by the next call.
    Guidance().TryPraseGuidanceConfig("");
    Guidance().ShowItemUseTip(&UIManager::Instance().Root()->GetTransform());
    EXPECT_TRUE(driver->IsActive(Ui("GuidanceUIPanel/HelpTip")));
    EXPECT_FALSE(Guidance().bIsInGuidance()) << "the help tip is no guidance";
    EXPECT_EQ(Text("GuidanceUIPanel/HelpTip/Text"), "Tap a prop to use it.") << "no language text: the plain one";
    Guidance().FinishItemUseTip();
    EXPECT_FALSE(Guidance().CurrentStep().has_value());

    UIManager::Instance().EnableInput(false);
    engine::EventSystem* events = UIManager::Instance().EventSystemRef();
    // The root has to look its event system up again here; without that, neither input switch
    // would have anything to act on.
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->Enabled());
    UIManager::Instance().EnableInput(true);
    EXPECT_TRUE(events->Enabled()) << "input switches after the guidance cleared the reference";
}

TEST_F(GuidanceTest, TheDecorationTipPressesTheButtonThroughItsCopy)
{
    Guidance().TryPraseGuidanceConfig("");
    // The decoration button of the home screen's bars.
    engine::Transform* decorate = MainUI_FixedPage::Instance().ButDecorate();
    ASSERT_NE(decorate, nullptr);
    engine::GameObject& button = decorate->GetGameObject();
    int pressed = 0;
    // Subscribes to the original button, while the tap below lands on its copy. Declared after the
    // counter, the subscription is dropped before the counter it writes to.
    engine::ScopedSubscription press =
        button.GetComponent<engine::Button>()->OnClick().Subscribe([&pressed] { ++pressed; });
    Guidance().ShowDecorateTip(&button.GetTransform());
    driver->Step(1);
    EXPECT_TRUE(driver->IsActive(Ui("GuidanceUIPanel/ImgBg")));
    ASSERT_TRUE(driver->IsActive(Ui("GuidanceUIPanel/DecorateTip/ButDecorate")));
    // One tap has four results: the original's click fires once, the step ends, the panel hides
    // and the saved flag becomes 1.
    ASSERT_TRUE(driver->Tap(Ui("GuidanceUIPanel/DecorateTip/ButDecorate")));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Guidance().CurrentStep().has_value());
    EXPECT_FALSE(driver->IsActive(Ui("GuidanceUIPanel")));
    EXPECT_EQ(EncryptSet::GetInt(MainUIPanel::kDecorateGuidKey, 0), 1);
}

} // namespace

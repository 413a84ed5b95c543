/*
 * Checks the text and the end flag of a countdown against the driver's clock. Each test gives an
 * end time as a timestamp in seconds, steps frames and reads the child named "label time". The
 * first frame is the dividing line: an end given before it is kept and shown on it, while an end
 * given later is shown at once. Fields that choose the label kind or the midnight mode are
 * therefore set before the first step.
 */
#include "foundation/components/CountDown.h"

#include "engine/core/Application.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "services/DateTools.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>

namespace {

using engine::GameObject;

class CountDownTest : public foundation_test::ScreenFixture {
protected:
    // Returns the countdown before any frame has run, which leaves the test free to change its
    // fields first.
    CountDown& Make()
    {
        GameObject* object = engine::Instantiate("UIManager/Common/CountDownItem", &ui.Root()->GetGameObject());
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<CountDown>();
    }

    // Reads the rich-text label only, so the plain-label test keeps its own reference.
    static std::string Text(const CountDown& countDown)
    {
        return countDown.GetGameObject().FindChild("label time")->GetComponent<engine::RichLabel>()->Text();
    }

    static std::int64_t Now() { return DateTools::GetTimestamp_10(); }
};

TEST_F(CountDownTest, ShowsTheTimeLeftInEveryForm)
{
    CountDown& countDown = Make();
    driver.Step();
    // The form changes at 3600 and at 86400 seconds. 90061 is 86400 + 3600 + 60 + 1, shown as
    // "1d1h" with the minute and second dropped.
    const struct {
        std::int64_t left;
        const char* text;
    } cases[] = {
        {-30, "End"},
        {0, "End"},
        {1, "00:01"},
        {599, "09:59"},
        {3599, "59:59"},
        {3600, "01:00:00"},
        {36000, "10:00:00"},
        {86399, "23:59:59"},
        {86400, "1d0h"},
        {90061, "1d1h"},
        {2 * 86400 + 5 * 3600, "2d5h"},
    };
    for (const auto& c : cases) {
        // No frame passes inside the loop, so the time left is exactly the case's value. The ended
        // cases come first, so the later ones also show that a new end clears isEnd.
        countDown.UpdateSecond(Now() + c.left);
        EXPECT_EQ(Text(countDown), c.text) << c.left;
        EXPECT_EQ(countDown.isEnd, std::string(c.text) == "End") << c.left;
    }
}

TEST_F(CountDownTest, AnEndGivenBeforeTheFirstFrameShowsOnIt)
{
    CountDown& countDown = Make();
    countDown.UpdateSecond(Now() + 90061);
    EXPECT_EQ(Text(countDown), "");
    driver.Step();
    EXPECT_EQ(Text(countDown), "1d1h");
}

TEST_F(CountDownTest, RefreshesOnceASecondAndKeepsShowingTheEnd)
{
    CountDown& countDown = Make();
    countDown.UpdateSecond(Now() + 2);
    driver.Step();
    EXPECT_EQ(Text(countDown), "00:02");
    driver.StepSeconds(1.1f);
    EXPECT_EQ(Text(countDown), "00:01");
    // 4.1 s have now passed against an end 2 s away, so the text must stay at "End" through
    // further refreshes.
    driver.StepSeconds(3.0f);
    EXPECT_EQ(Text(countDown), "End");
    EXPECT_TRUE(countDown.isEnd);
    EXPECT_TRUE(countDown.GetGameObject().ActiveSelf());
}

TEST_F(CountDownTest, TodaysRestCountsToTheNextLocalMidnight)
{
    // The driver's clock starts at 22:13:20 UTC in the UTC zone, 1 h 46 min 40 s before midnight; on the
    // first frame it is a frame later, and the whole seconds to midnight are one fewer.
    CountDown& countDown = Make();
    countDown.showTodayResidueTime = true;
    countDown.UpdateSecond(Now() + 5); // replaced on the first frame
    driver.Step();
    EXPECT_EQ(Text(countDown), "01:46:39");
    countDown.UpdateSecond(Now() + 599); // after the first frame it replaces the midnight end
    EXPECT_EQ(Text(countDown), "09:59");
}

TEST_F(CountDownTest, AMissingLabelOfTheChosenKindLeavesEverythingAlone)
{
    CountDown& countDown = Make();
    countDown.Is_RichText = false; // the template's "label time" carries a rich-text label only
    driver.Step();
    countDown.UpdateSecond(Now() - 10);
    EXPECT_EQ(Text(countDown), "");
    // The end is 10 s past, yet without a label of the chosen kind the flag is not set either.
    EXPECT_FALSE(countDown.isEnd);

    GameObject& bare = GameObject::Create("Bare", &ui.Root()->GetGameObject());
    CountDown& withoutLabel = bare.AddComponent<CountDown>();
    driver.Step();
    withoutLabel.UpdateSecond(Now() - 10);
    EXPECT_FALSE(withoutLabel.isEnd);
}

TEST_F(CountDownTest, APlainLabelWorksWhenChosen)
{
    GameObject& object = GameObject::Create("Plain", &ui.Root()->GetGameObject());
    // Kept inactive until the label, its kind and the end are in place, so the countdown starts up
    // with all of them set.
    object.SetActive(false);
    GameObject& label = GameObject::Create("label time", &object);
    engine::Label& text = label.AddComponent<engine::Label>();
    CountDown& countDown = object.AddComponent<CountDown>();
    countDown.Is_RichText = false;
    countDown.UpdateSecond(Now() + 3600);
    object.SetActive(true);
    driver.Step();
    EXPECT_EQ(text.Text(), "01:00:00");
}

} // namespace

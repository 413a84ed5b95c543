// The six systems: the audio switches and their saved form, the timed props, the offer work-flows,
// the guides with the decoration overlay, and the level reports' cost summary.
#include "tests/shell/support/ShellFixture.h"

#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioKit.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/ModelManager.h"
#include "shell/AppEvents.h"
#include "shell/AudioEvents.h"
#include "shell/AudioUtil.h"
#include "shell/systems/AudioSystem.h"
#include "shell/systems/DataReportSystem.h"
#include "shell/systems/GuideSystem.h"
#include "shell/systems/InfinitePropSystem.h"
#include "shell/systems/WorkflowSystem.h"
#include "shell/ui/Guide_Decoration.h"

namespace {

using engine::AudioRequestKind;
using shell_test::ShellTest;

// The accessors below fetch the systems anew on each call, and they work once NewProcess has built
// the architecture. Don't keep a returned reference across a NewProcess call, since that builds
// the systems again.
class SystemsTest : public ShellTest {
protected:
    // The base constructor starts without the kept folder. Starting again on it here lets a test
    // save values before its first NewProcess and have them found afterwards.
    SystemsTest() { Restart(true); }
    /// A new process on the same data folder with the systems built.
    void NewProcess(std::int64_t unixMilliseconds = 1'700'000'000'000)
    {
        Restart(true);
        // Set before the systems are built, because they compare saved dates and expiries with the
        // clock while loading.
        engine::Clock::SetUnixMilliseconds(unixMilliseconds);
        StartRunServices();
    }
    static AppArchitecture& A() { return AppArchitecture::Interface(); }
    static AudioSystem& Audio() { return *static_cast<AudioSystem*>(A().GetSystem<IAudioSystem>()); }
    static IInfinitePropSystem& Props() { return *A().GetSystem<IInfinitePropSystem>(); }
    static WorkflowSystem& Workflow() { return *static_cast<WorkflowSystem*>(A().GetSystem<IWorkflowSystem>()); }
    static GuideSystem& Guides() { return *static_cast<GuideSystem*>(A().GetSystem<IGuideSystem>()); }
    static engine::RecordingAudioKit& Kit() { return *engine::Audio::Recording(); }
    /// Offers are asked in place of the home screen: each asked type is noted, due ones show.
    static void OffersDue(std::vector<WorkType>& asked, std::function<bool(WorkType)> due)
    {
        // asked is captured by reference, so the vector must live as long as the override can be
        // called; due is copied. A type is noted even when due refuses it, so the list holds what
        // was asked and not just what was shown.
        WorkflowHelper::s_RunOverride = [&asked, due](const WorkInfo& info) {
            asked.push_back(info.Type);
            return due(info.Type);
        };
    }
    static bool Every(WorkType) { return true; }
};

// ----- audio -----

struct SettingsRow {
    // The saved form is music|sound|vibrate, with 0 for off and 1 for on.
    std::string saved;
    bool music, sound, vibrate;
};

TEST_F(SystemsTest, TheSavedAudioSettingsAreReadOnlyWithExactlyThreeParts)
{
    // The number of parts is decisive: two, four or an empty text leave all three switches on.
    // With three parts each is read by itself, so the x counts as on while the 0 beside it still
    // turns sound off.
    const std::vector<SettingsRow> rows = {
        {"0|1|1", false, true, true},  {"1|1|0", true, true, false}, {"1|1", true, true, true},
        {"0|0|0|0", true, true, true}, {"x|0|1", true, false, true}, {"", true, true, true},
    };
    for (const SettingsRow& row : rows) {
        SCOPED_TRACE("\"" + row.saved + "\"");
        // Written before NewProcess, since the audio system reads its settings when it is built.
        engine::PlayerPrefs::SetString(AudioSystem::kSaveKey, row.saved);
        NewProcess();
        EXPECT_EQ(Audio().IsMusicOn(), row.music);
        EXPECT_EQ(Audio().IsSoundOn(), row.sound);
        EXPECT_EQ(Audio().IsVibrateOn(), row.vibrate);
    }
}

TEST_F(SystemsTest, TheSwitchesSaveAtOnceAndPauseResumeOrStopWhatPlays)
{
    NewProcess();
    A().SendEvent(EvtAudioMusicSwitch{true}); // the current value: nothing
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AudioSystem::kSaveKey));
    A().SendEvent(EvtAudioVibrateSwitch{false});
    // Saved within the event itself; no frame is stepped in between.
    EXPECT_EQ(engine::PlayerPrefs::GetString(AudioSystem::kSaveKey, ""), "1|1|0");

    A().SendEvent(EvtAudioMusicSwitch{false});
    A().SendEvent(EvtAudioMusicSwitch{true});
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::PlayMusic), 0) << "music never started is not started by a switch";
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::PauseMusic), 0);

    AudioUtil::PlayBGMHome();
    EXPECT_TRUE(Audio().IsMusicPlaying());
    EXPECT_EQ(Kit().MusicClip(), "Audio/BGMHome");
    A().SendEvent(EvtAudioMusicSwitch{false});
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::PauseMusic), 1);
    // The refused clip does not replace the paused one, so switching music back on resumes the
    // home track.
    AudioUtil::PlayBGMGame();
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::PlayMusic, "Audio/BGMGame"), 0) << "ignored while music is off";
    A().SendEvent(EvtAudioMusicSwitch{true});
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::ResumeMusic), 1);

    // The second argument asks for a single running instance of the clip. Counts in the recording
    // kit add up over the test, so the later check of 2 means that no further play was requested.
    AudioUtil::PlaySound("Boom", true);
    AudioUtil::PlaySound("Boom", true);
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::PlaySound, "Audio/Boom"), 2);
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::StopSound), 1) << "the second unique request stops the first";
    A().SendEvent(EvtAudioSoundSwitch{false});
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::StopAllSounds), 1);
    AudioUtil::PlaySound("Boom", false);
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::PlaySound, "Audio/Boom"), 2) << "ignored while sound is off";
    AudioUtil::Vibrate(engine::HapticImpact::Heavy);
    EXPECT_EQ(Kit().CountOf(AudioRequestKind::Haptic), 0) << "vibration is off";
    // Music was switched back on, while sound and vibration stay off.
    EXPECT_EQ(engine::PlayerPrefs::GetString(AudioSystem::kSaveKey, ""), "1|0|0");

    bool answered = false;
    // The handler writes to a local variable, so the subscription is declared after it and ends
    // first. The query is answered inside SendEvent, which is why the flag can be checked right
    // away.
    engine::ScopedSubscription settings = A().RegisterEvent<EvtAudioSettings>([&](const EvtAudioSettings& e) {
        answered = e.IsMusicOn && !e.IsSoundOn && !e.IsVibrateOn && e.IsMusicPlaying;
    });
    A().SendEvent(EvtAudioSettingQuery{});
    EXPECT_TRUE(answered);
}

// ----- timed props -----

TEST_F(SystemsTest, TimedPropsCountDownAcrossAClosedAppAndAGrantIsSavedAtOnce)
{
    NewProcess();
    A().SendEvent(EvtInfinitePropGet{22222, 600});
    // The form is id#seconds left#expiry in Unix seconds: 1700000000 + 600 = 1700000600.
    EXPECT_EQ(EncryptSet::GetString(InfinitePropSystem::kSaveKey, ""), "22222#600#1700000600")
        << "saved with the grant, not a second later";
    EXPECT_EQ(Props().QueryProp(22222), 600);

    // Killed at once; started again 100 s later.
    NewProcess(1'700'000'100'000);
    // The time left follows from the expiry and not from the saved 600: 1700000600 - 1700000100 =
    // 500. The tolerance allows for a second passing in between.
    EXPECT_NEAR(Props().QueryProp(22222), 500, 1);
    // A second grant extends the running entry, 500 + 300 = 800, and does not add another one, as
    // the size check below shows.
    A().SendEvent(EvtInfinitePropGet{22222, 300});
    EXPECT_NEAR(Props().QueryProp(22222), 800, 1);
    ASSERT_EQ(static_cast<InfinitePropSystem&>(Props()).Props().size(), 1u);

    // An expiry already past is dropped at load.
    EncryptSet::SetString(InfinitePropSystem::kSaveKey, "20111#50#1699999000|bad|20112#9#x");
    NewProcess(1'700'000'100'000);
    EXPECT_EQ(Props().QueryProp(20111), 0);
    EXPECT_TRUE(static_cast<InfinitePropSystem&>(Props()).Props().empty());
}

TEST_F(SystemsTest, TheCountdownTakesWholeSecondsAndEndsAnEntryWhenTheClockPassesItsExpiry)
{
    NewProcess();
    int refreshes = 0;
    engine::ScopedSubscription refresh =
        A().RegisterEvent<EvtInfinitePropRefresh>([&](const EvtInfinitePropRefresh&) { ++refreshes; });
    // If these 5 seconds were gathered while nothing is held, the first 0.6 after the grant would
    // already cause a refresh.
    A().SendEvent(EvtGlobalRealtimeUpdate{5.0f});
    EXPECT_EQ(refreshes, 0) << "nothing held: no time gathered";
    A().SendEvent(EvtInfinitePropGet{22222, 600});
    A().SendEvent(EvtGlobalRealtimeUpdate{0.6f});
    EXPECT_EQ(refreshes, 0);
    // 0.6 + 0.6 = 1.2 passes one whole second, so there is one refresh and the entry goes from 600
    // to 599.
    A().SendEvent(EvtGlobalRealtimeUpdate{0.6f});
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(static_cast<InfinitePropSystem&>(Props()).Props()[0].Second, 599);
    // The clock jumps past the expiry while the counter still stands near 599. The next whole
    // second removes the entry by its expiry, not by counting down.
    engine::Clock::AdvanceSeconds(1000);
    A().SendEvent(EvtGlobalRealtimeUpdate{1.0f});
    EXPECT_TRUE(static_cast<InfinitePropSystem&>(Props()).Props().empty());
    // The default "?" tells a saved empty text from a key that is absent.
    EXPECT_EQ(EncryptSet::GetString(InfinitePropSystem::kSaveKey, "?"), "");
}

// ----- offer work-flows -----

TEST_F(SystemsTest, AHomeRunShowsAtMostThreeOffersOneAfterTheOtherThenFinishes)
{
    const std::int64_t march5 = 1'804'248'000'000; // 2027-03-05 12:00 UTC
    NewProcess(march5);
    std::vector<WorkType> shown;
    OffersDue(shown, Every);
    int finished = 0;
    engine::ScopedSubscription finish =
        A().RegisterEvent<EvtWorkflowHomeSeqFinish>([&](const EvtWorkflowHomeSeqFinish&) { ++finished; });
    // Begin shows the first offer and the next two calls one each. The third call finds the limit
    // of three reached and finishes the run, although more offers are due.
    WorkflowHelper::HomeSeqBegin();
    WorkflowHelper::HomeSeqNext();
    WorkflowHelper::HomeSeqNext();
    EXPECT_EQ(finished, 0);
    WorkflowHelper::HomeSeqNext();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(shown,
              (std::vector<WorkType>{WorkType::RemoveAdGift, WorkType::BeginnerGift, WorkType::ContinuousGiftNew}));
    // The date has no leading zeros. The entries stand in sequence order, and offers not reached
    // are saved with 0.
    EXPECT_EQ(EncryptSet::GetString(WorkflowSystem::SaveKeyHome, ""),
              "2027-3-5;RemoveAdGift#1|BeginnerGift#1|ContinuousGiftNew#1|ContinuousGift#0|LimitedTimePack#0|"
              "PickOne#0|GoldReserveFull#0|FreeCoin#0|GiftPack#0");

    // Restarts on the same day with only the remove-ads offer due: its cap of 3 holds.
    for (int run = 2; run <= 4; ++run) {
        NewProcess(march5 + run * 60'000);
        shown.clear();
        OffersDue(shown, [](WorkType type) { return type == WorkType::RemoveAdGift; });
        WorkflowHelper::HomeSeqBegin();
        // The vector records what was asked, so in run 4 it may hold other types; the test is
        // whether the remove-ads offer comes first.
        EXPECT_EQ(!shown.empty() && shown[0] == WorkType::RemoveAdGift, run <= 3) << "run " << run;
    }
    // The next day starts at zero.
    NewProcess(march5 + 86'400'000);
    EXPECT_EQ(Workflow().HomeSeq()[0].Counter, 0);
}

TEST_F(SystemsTest, AFailRunShowsTheLimitedPackThenSkipsPickOne)
{
    NewProcess();
    std::vector<WorkType> shown;
    OffersDue(shown, Every);
    int finished = 0;
    engine::ScopedSubscription finish =
        A().RegisterEvent<EvtWorkflowFailSeqFinish>([&](const EvtWorkflowFailSeqFinish&) { ++finished; });
    A().SendEvent(EvtWorkflowFailSeqBegin{});
    WorkflowHelper::FailSeqNext();
    // Every type is due here and each one asked is recorded, so a single entry shows that the
    // pick-one offer was passed over without being asked.
    EXPECT_EQ(shown, std::vector<WorkType>{WorkType::LimitedTimePack});
    EXPECT_EQ(finished, 1);
}

TEST_F(SystemsTest, SavedCountersOfAnotherDayOrMalformedAreIgnored)
{
    // NewProcess starts on 2023-11-14 UTC by default, so this date is the day before and its count
    // of 3 is dropped.
    EncryptSet::SetString(WorkflowSystem::SaveKeyHome, "2023-11-13;RemoveAdGift#3");
    NewProcess();
    EXPECT_EQ(Workflow().HomeSeq()[0].Counter, 0);
    // Today's date, so the readable entries count. The unknown name and the entry without a count
    // are skipped without spoiling the others.
    EncryptSet::SetString(WorkflowSystem::SaveKeyHome, "2023-11-14;RemoveAdGift#2|Nonsense#1|5#1|GiftPack");
    NewProcess();
    EXPECT_EQ(Workflow().HomeSeq()[0].Counter, 2);
    // The 5 in the text is the number of the type, not a position; in the home sequence that offer
    // sits at index 4.
    EXPECT_EQ(Workflow().HomeSeq()[4].Counter, 1) << "LimitedTimePack by its number";
}

// ----- guides -----

TEST_F(SystemsTest, GuidesFinishOnceAndUnsupportedKindsAreRecordedAsFinished)
{
    // The text x, the 0 and the repeated 1003 are all dropped at load, which leaves one finished
    // guide.
    EncryptSet::SetString(GuideSystem::kSaveKey, "1003|x|0|1003");
    NewProcess();
    EXPECT_EQ(Guides().FinishedGuides(), std::vector<GuideType>{GuideType::PropMagnet});
    // An unsupported kind is recorded as finished straight away, whereas the broom guide started
    // next is a known kind without a view and is not recorded. The saved list therefore gains just
    // 999.
    A().SendEvent(EvtGuideStart{static_cast<GuideType>(999), {}});
    A().SendEvent(EvtGuideStart{GuideType::PropBroom, {}});
    EXPECT_EQ(EncryptSet::GetString(GuideSystem::kSaveKey, ""), "1003|999");
    EXPECT_FALSE(Guides().IsFinished(GuideType::PropBroom)) << "no view: it stays unfinished";

    // Starts as a value that neither check below should answer with, so None proves that a reply
    // came.
    GuideType answer = GuideType::LevelComboTip;
    engine::ScopedSubscription check =
        A().RegisterEvent<EvtGuideCheckResult>([&](const EvtGuideCheckResult& e) { answer = e.Guide; });
    // A finished guide is answered with None and an unfinished one with its own type.
    A().SendEvent(EvtGuideCheck{GuideType::PropMagnet});
    EXPECT_EQ(answer, GuideType::None);
    A().SendEvent(EvtGuideCheck{GuideType::PropFan});
    EXPECT_EQ(answer, GuideType::PropFan);
}

TEST_F(SystemsTest, TheDecorationGuidePointsAtACopyOfTheButtonAndEndsWithItsTap)
{
    NewProcess();
    engine::GameObject& canvasRoot = UIManager::Instance().Root()->GetGameObject();
    engine::GameObject& target = engine::GameObject::Create("BtnDecorate", &canvasRoot);
    auto& rect = target.UseTransform<engine::RectTransform>();
    rect.SetSizeDelta(engine::Vector2(120, 120));
    target.AddComponent<engine::Image>();
    engine::Button& button = target.AddComponent<engine::Button>();
    int clicks = 0;
    // Subscribed on the original button, while the tap below goes to the copy inside the overlay;
    // a count of 1 shows that the copy passes the tap on.
    engine::ScopedSubscription click = button.OnClick().Subscribe([&clicks] { ++clicks; });
    int finishes = 0;
    engine::ScopedSubscription finished = A().RegisterEvent<EvtGuideFinish>([&](const EvtGuideFinish&) { ++finishes; });

    // The event carries a pointer to the button's transform, so the button has to stay alive while
    // the guide is open.
    A().SendEvent(EvtGuideStart{GuideType::Decoration, &target.GetTransform()});
    EXPECT_EQ(driver->Find(UnderRoot("Guide_Decoration")), nullptr) << "the overlay loads on a later frame";
    driver->Step(2);
    ASSERT_NE(driver->Find(UnderRoot("Guide_Decoration/ButtonRoot/BtnDecorate")), nullptr);
    EXPECT_TRUE(driver->Tap(UnderRoot("Guide_Decoration/ButtonRoot/BtnDecorate"))) << "also while the mask fades in";
    EXPECT_EQ(clicks, 1) << "the real button's action ran";
    // Gives the overlay time to close; the finish event and the removal of the overlay are checked
    // after it.
    driver->StepSeconds(0.5f);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(Guides().IsFinished(GuideType::Decoration));
    EXPECT_EQ(driver->Find(UnderRoot("Guide_Decoration")), nullptr);

    A().SendEvent(EvtGuideStart{GuideType::Decoration, &target.GetTransform()});
    // Three frames are more than the two in which the first overlay had appeared, so its absence
    // is not just a late load.
    driver->Step(3);
    EXPECT_EQ(driver->Find(UnderRoot("Guide_Decoration")), nullptr) << "a second start only finishes again";
    // Finishing twice leaves the id in the saved list once.
    EXPECT_EQ(EncryptSet::GetString(GuideSystem::kSaveKey, ""), "1010");
}

TEST_F(SystemsTest, ADecorationGuideWithoutAButtonEndsAtOnceAsFinished)
{
    NewProcess();
    // There is no transform to copy, so the guide has nothing to show. It is recorded as finished
    // all the same, and would not be shown on a later start.
    A().SendEvent(EvtGuideStart{GuideType::Decoration, {}});
    driver->Step(4);
    EXPECT_TRUE(Guides().IsFinished(GuideType::Decoration));
    EXPECT_EQ(driver->Find(UnderRoot("Guide_Decoration")), nullptr);
}

// ----- level reports -----

struct CostRow {
    std::string name;
    // Each prop is an id, a value and a flag that marks it as free.
    std::vector<LevelPropInfo> props;
    std::int32_t num, value;
    std::string data;
};

TEST_F(SystemsTest, TheCostSummaryCountsPaidPropsByIdInOrderOfFirstUse)
{
    NewProcess();
    // Taken from the same source as the summary, so the expected value follows the price table and
    // is not fixed here.
    const std::int32_t price = ModelManager::GetPropPrice(10012);
    // num counts paid uses, value adds up their values and data lists id:count. In "two groups",
    // prop 7 is used with values 2 and 1 and prop 3 with 1: three uses, 2 + 1 + 1 = 4, and 7 comes
    // first because it was used first. Free props are left out of all three, and a value of 0 is
    // replaced by the prop's price.
    const std::vector<CostRow> rows = {
        {"none", {}, 0, 0, ""},
        {"the example", {{3, 1, false}, {5, 1, true}, {3, 1, false}}, 2, 2, "3:2"},
        {"free only", {{5, 1, true}}, 0, 0, ""},
        {"value 0 at its price", {{10012, 0, false}}, 1, price, "10012:1"},
        {"two groups", {{7, 2, false}, {3, 1, false}, {7, 1, false}}, 3, 4, "7:2;3:1"},
    };
    for (const CostRow& row : rows) {
        SCOPED_TRACE(row.name);
        PlayLevelData data;
        data.UsedProps = row.props;
        const LevelCostSummary summary = SummariseCosts(data);
        EXPECT_EQ(summary.cost_num, row.num);
        EXPECT_EQ(summary.cost_value, row.value);
        EXPECT_EQ(summary.cost_data, row.data);
    }
}

TEST_F(SystemsTest, LevelReportsAreSilentWhileReportingIsOff)
{
    NewProcess();
    GameConfig::IsReport = false;
    // Starting the services may already have queued reports, so the checks compare with this size
    // and not with zero.
    const std::size_t queued = BussinessEventTrack::Instance().waitReportListJson().size();
    A().SendEvent(EvtReportLevelStart{});
    A().SendEvent(EvtReportLevelFail{""});
    A().SendEvent(EvtReportUIEvent{"shop_ad"});
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson().size(), queued);
    GameConfig::IsReport = true;
    A().SendEvent(EvtReportUIEvent{"shop_ad"});
    // An assertion and not an expectation, because back() below needs a queue that is not empty.
    ASSERT_EQ(BussinessEventTrack::Instance().waitReportListJson().size(), queued + 1);
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson().back()["action"], "shop_ad");
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson().back()["level"], 1);
}

} // namespace

/*
 * Runs the settings dialog and the player profile panel on a stepped engine, with the service
 * clients connected to a loopback game server. A test stores its values first, opens a view, taps
 * objects by their path and then reads UserData, the events sent, the requests the server received
 * or the view's own members. Opening and closing need stepped time, so each open helper steps half
 * a second before it looks for the view. The medal panel that a locked badge opens is covered here
 * too.
 */
#include "home/NewSettingDialog.h"
#include "home/SettingPlayerUIPanel.h"
#include "tests/services/support/GameServerFixture.h"
#include "tests/services/support/LoopbackGameServer.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "engine/arch/Event.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/ToggleButton.h"
#include "foundation/ui_root/UIManager.h"
#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "services/AppInfo.h"
#include "services/CommonDataManager.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"
#include "shell/GameState.h"
#include "tests/progression_events/support/HonorPassSeason.h"

#include <gtest/gtest.h>

namespace {

using services_test::LoopbackGameServer;

// Both views hang under this root; Settings() and Profile() add the view's name and its Frame.
const std::string kRoot = "UIManager/UIRootCanvas/Root/";

class SettingsDialogTest : public services_test::GameServerTest {
protected:
    // The server is a member and so is constructed before this body runs, which lets StartClients
    // take its Config. ClearRequests comes last, so that requests made while starting do not enter
    // the counts of a test.
    SettingsDialogTest()
    {
        engine::Templates::ClearCache();
        RegisterGameComponents();
        BootProfile();
        AppArchitecture::Build();
        StartClients(server.Config());
        UIManager::Instance();
        driver->Step(1);
        server.ClearRequests();
    }

    // A failed assertion in here leaves only this helper, not the test that called it. The test
    // would then go on with a null Instance(), so the first failure reported is the one to read.
    void OpenSettings()
    {
        NewSettingDialog::ShowView();
        driver->StepSeconds(0.5f);
        ASSERT_NE(NewSettingDialog::Instance(), nullptr);
    }
    void OpenProfile()
    {
        SettingPlayerUIPanel::ShowView();
        driver->StepSeconds(0.5f);
        ASSERT_NE(SettingPlayerUIPanel::Instance(), nullptr);
    }
    std::string Settings(const std::string& path) const { return kRoot + "NewSettingDialog/Frame/" + path; }
    std::string Profile(const std::string& path) const { return kRoot + "SettingPlayerUIPanel/Frame/" + path; }
    /// The head cell of id in the profile's grid.
    PlayerImgItem* HeadCell(int id)
    {
        engine::LoopListView* list = SettingPlayerUIPanel::Instance()->m_LoopListView2.Get();
        // The grid puts four heads in a row: id 14 is row 14 / 4 = 3, cell 14 % 4 = 2. A row that
        // is not shown at present gives null, which callers have to check.
        engine::LoopListViewItem* row = list != nullptr ? list->GetShownItemByItemIndex(id / 4) : nullptr;
        return row != nullptr
                   ? row->GetGameObject().Children()[static_cast<std::size_t>(id % 4)]->GetComponent<PlayerImgItem>()
                   : nullptr;
    }
    // Looks in the first row only, so i is the cell's place in that row. The profile must be open,
    // since Instance() is used without a check.
    BadgeImgItem* BadgeCell(int i)
    {
        engine::LoopListViewItem* row = SettingPlayerUIPanel::Instance()->m_BadgeListView2->GetShownItemByItemIndex(0);
        return row != nullptr
                   ? row->GetGameObject().Children()[static_cast<std::size_t>(i)]->GetComponent<BadgeImgItem>()
                   : nullptr;
    }

    LoopbackGameServer server;
};

TEST_F(SettingsDialogTest, OpeningSendsNoAudioEventAndShowsVersionAndId)
{
    int audioEvents = 0;
    engine::ScopedSubscription sound = AppArchitecture::Interface().RegisterEvent<EvtAudioSoundSwitch>(
        [&audioEvents](const EvtAudioSoundSwitch&) { ++audioEvents; });
    engine::ScopedSubscription music = AppArchitecture::Interface().RegisterEvent<EvtAudioMusicSwitch>(
        [&audioEvents](const EvtAudioMusicSwitch&) { ++audioEvents; });
    engine::ScopedSubscription vibrate = AppArchitecture::Interface().RegisterEvent<EvtAudioVibrateSwitch>(
        [&audioEvents](const EvtAudioVibrateSwitch&) { ++audioEvents; });
    // Sound is switched off before the dialog opens, so that its toggle has to differ from the
    // music toggle. This event is counted as well, hence the reset on the next line.
    AppArchitecture::Interface().SendEvent(EvtAudioSoundSwitch{false});
    audioEvents = 0;
    CommonDataManager::Instance().SetUserID("u-42");
    OpenSettings();
    EXPECT_EQ(audioEvents, 0);
    EXPECT_FALSE(NewSettingDialog::Instance()->ToggleSound->IsOn()) << "set from the audio system";
    EXPECT_TRUE(NewSettingDialog::Instance()->ToggleMusic->IsOn());
    EXPECT_EQ(driver->ReadLabel(Settings("Bottom/TxtVersion")).value_or(""), "Ver  1.0.0");
    EXPECT_EQ(driver->ReadLabel(Settings("Bottom/TxtID")).value_or(""), "ID:u-42");
    // A tap is a real change of the setting and must send one event, where filling in the toggles
    // on opening sent none.
    ASSERT_TRUE(driver->Tap(Settings("ImgMid/BtnSound")));
    EXPECT_EQ(audioEvents, 1);
}

TEST_F(SettingsDialogTest, MusicTurnedOnWhileNoneIsPlayingStartsTheHomeMusic)
{
    // Music has to be off before the dialog opens, so that the tap below turns it on instead of
    // off.
    AppArchitecture::Interface().SendEvent(EvtAudioMusicSwitch{false});
    std::vector<std::string> played;
    engine::ScopedSubscription music = AppArchitecture::Interface().RegisterEvent<EvtAudioPlayMusic>(
        [&played](const EvtAudioPlayMusic& e) { played.push_back(e.ClipName); });
    OpenSettings();
    ASSERT_TRUE(driver->Tap(Settings("ImgMid/BtnMusic")));
    EXPECT_EQ(played, (std::vector<std::string>{"BGMHome"}));
}

TEST_F(SettingsDialogTest, TwoTapsOnTheVersionWithinHalfASecondSendOneRecoveryRequest)
{
    OpenSettings();
    // No time is stepped between these taps. Taps 1 and 2 form a pair and send the request; tap 3
    // begins a new count.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver->Tap(Settings("Bottom/TxtVersion")));
    }
    ASSERT_TRUE(PumpUntil([&] { return server.CountTo(LoopbackGameServer::kRecoveryPath) >= 1; }));
    // Lets the count begun by the third tap run out. Without this step the next single tap would
    // pair with it and send a second request.
    driver->StepSeconds(0.6f);
    // The exact count is read only after the traffic has settled, so that a second request still
    // on its way would be seen.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kRecoveryPath), 1u) << "the third tap starts a new count that expires";
    ASSERT_TRUE(driver->Tap(Settings("Bottom/TxtVersion")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Settings("Bottom/TxtVersion")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kRecoveryPath), 1u) << "taps 0.6 s apart are two lone taps";
}

TEST_F(SettingsDialogTest, TheSupportMailCarriesVersionDeviceAndUser)
{
    CommonDataManager::Instance().SetUserID("u-7");
    OpenSettings();
    ASSERT_TRUE(driver->Tap(Settings("Bottom/ButContact")));
    const std::string body =
        "My Version is 1.0.0\n\rEquipmentId:" + DeviceFunction::DeviceId() + "\n\rUserId:u-7\n\r \u3000\n\r  ";
    EXPECT_EQ(NewSettingDialog::EmailBody(), body);
    const std::string& link = DeviceFunction::LastOpenedLink();
    // rfind with position 0 can match only at the start, so this is a prefix test; the body inside
    // the link is not compared.
    EXPECT_EQ(link.rfind("mailto:support@example.com?subject=AntSortPuzzle&body=", 0), 0u) << link;
}

TEST_F(SettingsDialogTest, NamesShowAsTypedAndThePremiumTrackStylesHeadAndName)
{
    // The name looks like a rich text tag. With rich text on, the tag would be taken as markup and
    // only "x" would stay visible.
    UserData::SetUserName("<color=red>x");
    // The season is stored before the dialog opens, since the premium styles are expected as soon
    // as it shows.
    honour_pass_test::Store(honour_pass_test::Season(true, true));
    OpenSettings();
    engine::TextGraphic* name = NewSettingDialog::Instance()->m_TxtName.Get();
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->RichText());
    EXPECT_EQ(name->VisibleText(), "<color=red>x");
    engine::GameObject* styled = name->GetGameObject().FindChild("HonorPassVipName");
    ASSERT_NE(styled, nullptr) << "the premium name style";
    EXPECT_FALSE(styled->GetComponent<engine::TextGraphic>()->RichText()) << "the styled copy shows it as typed too";
    EXPECT_NE(NewSettingDialog::Instance()->m_ImgHeadPic->GetGameObject().FindChild("HonorPassVip"), nullptr)
        << "the premium frame";
}

TEST_F(SettingsDialogTest, TheProfileSelectsTheSavedHeadAndSavesChoicesAtOnce)
{
    UserData::SetHeadID(6);
    OpenProfile();
    PlayerImgItem* six = HeadCell(6);
    ASSERT_NE(six, nullptr);
    // There is one selection mark, which is moved to become a child of the chosen cell; comparing
    // its parent therefore tells which head is selected.
    engine::GameObject* mark = SettingPlayerUIPanel::Instance()->m_Selected.Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Parent(), &six->GetGameObject());
    EXPECT_TRUE(mark->ActiveSelf());
    // These ids lie in the first row (0 / 4 = 0) and the fourth (14 / 4 and 15 / 4 are both 3), so
    // the grid has to fill that far.
    for (int id : {0, 14, 15}) {
        ASSERT_NE(HeadCell(id), nullptr) << id;
        EXPECT_TRUE(HeadCell(id)->GetGameObject().ActiveSelf()) << id;
    }
    ASSERT_TRUE(driver->Tap(HeadCell(3)->GetGameObject()));
    // The choice is stored by the tap itself; no continue button is pressed before this check.
    EXPECT_EQ(UserData::HeadID(), 3);
    EXPECT_EQ(mark->Parent(), &HeadCell(3)->GetGameObject());
    EXPECT_EQ(SettingPlayerUIPanel::Instance()->m_ImgHeadPic->GetSprite(), UserData::GetPlayerHeadSprite(3));
}

TEST_F(SettingsDialogTest, AnUnownedBadgeOpensTheBadgePanelAndAnOwnedOneIsSelected)
{
    // Item 501000 is owned and becomes the second cell; 500000 in the first cell stays locked.
    UserData::bAddItem(501000, 1, false);
    OpenProfile();
    BadgeImgItem* locked = BadgeCell(0);
    BadgeImgItem* owned = BadgeCell(1);
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(locked->m_nIndex, 500000);
    EXPECT_TRUE(locked->m_ImgLock->ActiveSelf());
    EXPECT_FALSE(owned->m_ImgLock->ActiveSelf());
    // Kept to show that tapping the locked badge leaves the selected one as it was.
    const std::int32_t badge = UserData::BadgeID();
    ASSERT_TRUE(driver->Tap(locked->GetGameObject()));
    const std::string medal = "UIManager/UIRootCanvas/Root/CardCollectMedalPanel";
    ASSERT_NE(driver->Find(medal), nullptr);
    driver->StepSeconds(0.4f);
    EXPECT_EQ(driver->ReadLabel(medal + "/Frame/text_title"), "Winter Badge!");
    EXPECT_EQ(driver->ReadLabel(medal + "/Frame/text_tips"), "You need to claim Winter Badge from Winter Collection!");
    EXPECT_EQ(UserData::BadgeID(), badge) << "not selectable";
    // Showing the panel while it is open must end with the same component on the same object, not
    // with a second panel on top.
    CardCollectMedalPanel::ShowView(nullptr, 500000);
    EXPECT_EQ(CardCollectMedalPanel::Current(), driver->Find(medal)->GetComponent<CardCollectMedalPanel>())
        << "one live dialog";
    driver->StepSeconds(0.4f); // shown again
    ASSERT_TRUE(driver->Tap(medal + "/Frame/btn_equip"));
    driver->StepSeconds(0.5f);
    EXPECT_NEAR(driver->Find(medal + "/Frame/text_tips")->GetTransform().LocalPosition().y, -300.0f, 30.0f)
        << "an unowned badge plays the tip, which rises";
    ASSERT_TRUE(driver->Tap(medal + "/Frame/Close"));
    driver->StepSeconds(0.4f);
    // Closing must both remove the object and clear Current(); a Current() left behind would point
    // at a panel that is gone.
    EXPECT_EQ(driver->Find(medal), nullptr);
    EXPECT_EQ(CardCollectMedalPanel::Current(), nullptr);
    ASSERT_TRUE(driver->Tap(owned->GetGameObject()));
    EXPECT_EQ(UserData::BadgeID(), 501000);
}

TEST_F(SettingsDialogTest, TheNameIsSavedOnContinueAndAnEmptyOneReadsPlayer)
{
    UserData::SetUserName("Ann <b>");
    OpenProfile();
    engine::InputField* input = SettingPlayerUIPanel::Instance()->m_InputField.Get();
    ASSERT_NE(input, nullptr);
    // The name is shown by m_InputText at first, while the input field itself stays empty until it
    // is tapped.
    EXPECT_EQ(SettingPlayerUIPanel::Instance()->m_InputText->Text(), "Ann <b>");
    EXPECT_FALSE(SettingPlayerUIPanel::Instance()->m_InputText->RichText());
    ASSERT_TRUE(driver->Tap(Profile("InputArea/InputField")));
    EXPECT_EQ(input->Text(), "Ann <b>") << "a tap on the empty input fills in the name";
    // The tap above filled the field, so it has to be emptied again to reach the case where
    // continue saves the default name.
    input->SetText("");
    ASSERT_TRUE(driver->Tap(Profile("BtnContinue")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(SettingPlayerUIPanel::Instance(), nullptr);
    EXPECT_EQ(UserData::UserName(), "Player");
}

TEST_F(SettingsDialogTest, TheHeadOfTheSettingsOpensTheProfile)
{
    OpenSettings();
    ASSERT_TRUE(driver->Tap(Settings("ImgPic/ButSetting")));
    driver->StepSeconds(0.5f);
    EXPECT_NE(SettingPlayerUIPanel::Instance(), nullptr);
}

} // namespace

// The mechanic intro pop-ups as a new player meets them: the model's order, one at a time 0.4 s apart,
// after a prop-unlock pop-up, the seen mask saved as each opens, box taps held meanwhile.

#include "ant_logic/game/ModelErrors.h"
#include "ant_view/game/MechanicIntroPopupQueue.h"
#include "ant_view/game/MechanicIntroTable.h"
#include "ant_view/game/MechanicUnlockPanel.h"
#include "engine/core/Application.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "foundation/ui_root/UIManager.h"
#include "services/EncryptSet.h"
#include "tests/ant_view/game/PropSceneFixture.h"

#include <filesystem>

namespace ant_view_test {
namespace {

// Loads fixture levels with new mechanics and follows the intro queue from pop-up to pop-up by
// stepping time and tapping the close buttons. Three things are watched together: which pop-up is
// open, which bits the stored mask holds, and whether the queue still holds box taps back. Each
// test in the scene starts from an empty mask, because a kind whose bit is set gets no pop-up. The
// last tests check the panel's picture and the table that supplies its texts.
class MechanicIntroTest : public PropSceneTest {
protected:
    void SetUp() override
    {
        LoadScene();
        // The mask lives in the stored settings and not in the scene, so one test's seen intros
        // would silence the next one's. It has to be cleared before a level is loaded.
        EncryptSet::SetInt(MechanicIntroTable::MaskKey, 0);
    }

    static int Mask() { return EncryptSet::GetInt(MechanicIntroTable::MaskKey, 0); }
    bool PopupOpen() const { return driver->IsActive(UnderRoot("MechanicUnlockPanel")); }
    std::optional<std::string> Title() const
    {
        return driver->ReadLabel(UnderRoot("MechanicUnlockPanel/Frame/TextTtile"));
    }
    // Waits 0.4 s before the tap and 0.35 s after it, so the steps a caller makes afterwards count
    // from 0.35 s after the tap. The result says whether the button was hit.
    bool ClosePopup()
    {
        driver->StepSeconds(0.4f);
        const bool tapped = driver->Tap(UnderRoot("MechanicUnlockPanel/Frame/btn_claim"));
        driver->StepSeconds(0.35f);
        return tapped;
    }
    AntLevelConfig Fixture(const std::string& name) const { return *LevelLoader::LoadFromResources(name); }
};

TEST_F(MechanicIntroTest, IceThenHiddenPixelsOnAFreshInstallAndNoneTheSecondTime)
{
    node->LoadAndStart(Fixture("9102"));
    driver->Step(1);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Title(), "Ice Blocker");
    EXPECT_EQ(driver->ReadLabel(UnderRoot("MechanicUnlockPanel/Frame/text_des")),
              "Clear pixels to break the ice blocker");
    EXPECT_EQ(driver->ReadLabel(UnderRoot("MechanicUnlockPanel/Frame/btn_claim/Text_price")), "OK");
    // The mask has one bit per kind, at the kind's number: ice is kind 3 and gives 8, and with
    // hidden pixels, kind 4, it becomes 24.
    EXPECT_EQ(Mask(), 1 << 3) << "seen when it opens";
    // The picture is read two frames later than the texts, to give it time to arrive.
    driver->Step(2);
    const engine::Image* logo = driver->Find<engine::Image>(UnderRoot("MechanicUnlockPanel/Frame/Img_logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->Enabled());
    ASSERT_NE(logo->GetSprite(), nullptr);
    EXPECT_EQ(logo->GetSprite()->name, "04Ice");
    EXPECT_TRUE(logo->PreserveAspect());

    ASSERT_TRUE(ClosePopup());
    EXPECT_FALSE(PopupOpen());
    // No pop-up is open at this point, but a second one is queued, so the taps must stay held
    // through the pause too.
    EXPECT_TRUE(node->MechanicIntroQueue()->IsBlockingInput());
    ASSERT_TRUE(driver->Tap(BoxAt(0, 0)->GetGameObject()));
    EXPECT_EQ(node->Attempt()->Slots.OccupiedCount(), 0) << "taps wait for the pop-ups";
    // This reaches 0.6 s after the tap on the button and the next step 0.8 s; the pause starts
    // only once the pop-up has finished closing, so the next one opens between the two.
    driver->StepSeconds(0.25f);
    EXPECT_FALSE(PopupOpen());
    driver->StepSeconds(0.2f);
    ASSERT_TRUE(PopupOpen()) << "0.4 s after the close";
    EXPECT_EQ(Title(), "Hidden Pixel");
    EXPECT_EQ(Mask(), (1 << 3) | (1 << 4));
    ASSERT_TRUE(ClosePopup());
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(node->MechanicIntroQueue()->IsBlockingInput());
    ASSERT_TRUE(driver->Tap(BoxAt(0, 0)->GetGameObject()));
    EXPECT_EQ(node->Attempt()->Slots.OccupiedCount(), 1);

    // The same level again: both of its kinds are in the mask now, so the queue has nothing to
    // show and must not block either.
    node->LoadAndStart(Fixture("9102"));
    driver->StepSeconds(1.0f);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(node->MechanicIntroQueue()->IsBlockingInput());
}

TEST_F(MechanicIntroTest, AfterAPropUnlockPopupTheFirstIntroOpensAPauseAfterItsClose)
{
    AntLevelConfig level = Fixture("9102");
    // Only this copy of the fixture gets the new number. Level 5 unlocks a prop, so a prop pop-up
    // and the ice intro fall due at the same load.
    level.levelId = 5;
    node->LoadAndStart(level);
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->IsActive(UnderRoot("PropUnlockPanel")));
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(node->MechanicIntroQueue()->IsWaitingPropPopup());
    ASSERT_TRUE(driver->Tap(UnderRoot("PropUnlockPanel/Frame/btn_claim")));
    // 0.3 s and then 0.45 s after the close lie on either side of the 0.4 s pause.
    driver->StepSeconds(0.3f);
    EXPECT_FALSE(PopupOpen());
    driver->StepSeconds(0.15f);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Title(), "Ice Blocker");
}

TEST_F(MechanicIntroTest, QuittingDuringTheSecondOfThreeLeavesTheThirdUnseen)
{
    node->LoadAndStart(Fixture("9103"));
    driver->Step(1);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Title(), "Hidden Box");
    ASSERT_TRUE(ClosePopup());
    driver->StepSeconds(0.4f);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Title(), "Ice Blocker");
    // Destroying the node takes the queue's owner away while the second pop-up, which hangs under
    // the UI root, stays open and can still be closed.
    engine::Destroy(node->GetGameObject());
    driver->Step(1);
    // The pointer would dangle after the frame that removed the object.
    node = nullptr;
    driver->StepSeconds(0.4f);
    ASSERT_TRUE(driver->Tap(UnderRoot("MechanicUnlockPanel/Frame/Close")));
    driver->StepSeconds(1.5f);
    EXPECT_FALSE(PopupOpen()) << Title().value_or("-");
    // Bits 0 and 3, value 9: the two intros that opened. A kind is marked at its opening and not
    // at the load, so the third can still be shown another time.
    EXPECT_EQ(Mask(), (1 << 0) | (1 << 3));
}

TEST_F(MechanicIntroTest, EveryIntroPictureIsAResourceAndAMissingOneLeavesTheImageOff)
{
    for (const auto& [kind, entry] : MechanicIntroTable::Rows()) {
        EXPECT_TRUE(engine::Resources::Exists(entry.SpritePath)) << entry.SpritePath;
    }
    MechanicUnlockPanel* panel = UIManager::Instance().ShowUI<MechanicUnlockPanel>(MechanicUnlockPanel::kTemplatePath);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->MissingChildren().empty());
    const std::string picture = UnderRoot("MechanicUnlockPanel/Frame/Img_logo");
    // A kind whose picture exists comes first, so the image is known to be on before the missing
    // file has to turn it off.
    panel->SetMechanic(MechanicIntroKind::Pipe);
    driver->Step(3);
    EXPECT_TRUE(driver->Find<engine::Image>(picture)->Enabled());
    const std::filesystem::path cave = shell_test::ShellResources() / "Ant" / "Ui" / "09Cave.json";
    // The file goes from the tests' own resource folder and is copied back from the source folder
    // at the end. The checks in between are EXPECTs, because an ASSERT would return early and
    // leave the file missing for later tests.
    std::filesystem::remove(cave);
    panel->SetMechanic(MechanicIntroKind::Cave);
    driver->Step(3);
    EXPECT_FALSE(driver->Find<engine::Image>(picture)->Enabled());
    EXPECT_EQ(driver->ReadLabel(UnderRoot("MechanicUnlockPanel/Frame/TextTtile")), "Cave");
    std::filesystem::copy_file(std::filesystem::path(ANT_RESOURCES_DIR) / "Ant" / "Ui" / "09Cave.json", cave);
}

TEST(MechanicIntroTableTest, EveryKindHasItsRowAndAnUnknownKindThrows)
{
    ASSERT_EQ(MechanicIntroTable::Rows().size(), 14u);
    for (std::size_t i = 0; i < MechanicIntroTable::Rows().size(); ++i) {
        const auto& [kind, entry] = MechanicIntroTable::Rows()[i];
        // A row's position has to equal the number of its kind, since that number is also the bit
        // in the seen mask.
        EXPECT_EQ(static_cast<std::size_t>(kind), i);
        EXPECT_EQ(MechanicIntroTable::Get(kind).Title, entry.Title);
        EXPECT_EQ(entry.Button, "OK");
        // rfind with start 0 can only match at the beginning, so this is a prefix test.
        EXPECT_EQ(entry.SpritePath.rfind("Ant/Ui/", 0), 0u);
    }
    EXPECT_EQ(MechanicIntroTable::Get(MechanicIntroKind::CursedBox).SpritePath, "Ant/Ui/14CursedBox");
    try {
        // The kinds run from 0 to 13, so 14 is the first number without a row.
        MechanicIntroTable::Get(static_cast<MechanicIntroKind>(14));
        ADD_FAILURE() << "no throw";
    } catch (const AntLogic::ArgumentOutOfRangeError& error) {
        EXPECT_NE(
            std::string(error.what()).find("机关教学条目 14 未登记 MechanicIntroTable(四处登记:谓词/All/文案/测试)"),
            std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace ant_view_test

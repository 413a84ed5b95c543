// Through the driver: a player paints the first decoration area to its end from the home screen.

#include "tests/shell/support/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "home/AreaCapture.h"
#include "home/AreasDataManager.h"
#include "home/DecorationUI.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using shell_test::ShellTest;

// Drives a full decoration session by tapping the screen as a player would, then checks what was
// paid, saved and drawn. The helpers build object paths from the decoration screen that is live at
// the time of the call, so they give usable paths once that screen exists. The test is one long
// chain: boot, home scene, areas page, three paint rounds, reward dialog, replay, then the move to
// area 2. Later checks rest on state left by earlier steps, which is why the steps that must
// succeed are asserted and stop the test. At the end the saved thumbnail is decoded and searched
// for the painted colours.
class DecorationFlowTest : public ShellTest {
protected:
    DecorationFlowTest() { Restart(true); }

    // Gives an empty string while the fixed page or its decoration screen does not exist. Bar and
    // PaintButton append to this result, so without a screen their paths would start at
    // "/DecorateBut" or "/DecorateArea"; the test asserts a non-empty path before using them.
    std::string ScreenPath() const
    {
        MainUI_FixedPage* bars = MainUI_FixedPage::Existing();
        DecorationUI* screen = bars != nullptr ? bars->m_DecorateUI() : nullptr;
        return screen != nullptr ? screen->GetGameObject().Path() : std::string();
    }
    std::string Bar(const std::string& path) const { return ScreenPath() + "/DecorateBut/" + path; }
    std::string PaintButton(const std::string& part) const
    {
        return ScreenPath() + "/DecorateArea/DecoratePics/BackGroundPic/But_" + part;
    }

    /// Pixels of the picture within 16 per channel of the colour.
    static int CountNear(const engine::Texture2D& picture, const engine::Color& colour)
    {
        // Channel differences are scaled to 0..255 and alpha is ignored. The tolerance is needed
        // because JPEG is lossy: for the lawn's red, 0x4C = 76, values from about 60 to 92 count
        // as a match.
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const engine::Color c = picture.GetPixel(x, y);
                if (std::fabs(c.r - colour.r) * 255.0f <= 16.0f && std::fabs(c.g - colour.g) * 255.0f <= 16.0f &&
                    std::fabs(c.b - colour.b) * 255.0f <= 16.0f) {
                    ++count;
                }
            }
        }
        return count;
    }
};

TEST_F(DecorationFlowTest, APlayerPaintsAreaOneToItsEnd)
{
    ASSERT_TRUE(Boot());                                     // the first launch plays the first level
    EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1"); // the decoration guide was seen
    // Adds the difference to ten, whatever the first level left, so that the three prices (1 + 2 +
    // 3 = 6) are covered with four flowers to spare.
    UserData::bAddItem(99994, 10 - UserData::m_nFlower());
    AppArchitecture::Interface().SendEvent(EvtHomeScene{});
    driver->Step(3);
    driver->StepSeconds(1.0f); // the first opening's input block and the page waves
    ASSERT_EQ(AreasDataManager::Instance().m_nCurrentSceneID, 1);

    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButDecorate")));
    driver->StepSeconds(1.5f);
    ASSERT_NE(MainUIPanel::Existing(), nullptr);
    ASSERT_EQ(MainUIPanel::Existing()->m_nShowingPage, MainUIPanel::kAreasPage);
    ASSERT_FALSE(ScreenPath().empty());
    const std::string cards =
        UnderRoot("MainUIPanel/PageView/ScrollView/Viewport/Content/Page1/MainUI_Areas/ScrollView/Viewport/Content");

    // Each group: its paint button, a colour, "ButOk"; the flowers fall by the price and the coins
    // rise by five times it.
    struct Group {
        // The last part of the paint button's name, given to PaintButton.
        const char* leading;
        int price;
        // The number in the colour button's name, as in "Color3"; the colour it should leave in
        // the picture is held in "painted".
        int colour;
        engine::Color painted;
    };
    const Group groups[] = {
        {"Lawn", 1, 1, engine::Color(0x4C / 255.0f, 0xAF / 255.0f, 0x50 / 255.0f, 1.0f)},
        {"Fence", 2, 3, engine::Color(0x5D / 255.0f, 0x40 / 255.0f, 0x37 / 255.0f, 1.0f)},
        {"Tulips", 3, 2, engine::Color(0x9C / 255.0f, 0x27 / 255.0f, 0xB0 / 255.0f, 1.0f)},
    };
    for (const Group& group : groups) {
        // Balances are read again in every round, so the checks are relative to that round. From
        // ten flowers the balance goes 9, 7, 4, while the coins rise by 5, 10 and 15.
        const std::int32_t flowers = UserData::m_nFlower();
        const std::int32_t coins = UserData::m_nCoin();
        ASSERT_TRUE(driver->Tap(PaintButton(group.leading))) << group.leading;
        driver->StepSeconds(0.6f);
        // A label that cannot be read becomes "", which fails the comparison with the price
        // instead of throwing.
        EXPECT_EQ(driver->ReadLabel(Bar("Price/TxPrice")).value_or(""), std::to_string(group.price)) << group.leading;
        ASSERT_TRUE(driver->Tap(Bar("Buttons/Color" + std::to_string(group.colour)))) << group.leading;
        driver->StepSeconds(0.3f);
        ASSERT_TRUE(driver->Tap(Bar("ButOk"))) << group.leading;
        EXPECT_EQ(UserData::m_nFlower(), flowers - group.price) << group.leading;
        EXPECT_EQ(UserData::m_nCoin(), coins + 5 * group.price) << group.leading;
        // Comparing addresses finds the last group because the loop variable is a reference into
        // the array; a copy would never match. The last round skips this pause since the longer
        // wait below follows it.
        if (&group != &groups[2]) {
            driver->StepSeconds(0.7f);
        }
    }

    // The 0.1 s check, then 1 s: the reward dialog.
    driver->StepSeconds(1.2f);
    ASSERT_TRUE(driver->IsActive(UnderRoot("SceneCompleteReward")));
    // Read after the last group was paid for and before the claim, so the differences below hold
    // the area's reward alone.
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t flowers = UserData::m_nFlower();
    driver->StepSeconds(1.4f); // the items fly into their row
    ASSERT_TRUE(driver->Tap(UnderRoot("SceneCompleteReward/Frame/ClaimTran/ButContinue")));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(UserData::m_nFlower(), flowers + 2);
    EXPECT_EQ(EncryptSet::GetString(AreasDataManager::kRewardSceneKey, ""), "1");

    // The replay, then "ButTapToContinue" makes area 2 current.
    driver->StepSeconds(1.0f);
    const std::string tap = ScreenPath() + "/ButTapToContinue";
    ASSERT_TRUE(driver->IsActive(tap));
    ASSERT_TRUE(driver->Tap(tap));
    // The fallback of -1 keeps a missing key from passing as area 2.
    EXPECT_EQ(EncryptSet::GetInt(AreasDataManager::kCurrentSceneKey, -1), 2);
    EXPECT_EQ(AreasDataManager::Instance().GetSceneStatus(1), ENUM_SCENE_STATUS::EM_SCENE_COMPLETED);
    driver->StepSeconds(1.0f);

    // The areas page: area 1 completed, area 2 being painted, none of its three groups yet.
    EXPECT_TRUE(driver->IsActive(cards + "/1/ImgCompleted"));
    EXPECT_TRUE(driver->IsActive(cards + "/1/ButView"));
    EXPECT_EQ(driver->ReadLabel(cards + "/2/ImgProgress/TxtFill").value_or(""), "0/3");
    EXPECT_TRUE(driver->IsActive(cards + "/2/ButEdit"));
    EXPECT_EQ(AreasDataManager::Instance().GetSceneStatus(2), ENUM_SCENE_STATUS::EM_SCENE_EDITTING);
    // Guards the dereference on the next line. The pair there holds the same two numbers as the
    // card's "0/3".
    ASSERT_NE(AreasDataManager::Instance().GetAreaDataByID(2), nullptr);
    EXPECT_EQ(AreasDataManager::Instance().GetAreaDataByID(2)->GetDecoraPosCount(), std::make_pair(0, 3));

    // Its thumbnail: a 512 x 512 JPEG in which every painted group's colour shows.
    const std::filesystem::path file =
        AreaCapture::GetFilePaht(AreaCapture::CaptureType::Thumbnail, 1, AreaCapture::EncryptFile);
    EXPECT_EQ(file.filename(), "s_1.jpg");
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives no bytes, and the size assertion then stops
    // the test before anything is indexed.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8) << "a JPEG";
    // Starts at 2 x 2, so the size checks below show that the dimensions came from the loaded
    // file.
    engine::Texture2D picture(2, 2);
    ASSERT_TRUE(picture.LoadImage(bytes));
    EXPECT_EQ(picture.Width(), 512);
    EXPECT_EQ(picture.Height(), 512);
    for (const Group& group : groups) {
        // A low bar among 262,144 pixels: it shows that the colour is present, not how large the
        // painted part is.
        EXPECT_GT(CountNear(picture, group.painted), 50) << group.leading << " shows its colour";
    }
}

} // namespace

// The level-run screens played in Japanese: the HUD, the lose and fail panels, the prop dialogs and the
// win panel show the Japanese table's words, and no label shows an English text or a bare key.
#include "support/LevelRunFixture.h"

#include "engine/text/Format.h"
#include "engine/ui/TextGraphic.h"
#include "home/I18n.h"
#include "services/UserData.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/GameSkillItem.h"
#include "shell/ui/GameUIPanel.h"
#include "shell/ui/PropUnlockPanel.h"

#include <set>

namespace {

using levelrun_test::LevelRunTest;

// Holds the English texts of the listed keys and then leaves the game in Japanese, so every screen
// a test opens is built in that language. Tests compare the important labels with the Japanese
// table one by one and let ExpectNoEnglish sweep the rest of the screen.
class LevelScreensInJapanese : public LevelRunTest {
protected:
    // The order matters: GetValue answers in the current language, so the English texts must be
    // collected before the switch to JP. The constructor runs before the test body, so no level
    // has been started by the test yet.
    LevelScreensInJapanese()
    {
        I18n::SetLanguage(LanguageType::EN);
        for (const char* key : kKeys) {
            english.insert(I18n::GetValue(key));
        }
        I18n::SetLanguage(LanguageType::JP);
    }

    // Reads the table at the time of the call, which inside a test means Japanese.
    static std::string Jp(const char* key) { return I18n::GetValue(key); }

    /// No label shown under the screen (labels of hidden parts apply their key once shown) reads an English text of these screens or a bare key.
    void ExpectNoEnglish(const std::string& screen)
    {
        engine::GameObject* root = driver->Find(UnderRoot(screen));
        // A fatal assertion in a helper leaves only the helper. It prevents the null root from
        // being used below, while the calling test carries on.
        ASSERT_NE(root, nullptr) << screen;
        int shown = 0;
        for (engine::TextGraphic* label : root->GetComponentsInChildren<engine::TextGraphic>()) {
            const std::string& text = label->Text();
            // Counts labels with text, so that a screen whose labels are all empty fails at the
            // end instead of passing with nothing compared.
            shown += text.empty() ? 0 : 1;
            // The whole text has to match an entry. Labels that carry a number, such as the level,
            // are compared by the tests with the pattern filled in by engine::Format.
            EXPECT_EQ(english.count(text), 0u)
                << screen << ": " << label->GetGameObject().Name() << " reads \"" << text << "\"";
            EXPECT_EQ(std::set<std::string>(std::begin(kKeys), std::end(kKeys)).count(text), 0u)
                << screen << ": " << label->GetGameObject().Name() << " shows its key";
        }
        EXPECT_GT(shown, 0) << screen;
    }

    // Serves two purposes: its English values are the forbidden texts, and the keys themselves are
    // forbidden too. A new key on one of these screens needs an entry here to be covered by the
    // sweep.
    static constexpr const char* kKeys[] = {"Hud_Level",        "Hud_PropLevel",   "Hud_AddPropAd",   "Hud_HardLevel",
                                            "Lose_OutOfSpace",  "Lose_Failed",     "Lose_ReviveAd",   "Level_Name",
                                            "Common_Play",      "Common_Claim",    "Common_Continue", "Win_Title",
                                            "PropUnlock_Title", "Prop_10011_Name", "Prop_10011_Desc"};
    std::set<std::string> english;
};

TEST_F(LevelScreensInJapanese, TheHudAndTheLoseAndFailPanelsReadJapanese)
{
    // The deadlock is due at frame 3. One frame makes the HUD, which is checked first, and the two
    // frames stepped later bring up the lose panel.
    FakeGameplayNode& node = StartLevel("deadlock@3");
    driver->Step(1);
    GameUIPanel* hud = node.Hud();
    ASSERT_NE(hud, nullptr);
    for (const auto& item : hud->SkillItems()) {
        // Above the current level 1, so each prop button shows its lock and the level text on it.
        item->UnlockLv = 2;
    }
    hud->RefreshSkillAppearance();
    EXPECT_EQ(Label("GameUIPanel/Trans_top/text_level"), engine::Format(Jp("Hud_Level"), 1));
    EXPECT_EQ(Label("GameUIPanel/Trans_Skill/skill_10011/Lock/TxtLevel"), engine::Format(Jp("Hud_PropLevel"), 2));
    ExpectNoEnglish("GameUIPanel");

    driver->Step(2);
    ASSERT_TRUE(Exists("GameLosePanel"));
    EXPECT_EQ(Label("GameLosePanel/Frame/layout/TextTitle"), Jp("Lose_OutOfSpace"));
    ExpectNoEnglish("GameLosePanel");
    Settle();
    // Declining the lose panel is what leads on to the fail panel, so both are reached in one run.
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BtnClose"));
    Settle();
    ASSERT_TRUE(Exists("GameFailPanel"));
    EXPECT_EQ(Label("GameFailPanel/Frame/TextTitle"), engine::Format(Jp("Level_Name"), 1));
    EXPECT_EQ(Label("GameFailPanel/Frame/BtnPlay/Text"), Jp("Common_Play"));
    ExpectNoEnglish("GameFailPanel");
}

TEST_F(LevelScreensInJapanese, ThePropDialogsReadJapanese)
{
    FakeGameplayNode& node = StartLevel();
    driver->Step(1);
    GameUIPanel* hud = node.Hud();
    ASSERT_NE(hud, nullptr);
    for (const auto& item : hud->SkillItems()) {
        // Level 1 unlocks the buttons, which the tap below needs, and also makes the props due for
        // their unlock dialog later in the test.
        item->UnlockLv = 1;
    }
    // Adding the negative of the current count brings it to 0, so the tap opens the buy dialog
    // instead of using the prop.
    UserData::bAddItem(10011, -UserData::GetItemNum(10011), false);
    hud->RefreshSkillAppearance();
    ASSERT_TRUE(Tap("GameUIPanel/Trans_Skill/skill_10011"));
    ASSERT_TRUE(Exists("GameBuySkillPanel"));
    EXPECT_EQ(Label("GameBuySkillPanel/Frame/TextTtile"), Jp("Prop_10011_Name"));
    EXPECT_EQ(Label("GameBuySkillPanel/Frame/text_des"), Jp("Prop_10011_Desc"));
    ExpectNoEnglish("GameBuySkillPanel");
    // The buy dialog is closed and a frame passes before the unlock dialog opens, so the two are
    // not on screen together.
    UIManager::Instance().CloseUI<GameBuySkillPanel>();
    driver->Step(1);
    EXPECT_TRUE(hud->TryShowPropUnlockPanels());
    driver->Step(1);
    ASSERT_TRUE(Exists("PropUnlockPanel"));
    EXPECT_EQ(Label("PropUnlockPanel/Frame/TextTitle"), Jp("PropUnlock_Title"));
    EXPECT_EQ(Label("PropUnlockPanel/Frame/btn_claim/Text"), Jp("Common_Claim"));
    ExpectNoEnglish("PropUnlockPanel");
}

TEST_F(LevelScreensInJapanese, TheWinPanelReadsJapanese)
{
    // The script makes a move at frame 1 and wins at frame 2, so the two frames stepped next are
    // just enough to bring up the win panel.
    StartLevel("move@1,win@2");
    driver->Step(2);
    ASSERT_TRUE(Exists("GameWinPanel"));
    // The title is read after the panel has settled, so the sweep covers the labels of the
    // finished screen.
    Settle();
    EXPECT_EQ(Label("GameWinPanel/Frame/TitleText/Text"), Jp("Win_Title"));
    ExpectNoEnglish("GameWinPanel");
}

} // namespace

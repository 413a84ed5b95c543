/*
 * Checks how the game picks its language and how texts follow it. On a first start the language
 * comes from the device's language name or region and is saved; later starts use the saved value.
 * Labels look their key up in the current table and are refreshed on a switch, and the picker is
 * the player's way to make that switch. Language and saved key are shared state, so tests set or
 * clear them before they rely on them.
 */
#include "home/I18n.h"

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18nText.h"
#include "home/LanguageItem.h"
#include "home/SetLanguage.h"
#include "services/EncryptSet.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

class I18nTest : public ::testing::Test {
protected:
    I18nTest()
    {
        // The driver is a member and is built before this body runs, so the engine is up when
        // cached templates are dropped and the game's components are registered.
        engine::Templates::ClearCache();
        RegisterGameComponents();
    }
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

TEST_F(I18nTest, TheFirstStartFollowsTheDeviceAndLaterStartsTheSavedLanguage)
{
    struct Case {
        const char* language;
        int region;
        LanguageType want;
    };
    // The language name comes first: Japanese in region 113 gives JP, not IN. Italian matches no
    // name here, so its region decides: 113 gives IN, while 244 falls back to EN.
    const std::vector<Case> cases = {{"German", 0, LanguageType::DE},     {"Japanese", 113, LanguageType::JP},
                                     {"Italian", 113, LanguageType::IN},  {"Italian", 244, LanguageType::EN},
                                     {"Portuguese", 0, LanguageType::PT}, {"English", 0, LanguageType::EN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " in region " + std::to_string(c.region));
        I18n::SetLanguage(LanguageType::NO);
        // Deleted after the reset, so that nothing the reset may have saved is left; without a
        // saved value Init treats this as a first start.
        EncryptSet::DeleteKey(I18n::kSaveKey);
        engine::Device::SetSystemLanguage(c.language);
        engine::Device::SetRegionGeoId(c.region);
        I18n::Init();
        EXPECT_EQ(I18n::CurLan(), c.want);
        // The choice is saved even when it is only the English fallback, so the next start no
        // longer asks the device.
        EXPECT_EQ(EncryptSet::GetInt(I18n::kSaveKey, -1), static_cast<int>(c.want));
        EXPECT_FALSE(I18n::GetValue("Full").empty());
    }
    // The saved choice wins over the device from then on.
    I18n::SetLanguage(LanguageType::NO);
    // Saved value and device disagree on purpose: German is stored while the device says Russian.
    EncryptSet::SetInt(I18n::kSaveKey, static_cast<int>(LanguageType::DE));
    engine::Device::SetSystemLanguage("Russian");
    I18n::Init();
    EXPECT_EQ(I18n::CurLan(), LanguageType::DE);
    EXPECT_EQ(I18n::GetValue("Full"), "Voll");
}

TEST_F(I18nTest, EveryTableHoldsEveryEnglishKey)
{
    const engine::JsonParseResult en = engine::ParseJson(*engine::Resources::LoadText("Configs/Language/en"));
    ASSERT_TRUE(en);
    for (const LanguageType lan : I18n::GetLanguages()) {
        const std::string code = I18n::GetLanguageName(lan);
        SCOPED_TRACE(code);
        const engine::JsonParseResult table =
            engine::ParseJson(*engine::Resources::LoadText("Configs/Language/" + code));
        ASSERT_TRUE(table);
        for (const auto& [key, value] : en.value.items()) {
            const engine::Json* text = engine::FindMember(table.value, key);
            ASSERT_NE(text, nullptr) << key;
            EXPECT_FALSE(text->get<std::string>().empty()) << key;
        }
        // Equal sizes, together with each English key being found above, mean that no table has
        // extra keys either.
        EXPECT_EQ(table.value.size(), en.value.size());
    }
}

TEST_F(I18nTest, LabelsShowLineBreaksFormatsAndTheirKeyWhenMissingAndFollowASwitch)
{
    I18n::SetLanguage(LanguageType::EN);
    // The label component is added before I18nText, which writes its text into it. The returned
    // pointer is valid only as long as the object lives.
    auto makeLabel = [](const char* key) {
        engine::GameObject& object = engine::RectTransform::CreateObject(key, nullptr).GetGameObject();
        object.AddComponent<engine::Label>();
        auto& label = object.AddComponent<I18nText>();
        label.SetKey(key);
        return &label;
    };
    I18nText* hint = makeLabel("TaskHint");
    EXPECT_EQ(hint->Txt()->Text(), "Collect the task items in levels!\nEach step gives a reward.");
    I18nText* level = makeLabel("Level_Num");
    level->ApplyFormat(std::vector<engine::FormatArg>{engine::FormatArg(12)});
    EXPECT_EQ(level->Txt()->Text(), "LEVEL 12");
    I18nText* missing = makeLabel("No key {0}");
    missing->ApplyFormat(std::vector<engine::FormatArg>{engine::FormatArg(3)});
    // A missing key is shown as it is, without formatting: "{0}" stays and does not become 3.
    // GetValue itself returns an empty string for it.
    EXPECT_EQ(missing->Txt()->Text(), "No key {0}");
    EXPECT_EQ(I18n::GetValue("No key {0}"), "");

    I18n::SetLanguage(LanguageType::RU);
    // The label keeps its argument 12 and formats it again with the new pattern, so no second
    // ApplyFormat is needed.
    EXPECT_EQ(level->Txt()->Text(), "УРОВЕНЬ 12");
    engine::Destroy(hint->GetGameObject());
    // Lets the destruction take effect before the next switch goes through the labels.
    driver.Step(1);
    I18n::SetLanguage(LanguageType::FR); // a destroyed label is left out
    EXPECT_EQ(level->Txt()->Text(), "NIVEAU 12");
}

TEST_F(I18nTest, ThePickerMarksTheCurrentLanguageAndSwitchesOnATap)
{
    I18n::SetLanguage(LanguageType::EN);
    // The picker is shown below the UI root, so the root is created first.
    UIManager::Instance();
    SetLanguage::ShowView();
    driver.Step(30);
    SetLanguage* picker = SetLanguage::Instance();
    ASSERT_NE(picker, nullptr);
    // Asserted because items 0 and 1 are read by index below.
    ASSERT_EQ(picker->LanItems.size(), 9u);
    std::vector<bool> marks;
    std::vector<bool> lines;
    for (const auto& item : picker->LanItems) {
        marks.push_back(item->ImgSel->Enabled());
        lines.push_back(item->ImgLine->Enabled());
    }
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    // Each item has a dividing line except the last.
    EXPECT_EQ(lines, (std::vector<bool>{true, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(picker->LanItems[1]->ImgTxt->GetSprite()->name, "de_txt");

    const std::string item = "UIManager/UIRootCanvas/Root/SetLanguage/Frame/Content/LanguageItem_de/ImgClick";
    ASSERT_TRUE(driver.Tap(item));
    EXPECT_EQ(I18n::CurLan(), LanguageType::DE);
    // The marks move at once with the tap, while the picker needs further frames to close.
    EXPECT_TRUE(picker->LanItems[1]->ImgSel->Enabled());
    EXPECT_FALSE(picker->LanItems[0]->ImgSel->Enabled());
    driver.Step(30);
    EXPECT_FALSE(picker->GetGameObject().ActiveSelf()) << "closed after the choice";

    // Opening again reuses the picker; choosing the current language saves nothing and closes it.
    SetLanguage::ShowView();
    driver.Step(30);
    EXPECT_EQ(SetLanguage::Instance(), picker);
    // Removing the saved value makes a write visible: if choosing the current language saved it,
    // the key would be back.
    EncryptSet::DeleteKey(I18n::kSaveKey);
    SetLanguage::SelectLanguage(LanguageType::DE);
    EXPECT_FALSE(EncryptSet::HasKey(I18n::kSaveKey));
    driver.Step(30);
    EXPECT_FALSE(picker->GetGameObject().ActiveSelf());
}

} // namespace

// Through the driver: on page 1 of the home pager the areas page lies over the decoration screen in edit
// mode. Taps reach the area's parts and paint buttons where no card is, and the cards stay filled across
// the refreshes that each painting and capture sends.

#include "tests/shell/support/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "home/AreasDataManager.h"
#include "home/DecorationUI.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_Areas.h"
#include "home/MainUI_FixedPage.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"

#include <algorithm>

namespace {

using shell_test::ShellTest;

class AreasPageOverDecorationTest : public ShellTest {
protected:
    AreasPageOverDecorationTest() { Restart(true); }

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
    std::string Content() const
    {
        return UnderRoot(
            "MainUIPanel/PageView/ScrollView/Viewport/Content/Page1/MainUI_Areas/ScrollView/Viewport/Content");
    }
    std::string Card(int id) const { return Content() + "/" + std::to_string(id); }
    /// The names of the cards shown (the area ids), sorted.
    std::vector<std::string> ShownCards() const
    {
        std::vector<std::string> names;
        engine::GameObject* content = driver->Find(Content());
        if (content == nullptr) {
            return names;
        }
        for (engine::GameObject* child : content->Children()) {
            if (child->ActiveSelf() && child->GetComponent<MainUI_AreaItem>() != nullptr) {
                names.push_back(child->Name());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AreasPageOverDecorationTest, PaintButtonsTakeTapsThroughThePageAndTheCardsStayFilled)
{
    ASSERT_TRUE(Boot());
    EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
    UserData::bAddItem(99994, 10 - UserData::m_nFlower());
    AppArchitecture::Interface().SendEvent(EvtHomeScene{});
    driver->Step(3);
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButDecorate")));
    driver->StepSeconds(1.5f);
    ASSERT_EQ(MainUIPanel::Existing()->m_nShowingPage, MainUIPanel::kAreasPage);
    EXPECT_EQ(ShownCards(), (std::vector<std::string>{"1", "2"}));

    // The groups whose buttons lie in the middle of the screen, where the page's list used to take every
    // tap; each painting and its capture refresh the cards.
    struct Group {
        const char* leading;
        int price;
        const char* count;
    };
    const Group groups[] = {{"Fence", 2, "1/3"}, {"Tulips", 3, "2/3"}};
    for (const Group& group : groups) {
        ASSERT_TRUE(driver->Tap(PaintButton(group.leading))) << group.leading << " takes the tap itself";
        driver->StepSeconds(0.6f);
        EXPECT_EQ(driver->ReadLabel(Bar("Price/TxPrice")).value_or(""), std::to_string(group.price)) << group.leading;
        ASSERT_TRUE(driver->Tap(Bar("Buttons/Color1"))) << group.leading;
        driver->StepSeconds(0.3f);
        ASSERT_TRUE(driver->Tap(Bar("ButOk"))) << group.leading;
        driver->StepSeconds(0.7f);
        EXPECT_EQ(ShownCards(), (std::vector<std::string>{"1", "2"})) << "after " << group.leading;
        EXPECT_EQ(driver->ReadLabel(Card(1) + "/ImgProgress/TxtFill").value_or(""), group.count);
        EXPECT_TRUE(driver->IsActive(Card(1) + "/ButEdit"));
        EXPECT_TRUE(driver->IsActive(Card(2) + "/ImgLocked"));
    }

    // Area 1 painted to its end and its reward claimed, area 2 current: the next refresh shows the
    // completed mark and view button on the first card and the second's progress.
    EncryptSet::SetString("BBDerorate_1", "Ground:0#Fence:0#Flowers:0");
    AreasDataManager::Instance().AddSceneReward(1);
    AreasDataManager::Instance().SaveCurrentSceneID(2);
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), 1);
    driver->Step(1);
    ASSERT_EQ(AreasDataManager::Instance().GetSceneStatus(1), ENUM_SCENE_STATUS::EM_SCENE_COMPLETED);
    EXPECT_EQ(ShownCards(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(driver->IsActive(Card(1) + "/ImgCompleted"));
    EXPECT_TRUE(driver->IsActive(Card(1) + "/ButView"));
    EXPECT_FALSE(driver->IsActive(Card(1) + "/ImgProgress"));
    EXPECT_FALSE(driver->IsActive(Card(1) + "/ButEdit"));
    EXPECT_EQ(driver->ReadLabel(Card(2) + "/ImgProgress/TxtFill").value_or(""), "0/3");
    EXPECT_TRUE(driver->IsActive(Card(2) + "/ButEdit"));
    EXPECT_FALSE(driver->IsActive(Card(2) + "/ImgLocked"));
}

} // namespace

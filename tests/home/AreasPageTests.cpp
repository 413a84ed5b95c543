// The areas page on its own template under the UI root, over a copy of the shipped areas with a third
// one: cards by status (locked, in progress with its count and fill, completed with its view button),
// thumbnails from the capture rig, refreshes on the page's messages, recycled cards and the card count.
#include "home/MainUI_Areas.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/ui_root/UIManager.h"
#include "home/AreaCapture.h"
#include "home/AreasDataManager.h"
#include "home/DecorateViewUIPanel.h"
#include "home/I18n.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPage = "UIManager/UIRootCanvas/Root/MainUI_Areas/";

class AreasPageTest : public services_test::ServicesFixture {
protected:
    AreasPageTest()
    {
        // A third area like the garden that completes after five painted groups.
        const std::string list = R"([
          {"LevelTip": 1, "ID": 1, "Name": "Garden", "LoalAtlasPath": "Garden", "BgImage": "garden_bg", "Scenes": "Garden", "UnlockPosCount": -1, "AreaType": 1},
          {"LevelTip": 2, "ID": 2, "Name": "Pond", "LoalAtlasPath": "Pond", "BgImage": "pond_bg", "Scenes": "Pond", "UnlockPosCount": -1, "AreaType": 2},
          {"LevelTip": 3, "ID": 3, "Name": "Yard", "LoalAtlasPath": "Garden", "BgImage": "garden_bg", "Scenes": "Garden", "UnlockPosCount": 5, "AreaType": 1}])";
        resources.Write("Configs/Decoration/Decoration.json", list);
        services_test::StartAt at;
        at.resources = resources.Path();
        Start(at);
        // The page's pictures and templates come from the game's own resources.
        for (const char* folder : {"UIManager", "Prefab", "SpriteAtlas"}) {
            std::filesystem::copy(std::filesystem::path(ANT_RESOURCES_DIR) / folder, resources.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        RegisterGameComponents();
        BootProfile();
        I18n::Init();
        AreasDataManager::Instance().Init();
        AreaCapture::CreateRig();
        UIManager::Instance();
        driver->Step(1);
    }

    void BuildPage()
    {
        engine::GameObject* page =
            engine::Templates::Instantiate(MainUI_Areas::kTemplatePath, &UIManager::Instance().Root()->GetGameObject());
        ASSERT_NE(page, nullptr);
        areas = std::make_unique<MainUI_Areas>(&page->GetTransform());
        areas->InitPage();
        driver->Step(2);
    }
    std::string Card(int id) const { return std::string(kPage) + "ScrollView/Viewport/Content/" + std::to_string(id); }
    bool Shown(int id, const std::string& child) const { return driver->IsActive(Card(id) + "/" + child); }

    services_test::ResourceCopy resources;
    std::unique_ptr<MainUI_Areas> areas;
};

TEST_F(AreasPageTest, CardsShowEachAreaByItsStatus)
{
    EncryptSet::SetString("BBDerorate_1", "Ground:0#Fence:1#Flowers:2");
    AreasDataManager::Instance().AddSceneReward(1);
    AreasDataManager::Instance().SaveCurrentSceneID(3);
    EncryptSet::SetString("BBDerorate_3", "Ground:0#Fence:1");
    engine::ScopedLogCapture log;
    BuildPage();
    EXPECT_FALSE(log.Contains("the card has no")) << "every child the card binds is there";
    ASSERT_EQ(areas->m_LoopListView->ItemTotalCount(), 3);

    // Completed (its reward claimed): the completed mark, the view button and the thumbnail.
    EXPECT_TRUE(Shown(1, "ImgCompleted"));
    EXPECT_TRUE(Shown(1, "ButView"));
    EXPECT_FALSE(Shown(1, "ButEdit"));
    EXPECT_FALSE(Shown(1, "ImgProgress"));
    EXPECT_EQ(driver->ReadLabel(Card(1) + "/ImgTitle/TxtName"), "Area 1");
    const auto* thumbnail = driver->Find(Card(1) + "/ImgIcon/BackGroundPic_1")->GetComponent<engine::Image>();
    ASSERT_TRUE(thumbnail->GetSprite());
    EXPECT_EQ(thumbnail->GetSprite()->rect.width, 512.0f);
    EXPECT_TRUE(std::filesystem::exists(AreaCapture::GetFilePaht(AreaCapture::CaptureType::Thumbnail, 1, false)));

    // Locked: the locked cover, no panel, no buttons, the template's picture.
    EXPECT_TRUE(Shown(2, "ImgLocked"));
    EXPECT_FALSE(Shown(2, "Panel"));
    EXPECT_FALSE(Shown(2, "Frame"));
    EXPECT_FALSE(Shown(2, "ButEdit") || Shown(2, "ButView"));
    EXPECT_EQ(driver->Find(Card(2) + "/ImgTitle")->GetComponent<engine::Image>()->GetSprite()->name, "Theme_1");
    EXPECT_FALSE(std::filesystem::exists(AreaCapture::GetFilePaht(AreaCapture::CaptureType::Thumbnail, 2, false)));

    // In progress, 2 of 5: "2/5", a fill of 0.4 and the edit button only.
    EXPECT_EQ(driver->ReadLabel(Card(3) + "/ImgProgress/TxtFill"), "2/5");
    EXPECT_FLOAT_EQ(driver->Find(Card(3) + "/ImgProgress/ImgFill")->GetComponent<engine::Image>()->FillAmount(), 0.4f);
    EXPECT_TRUE(Shown(3, "ButEdit"));
    EXPECT_FALSE(Shown(3, "ButView"));
    EXPECT_FALSE(Shown(3, "ImgCompleted"));
    EXPECT_EQ(driver->Find(Card(3) + "/ImgTitle")->GetComponent<engine::Image>()->GetSprite()->name, "Theme_2");
}

TEST_F(AreasPageTest, ACompletedUnclaimedAreaOpensTheViewPanelAndRefreshesFollowThePagesMessages)
{
    AreasDataManager::Instance().SaveCurrentSceneID(2);
    BuildPage();
    EXPECT_TRUE(Shown(2, "ButEdit"));
    EXPECT_EQ(driver->ReadLabel(Card(2) + "/ImgProgress/TxtFill"), "0/3");

    // Painted to its end; the saved painting's message fills the card again.
    EncryptSet::SetString("BBDerorate_2", "Water:0#Shore:1#Plants:2");
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), 2);
    driver->Step(1);
    EXPECT_FALSE(AreasDataManager::Instance().bIsSceneReward(2));
    EXPECT_TRUE(Shown(2, "ImgCompleted"));
    EXPECT_TRUE(Shown(2, "ButView"));
    EXPECT_FALSE(Shown(2, "ButEdit")) << "the recycled card lost its edit button";
    auto* edit = driver->Find<engine::Button>(Card(2) + "/ButEdit");
    EXPECT_EQ(edit->OnClick().ListenerCount(), 0u) << "and its listener";
    ASSERT_TRUE(driver->Tap(Card(2) + "/ButView"));
    driver->Step(1);
    ASSERT_NE(DecorateViewUIPanel::Existing(), nullptr);
    EXPECT_EQ(DecorateViewUIPanel::Existing()->nCacheID, 2);

    // A grown list shows its new area only when the page is built again; closed, the page stops listening.
    resources.Write(
        "Configs/Decoration/Decoration.json",
        R"([{"ID": 1, "Scenes": "Garden"}, {"ID": 2, "Scenes": "Pond"}, {"ID": 3, "Scenes": "Garden"}, {"ID": 4, "Scenes": "Garden"}])");
    ModelManager::ReloadDecorateModel();
    AreasDataManager::Instance().Init();
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::AreasConfigUpdated));
    driver->Step(1);
    EXPECT_EQ(areas->m_LoopListView->ItemTotalCount(), 3);
    areas->CloseUI();
    EncryptSet::SetString("BBDerorate_2", "");
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::DebugSceneInitHappen));
    driver->Step(1);
    EXPECT_TRUE(Shown(2, "ImgCompleted")) << "no refresh after the page closed";
    areas->InitPage();
    driver->Step(1);
    EXPECT_EQ(areas->m_LoopListView->ItemTotalCount(), 4);
}

} // namespace

// Every template of the sailing race loads and binds every child its screen asks for: the panel and the
// launcher from the packaged set (with their skeletons and the twelve pictures), the standings widget and
// its row from the resources, and the entry button on the home page and the win strip.
#include "tests/events/support/EventsFixture.h"

#include "events/sailing_race/SailingRaceAssets.h"
#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "events/sailing_race/SailingRaceRankingItem.h"
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/ui_root/UIManager.h"
#include "services/content/HotUpdateAssetsManager.h"
#include "shell/ShellComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using events_test::EventsTest;

// Keeps the lookups and the skeleton and pixel checks that the tests share. The helpers are static
// and hold no state, so the tests depend only on what the constructor sets up.
class EventTemplatesTest : public EventsTest {
protected:
    // Runs before each test body, so the shell's component types are registered before a template
    // that names them is instantiated.
    EventTemplatesTest()
    {
        RegisterShellComponents();
        MakeReady();
    }
    // The parent for the instances in these tests, so that they live under the same UI root as
    // real screens.
    static engine::GameObject* UiRoot() { return &UIManager::Instance().Root()->GetGameObject(); }
    /// The skeleton of a packaged description, loaded as its screens load it.
    static void ExpectSkeleton(engine::SkeletonGraphic* skeleton, const std::vector<std::string>& animations,
                               const std::vector<std::string>& skins, const std::string& name)
    {
        // Both asserts leave this helper before the lookups below reach the skeleton's data
        // through a null or invalid graphic. The name goes into each message because the panel
        // calls this once per row.
        ASSERT_NE(skeleton, nullptr) << name;
        ASSERT_TRUE(skeleton->IsValid()) << name << ": the description loads from the package";
        for (const std::string& animation : animations) {
            EXPECT_NE(skeleton->GetSkeleton()->Data().FindAnimation(animation), nullptr) << name << " " << animation;
        }
        for (const std::string& skin : skins) {
            EXPECT_TRUE(skeleton->GetSkeleton()->Data().HasSkin(skin)) << name << " " << skin;
        }
    }
    /// True when the sprite draws something: a sized area of a texture with a pixel that is not clear.
    static bool HasPixels(const std::shared_ptr<const engine::Sprite>& sprite)
    {
        // The null test must come first, since the other conditions read the sprite. A rect
        // without width or height covers no pixel and counts as drawing nothing.
        if (sprite == nullptr || sprite->rect.width <= 0.0f || sprite->rect.height <= 0.0f) {
            return false;
        }
        const engine::raster::TextureView view = engine::TextureCache::Get().View(*sprite);
        // The rect is a region of a possibly larger texture, so the scan starts at its corner and
        // stops at whichever ends first, the rect or the texture. A rect from 10 to 30 in a
        // texture 25 wide reads columns 10 to 24 and never indexes past the row.
        for (int y = static_cast<int>(sprite->rect.y); y < static_cast<int>(sprite->rect.YMax()) && y < view.height;
             ++y) {
            for (int x = static_cast<int>(sprite->rect.x); x < static_cast<int>(sprite->rect.XMax()) && x < view.width;
                 ++x) {
                // Pixels lie row by row, so in a texture 100 wide the pixel at x 3, y 2 has index
                // 203. Channel 3 is the alpha; one value above 0 settles the answer and ends the
                // scan.
                if (engine::raster::ChannelOf(view.pixels[y * view.width + x], 3) > 0) {
                    return true;
                }
            }
        }
        return false;
    }
    /// Every attachment of the skeleton's slots has a picture in each skin (or the skeleton's own).
    static void ExpectDrawn(engine::SkeletonGraphic& skeleton, const std::vector<std::string>& attachments,
                            const std::vector<std::string>& skins)
    {
        // An empty skin list becomes a list with one empty name, not an empty loop, so the
        // attachments are still checked once. That pass skips SetSkin and leaves the skeleton in
        // the skin it already wears.
        for (const std::string& skin : skins.empty() ? std::vector<std::string>{""} : skins) {
            if (!skin.empty()) {
                // The skin has to be set before the attachments are looked up, since the same
                // attachment can have another picture in each skin. The change stays on the
                // skeleton: after P1 and P2 it is left wearing P2.
                ASSERT_TRUE(skeleton.GetSkeleton()->SetSkin(skin)) << skin;
            }
            for (const std::string& attachment : attachments) {
                EXPECT_TRUE(HasPixels(skeleton.AttachmentSprite(attachment))) << attachment << " in skin " << skin;
            }
        }
    }
};

TEST_F(EventTemplatesTest, ThePanelFromThePackageBindsItsBoxesRowsBadgesAndBoats)
{
    // Capturing starts before the load, so the check at the end of the test also covers warnings
    // written while the panel is loaded, built and stepped.
    engine::ScopedLogCapture log;
    bool ready = false;
    const auto description =
        HotUpdateAssetsManager::LoadPrefabSync(Race().PackageName, SailingRaceAssets::kPanelPath, ready);
    ASSERT_NE(description, nullptr);
    engine::GameObject* object = engine::Templates::InstantiateJson(description->description, UiRoot(), "panel");
    ASSERT_NE(object, nullptr);
    // Runs one frame before the bindings are read, so that the new components have had a chance to
    // start.
    driver->Step(1);
    SailingRacePanel* panel = object->GetComponent<SailingRacePanel>();
    ASSERT_NE(panel, nullptr);
    // The count is asserted before the loop because a loop over an empty list would pass without
    // checking a box. The rows below are handled the same way.
    ASSERT_EQ(panel->Btn_Boxs.size(), 3u);
    for (const auto& box : panel->Btn_Boxs) {
        EXPECT_TRUE(box);
    }
    EXPECT_TRUE(panel->countDown);
    EXPECT_TRUE(panel->P_loadingRotate);
    EXPECT_TRUE(panel->Img_Ranking_1 && panel->Img_Ranking_2 && panel->Img_Ranking_3);
    EXPECT_TRUE(panel->Txt_Desc);
    EXPECT_NE(object->Find("Frame/Close"), nullptr);
    EXPECT_NE(object->Find("Mask"), nullptr);
    ASSERT_EQ(panel->Rows().size(), 5u) << "five rows";
    for (const auto& ref : panel->Rows()) {
        SailingRaceRankingItem& row = *ref;
        const std::string name = row.GetGameObject().Name();
        EXPECT_TRUE(row.Img_HeadBox && row.Img_Name_Bg && row.Img_Score_Bg) << name;
        EXPECT_TRUE(row.Txt_Name && row.Txt_Score) << name;
        EXPECT_TRUE(row.Btn_GetReward_My && row.Btn_GetReward_Other) << name;
        EXPECT_TRUE(row.Effect_CaiDai && row.Pos_Ranking) << name;
        // An assert rather than an expect, because the next line reads through the head frame.
        ASSERT_TRUE(row.headFrame) << name;
        EXPECT_TRUE(row.headFrame->img_head) << name;
        // The two reward members have different types: the player's own is a component, so its
        // object is taken from it, while the other is already an object. Both must carry the same
        // two children.
        for (engine::GameObject* reward : {&row.Btn_GetReward_My->GetGameObject(), row.Btn_GetReward_Other.Get()}) {
            EXPECT_NE(reward->Find("Img_Box"), nullptr) << name;
            EXPECT_NE(reward->Find("Img_RankinsPos"), nullptr) << name;
        }
        // The boat is checked twice: first that its animations and skins exist in the data, then
        // that the attachment has visible pixels in both skins. A skin may be listed and still
        // have no picture.
        ExpectSkeleton(row.Spine_Sailing.Get(), {"idle", "move"}, {"P1", "P2"}, name);
        ExpectDrawn(*row.Spine_Sailing, {"boat"}, {"P1", "P2"});
    }
    // Catches a child path that failed to resolve but belongs to a field not tested above.
    EXPECT_FALSE(log.Contains("not found", engine::LogLevel::Warning));
}

TEST_F(EventTemplatesTest, TheLauncherFromThePackageBindsPlayTheSpinnerAndItsSixTrackPicture)
{
    bool ready = false;
    const auto description =
        HotUpdateAssetsManager::LoadPrefabSync(Race().PackageName, SailingRaceAssets::kLauncherPath, ready);
    ASSERT_NE(description, nullptr);
    engine::GameObject* object = engine::Templates::InstantiateJson(description->description, UiRoot(), "launcher");
    ASSERT_NE(object, nullptr);
    driver->Step(1);
    SailingRaceLauncherPanel* launcher = object->GetComponent<SailingRaceLauncherPanel>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(launcher->countDown);
    EXPECT_TRUE(launcher->Btn_Play);
    EXPECT_TRUE(launcher->O_LoadingRotate);
    EXPECT_NE(object->Find("Frame/Close"), nullptr);
    auto* car = object->Find("Frame/Skeleton_car")->GetComponent<engine::SkeletonGraphic>();
    // The launcher's picture has one animation per track, named 1 to 6, and no skins to check. The
    // empty list makes the next call look at the six layers in the skeleton's current skin.
    ExpectSkeleton(car, {"1", "2", "3", "4", "5", "6"}, {}, "Skeleton_car");
    ExpectDrawn(*car, {"layer1", "layer2", "layer3", "layer4", "layer5", "layer6"}, {});
}

TEST_F(EventTemplatesTest, TheTwelvePicturesLoadFromThePackageWithTheirPixels)
{
    for (const char* name : {"name_bg_my", "name_bg_other", "headbox_my_bg", "headbox_other_bg", "Score_bg1",
                             "Score_bg2", "bx1", "bx2", "bx3", "ranking_1", "ranking_2", "ranking_3"}) {
        // The names carry no folder, which is added from the same constant the race's code offers,
        // while the loaded sprite's own name must stay the bare one.
        const auto sprite = HotUpdateAssetsManager::LoadAssetSync<engine::Sprite>(
            Race().PackageName, std::string(SailingRaceAssets::kSpriteFolder) + name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->name, name);
        EXPECT_GT(sprite->rect.width, 0.0f) << name;
        // A sprite can have a valid size and still be fully clear, so the size test above is not
        // enough.
        EXPECT_TRUE(HasPixels(sprite)) << name;
    }
}

TEST_F(EventTemplatesTest, TheWidgetAndItsRowBindEveryChild)
{
    engine::GameObject* object =
        engine::Templates::Instantiate("UIManager/SailingRace/SelectLevelSailingRaceRanking", UiRoot());
    ASSERT_NE(object, nullptr);
    driver->Step(1);
    SelectLevelSailingRaceRanking* widget = object->GetComponent<SelectLevelSailingRaceRanking>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->O_Join && widget->O_Items && widget->O_ShowReward);
    EXPECT_TRUE(widget->Btn_Start && widget->O_LoadingRotate && widget->countDown && widget->T_itemsNode);
    EXPECT_NE(widget->O_ShowReward->Find("Txt_Reward_Desc"), nullptr);
    EXPECT_NE(widget->O_ShowReward->Find("Box_Icon"), nullptr);
    // The path is read from the template's field and compared with the constant, so the two cannot
    // drift apart unnoticed.
    EXPECT_EQ(widget->P_SelectLevelSailingRacePlayerInfo, SelectLevelSailingRaceRanking::kDefaultRowTemplate);

    // The row is built from the path the widget holds, not from a literal, so this also proves
    // that the path leads to a template.
    engine::GameObject* row = engine::Templates::Instantiate(widget->P_SelectLevelSailingRacePlayerInfo, UiRoot());
    ASSERT_NE(row, nullptr);
    driver->Step(1);
    SelectLevelRacePlayerInfo* info = row->GetComponent<SelectLevelRacePlayerInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Img_rankings.size(), 5u) << "a place picture per row of a group of five";
    EXPECT_TRUE(info->ImgBgMy && info->ImgBgOther && info->Txt_Score && info->Txt_Username);
    ASSERT_TRUE(info->headFrame);
    EXPECT_TRUE(info->headFrame->img_head);
}

TEST_F(EventTemplatesTest, TheEntryButtonOnTheHomePageAndTheWinStripBindsItsParts)
{
    for (const char* path : {"UIManager/MainUI/MainUI_Home", "UIManager/GameUI/WinIcon"}) {
        engine::GameObject* host = engine::Templates::Instantiate(path, UiRoot());
        ASSERT_NE(host, nullptr) << path;
        // Passing true includes inactive objects, because the entry button may be hidden in the
        // template. Exactly one is expected per host.
        const auto buttons = host->GetComponentsInChildren<SailingRaceButton>(true);
        ASSERT_EQ(buttons.size(), 1u) << path;
        SailingRaceButton& button = *buttons.front();
        // The button and its direct parent are switched on by hand, since components of inactive
        // objects do not get to run and bind their parts. The steps that follow give them that
        // time.
        button.GetGameObject().SetActive(true);
        if (engine::GameObject* parent = button.GetGameObject().Parent()) {
            parent->SetActive(true);
        }
        driver->Step(2);
        EXPECT_TRUE(button.ReminderImage) << path << ": background/remind";
        EXPECT_TRUE(button.TimeText) << path << ": background/time bg/time text";
        EXPECT_NE(button.GetGameObject().Find("popStarImg"), nullptr) << path;
        ASSERT_NE(button.GetGameObject().Find("ExpText"), nullptr) << path;
        EXPECT_NE(button.GetGameObject().Find("ExpText")->GetComponent<engine::Label>(), nullptr) << path;
        // The host is removed before the next path is built, and the extra frame lets the
        // destruction take effect, so the two hosts do not share the UI root.
        engine::Destroy(*host);
        driver->Step(1);
    }
}

} // namespace

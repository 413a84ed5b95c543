/*
 * Plays the decoration screen through simulated taps on areas built in memory, then checks the
 * colours on display, the saved colour index, and the flowers and coins held. Open replaces the
 * shared area list, rebuilds the data manager over it and puts the screen in edit mode, so a test
 * calls it before it uses m_Screen or taps a part. A tap selects a group, a colour button previews
 * on it, and confirm saves and charges while cancel restores. The fixture puts back the area list
 * and MaxLevel afterwards, because both are static and outlive a test.
 */
#include "home/AreasDataManager.h"
#include "home/DecorateViewUIPanel.h"
#include "home/DecorationUI.h"
#include "home/MoreFlowerTip.h"
#include "home/SceneCompleteReward.h"
#include "tests/home/support/HomeFixture.h"
#include "tests/services/support/KillHarness.h"

#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ModelManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// One line of a test area. Parts with the same group are selected and painted together, and the
// leading one supplies the price shown for the group.
struct PartSpec {
    const char* group;
    const char* name;
    int cost;
    bool leading;
    double pointX = 950.0;
};

// Builds an area without model files. The parts go down in steps of 150: the first has PosY 0 and
// PointY 750, the second 150 and 900, the third 300 and 1050.
AreaModel MakeArea(std::int32_t id, const std::vector<PartSpec>& parts,
                   Enum_Area_Type type = Enum_Area_Type::Em_Area_Color)
{
    AreaModel area;
    area.ID = id;
    area.Name = "Area" + std::to_string(id);
    area.Scenes = area.Name;
    area.UnlockPosCount = -1;
    area.Rewards = "99991|100#99994|2";
    area.AreaType = static_cast<std::int32_t>(type);
    FlatTextMap<std::string, AreaPartModel> map;
    double y = 750.0;
    for (const PartSpec& spec : parts) {
        AreaPartModel part;
        part.GroupName = spec.group;
        part.Name = spec.name;
        // In a colour area the position in this list is the saved index: 0 is red, 1 green, 2 blue
        // and 3 yellow. The tests compare the displayed colours with these values.
        part.Color = type == Enum_Area_Type::Em_Area_Color ? "FF0000_00FF00_0000FF_FFFF00" : "pa_pic0_pa_pic1";
        // Only a leading part carries the choices; the others in its group leave this empty.
        part.BoardShowColor = spec.leading ? part.Color : "";
        part.CostFlower = spec.cost;
        part.PosX = 0.0;
        part.PosY = y - 750.0;
        part.PointX = spec.pointX;
        part.PointY = y;
        y += 150.0;
        // The part name is the key, so two specs with one name would leave only the later part.
        map[part.Name] = part;
    }
    area.m_mapDecorateSceneDict.emplace(std::move(map));
    return area;
}

class DecorationUITest : public home_test::HomeFixture {
protected:
    DecorationUITest()
    {
        // The list may be absent, and then m_SavedAreas stays empty and the destructor leaves the
        // list absent too.
        if (ModelManager::m_listDecorateModel) {
            m_SavedAreas.emplace(*ModelManager::m_listDecorateModel);
        }
    }
    ~DecorationUITest() override
    {
        // Clears the test's areas even when there is nothing to put back, so that they cannot
        // reach the next test.
        ModelManager::m_listDecorateModel.reset();
        if (m_SavedAreas) {
            ModelManager::m_listDecorateModel.emplace(std::move(*m_SavedAreas));
        }
        UserData::MaxLevel = m_MaxLevel;
    }

    /// The areas in memory, the manager rebuilt over them, and a screen on the first.
    DecorationUI& Open(std::vector<AreaModel> areas)
    {
        ModelManager::m_listDecorateModel.reset();
        ModelManager::m_listDecorateModel.emplace(std::move(areas));
        // Init has to follow the replacement of the list, since the manager is built from the
        // areas it finds there.
        AreasDataManager::Instance().Init();
        engine::GameObject* screen =
            engine::Instantiate(DecorationUI::kTemplatePath, &UIManager::Instance().Root()->GetGameObject());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns a reference.
        EXPECT_NE(screen, nullptr);
        m_Screen = screen->GetComponent<DecorationUI>();
        driver->Step(2);
        m_Screen->InitScene(AreasDataManager::Instance().m_nCurrentSceneID);
        m_Screen->InitPage();
        m_Screen->EnterEditModel(true);
        // Gives the entry into edit mode time to play out; the tests wait the same 0.6 s after a
        // tap before they look at the bar.
        driver->StepSeconds(0.6f);
        return *m_Screen;
    }
    static std::string Part(const std::string& name)
    {
        return Ui("DecorationUIPanel/DecorateArea/DecoratePics/BackGroundPic/" + name);
    }
    static std::string Bar(const std::string& path) { return Ui("DecorationUIPanel/DecorateBut/" + path); }
    // Flowers can only be changed by a difference here, so going from 10 to 3 adds -7.
    static void SetFlowers(std::int32_t flowers) { UserData::bAddFlower(flowers - UserData::m_nFlower()); }
    // Returns -1 for a part that is recorded but unpainted, and -99 when there is no record at
    // all, so a mistyped part name cannot pass for an unpainted one.
    std::int32_t Saved(const std::string& part)
    {
        const std::optional<DecoratePart> saved = m_Screen->AreaData()->GetDecorateData(part);
        return saved ? saved->m_nColorIndex : -99;
    }
    // A part that is not found gives a default-made colour instead of a crash, and the comparison
    // in the test then decides.
    engine::Color ColorOf(const std::string& part)
    {
        engine::GameObject* object = driver->Find(Part(part));
        return object != nullptr ? object->GetComponent<engine::Image>()->GetColor() : engine::Color();
    }
    // Judges the bar by its height and not by its active state: it counts as shown once its
    // anchored y is above 0.
    bool BarShown()
    {
        engine::GameObject* bar = driver->Find(Ui("DecorationUIPanel/DecorateBut"));
        return bar != nullptr && engine::RectTransform::Of(*bar)->AnchoredPosition().y > 0.0f;
    }

    // Set by Open and null before it. The fixture does not own the screen.
    DecorationUI* m_Screen = nullptr;
    std::optional<std::vector<AreaModel>> m_SavedAreas;
    // Read while the fixture is being constructed, before a test body can change the static value,
    // and written back by the destructor.
    const std::int32_t m_MaxLevel = UserData::MaxLevel;
};

// The sofa has two parts and sofa_a leads it, the lamp is a group of one, and window_1 is a free
// part that leads nothing. Tests rely on the order too: index 2 is the lamp.
const std::vector<PartSpec> kTwoGroups = {{"sofa", "sofa_a", 2, true},
                                          {"sofa", "sofa_b", 2, false},
                                          {"lamp", "lamp", 3, true},
                                          {"view", "window_1", 0, false}};

// Taps the part that does not lead, to show that the group acts as one. The price of 2 is taken
// once and not per part, so 10 flowers become 8, and the coins grow by 2 * 5 = 10.
TEST_F(DecorationUITest, PaintingAGroupTakesItsPriceAndGivesFiveTimesItInCoins)
{
    Open({MakeArea(1, kTwoGroups)});
    SetFlowers(10);
    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Part("sofa_b")));
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(BarShown());
    EXPECT_TRUE(driver->IsActive(Bar("Price")));
    EXPECT_EQ(driver->ReadLabel(Bar("Price/TxPrice")).value_or(""), "2") << "the leading part's price";
    ASSERT_TRUE(driver->Tap(Bar("Buttons/Color1")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(ColorOf("sofa_a"), engine::Color(0.0f, 1.0f, 0.0f, 1.0f)) << "the whole group previews";
    // Index -1 means unpainted; only the confirm tap below may change it.
    EXPECT_EQ(Saved("sofa_a"), -1) << "a preview is not saved";
    ASSERT_TRUE(driver->Tap(Bar("ButOk")));
    EXPECT_EQ(UserData::m_nFlower(), 8);
    EXPECT_EQ(UserData::m_nCoin(), coins + 10);
    EXPECT_EQ(Saved("sofa_b"), 1);
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(m_Screen->PendingSelection()->bReadyToChange(), false);
}

TEST_F(DecorationUITest, APaintedGroupShowsNoPriceAndCostsNothing)
{
    Open({MakeArea(1, kTwoGroups)});
    // Paints through the data alone, without price or taps. InitScene then has to run again so
    // that the screen takes up the saved colour.
    m_Screen->AreaData()->ChangeData("sofa", 0);
    m_Screen->InitScene(1);
    // With no flowers at all, any charge would fail and open the tip, which the last check rules
    // out.
    SetFlowers(0);
    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Part("sofa_a")));
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(driver->IsActive(Bar("Price")));
    ASSERT_TRUE(driver->Tap(Bar("Buttons/Color2")));
    ASSERT_TRUE(driver->Tap(Bar("ButOk")));
    EXPECT_EQ(UserData::m_nFlower(), 0);
    EXPECT_EQ(UserData::m_nCoin(), coins);
    EXPECT_EQ(Saved("sofa_a"), 2);
    EXPECT_EQ(MoreFlowerTip::Instance(), nullptr);
}

// The pick may differ from run to run, so the test checks the range 0 to 2 and not one index,
// although the area offers four colours. Three flowers are exactly the lamp's price, which shows
// that an equal amount is enough.
TEST_F(DecorationUITest, ConfirmingWithoutAColourPicksOneOfTheFirstThreeAndCharges)
{
    Open({MakeArea(1, kTwoGroups)});
    SetFlowers(3);
    ASSERT_TRUE(driver->Tap(Part("lamp")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Bar("ButOk")));
    EXPECT_EQ(UserData::m_nFlower(), 0);
    EXPECT_GE(Saved("lamp"), 0);
    EXPECT_LE(Saved("lamp"), 2);
}

TEST_F(DecorationUITest, TooFewFlowersOpensTheTipAndKeepsTheSelection)
{
    Open({MakeArea(1, kTwoGroups)});
    // One flower short of the lamp's 3.
    SetFlowers(2);
    ASSERT_TRUE(driver->Tap(Part("lamp")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Bar("Buttons/Color0")));
    driver->StepSeconds(0.6f);
    // Opened just before the confirm tap, so the message found must come from it and not from the
    // taps that led here.
    engine::ScopedLogCapture log;
    ASSERT_TRUE(driver->Tap(Bar("ButOk")));
    EXPECT_TRUE(log.Contains("Flower not Enough"));
    EXPECT_NE(MoreFlowerTip::Instance(), nullptr);
    EXPECT_EQ(UserData::m_nFlower(), 2);
    EXPECT_EQ(Saved("lamp"), -1);
    // Checked with ASSERT because the next lines dereference it. The selection must survive, so
    // that the player can get flowers and confirm the same colour again.
    ASSERT_NE(m_Screen->PendingSelection(), nullptr);
    EXPECT_TRUE(m_Screen->PendingSelection()->bReadyToChange());
    EXPECT_EQ(m_Screen->PendingSelection()->m_nReadyChangeIndex, 0);
    EXPECT_EQ(ColorOf("lamp"), engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "the preview stays";
    EXPECT_TRUE(BarShown());
}

TEST_F(DecorationUITest, CancelAndAnotherGroupRestoreTheOldLook)
{
    Open({MakeArea(1, kTwoGroups)});
    SetFlowers(10);
    ASSERT_TRUE(driver->Tap(Part("lamp")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Bar("Buttons/Color0")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Bar("ButCancel")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(ColorOf("lamp"), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Saved("lamp"), -1);
    EXPECT_EQ(UserData::m_nFlower(), 10);

    // The second way to drop a preview. The lamp was never saved, so white is again the look to
    // return to.
    ASSERT_TRUE(driver->Tap(Part("lamp")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Bar("Buttons/Color0")));
    ASSERT_TRUE(driver->Tap(Part("sofa_a"))) << "another group cancels the pending one";
    driver->StepSeconds(0.6f);
    EXPECT_EQ(ColorOf("lamp"), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The tap on the sofa only cancels; it does not select the sofa as well, or a selection would
    // be ready here.
    EXPECT_FALSE(m_Screen->PendingSelection()->bReadyToChange());
}

TEST_F(DecorationUITest, OutsideEditModeTapsDoNothing)
{
    Open({MakeArea(1, kTwoGroups)});
    m_Screen->EnterEditModel(false);
    engine::ScopedLogCapture log;
    // The tap itself succeeds, as the part is there to be hit; it is the screen that refuses it
    // and logs why.
    ASSERT_TRUE(driver->Tap(Part("lamp")));
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(log.Contains("!this.m_bCanAreasPartClick"));
    EXPECT_FALSE(m_Screen->PendingSelection()->bReadyToChange());
}

TEST_F(DecorationUITest, PaintButtonsStayOnTheScreenAndFightHidesAfterTheLastLevel)
{
    std::vector<PartSpec> parts = kTwoGroups;
    // Index 2 is the lamp. Its point is moved far off to the right, so its button has to be pulled
    // back.
    parts[2].pointX = 3000.0;
    DecorationUI& screen = Open({MakeArea(1, parts)});
    engine::GameObject* button = driver->Find(Part("But_lamp"));
    ASSERT_NE(button, nullptr) << "moved beside the parts and renamed";
    // Local positions are in the parent's units, so the limit of 360 is divided by the parent's
    // scale before the margin of 30 comes off. At a scale of 0.5 the button would stand at 720 -
    // 30 = 690, at 1 at 330.
    const float scale = button->GetTransform().Parent()->LocalScale().x;
    EXPECT_NEAR(button->GetTransform().LocalPosition().x, 360.0f / scale - 30.0f, 0.01f);
    EXPECT_TRUE(driver->IsActive(Ui("DecorationUIPanel/ConfirmCancelBut/ButFight")));
    // Makes the highest level equal to the passed one, so no level is left to play. ShowAnimation
    // then decides again whether the fight button shows.
    UserData::MaxLevel = UserData::PassLevel();
    screen.ShowAnimation(4, true, false);
    EXPECT_FALSE(driver->IsActive(Ui("DecorationUIPanel/ConfirmCancelBut/ButFight")));
}

// Code that took the first part's button as the start of the coins would find none here, because
// the window comes first and has no button.
TEST_F(DecorationUITest, CoinsFlyFromTheLeadingButtonWhenAWindowIsListedFirst)
{
    Open({MakeArea(1, {{"door", "window_door", 1, false}, {"door", "door", 1, true}})});
    const DecorationUI::PicList* group = nullptr;
    for (const auto& entry : m_Screen->Groups()) {
        if (entry.first == "door") {
            group = &entry.second;
        }
    }
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), 2u);
    EXPECT_FALSE(group->front()->m_ButClickTrans) << "a window has no paint button";
    EXPECT_EQ(m_Screen->CoinStart(*group), group->back()->m_ButClickTrans->Position());
    // A list holding only the window forces the fallback, recognised by its negative z.
    EXPECT_LT(m_Screen->CoinStart({group->front()}).z, 0.0f) << "no button at all: the overlay's coin point";
}

TEST_F(DecorationUITest, ButtonOffsetsAreWrittenOnlyForAPlainPartsFileName)
{
    std::vector<AreaModel> areas = {MakeArea(1, kTwoGroups)};
    // The scene name becomes part of the output file's name, so separators and parent steps in it
    // would lead out of the resources folder.
    areas[0].Scenes = "../../evil";
    Open(areas);
    {
        engine::ScopedLogCapture log;
        m_Screen->OutPutChildButPos();
        EXPECT_TRUE(log.Contains("not a plain name"));
    }
    // Looks at the place outside the resources folder, so a file written in spite of the log
    // message would still fail the test.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ANT_RESOURCES_DIR) / ".." / "evil_ButPosOffset.json"));
}

// ----- view mode and completion -----

TEST_F(DecorationUITest, FiveGroupsReplayATenthOfASecondApartThenTheParticle)
{
    // The groups start at 0, 0.1, 0.2, 0.3 and 0.4 s, and the particle follows at 0.5 s. The
    // checks fall between these moments, at 0.35, 0.45 and 0.55 s, so that frame rounding cannot
    // tip them.
    std::vector<PartSpec> parts;
    const char* names[] = {"g1", "g2", "g3", "g4", "g5"};
    for (const char* name : names) {
        parts.push_back({name, name, 1, true});
    }
    DecorationUI& screen = Open({MakeArea(1, parts)});
    // Index 0 is red, so a group that has started to replay can be told from a blank white one.
    for (const char* name : names) {
        screen.AreaData()->ChangeData(name, 0);
    }
    bool done = false;
    screen.ShowViewScene(1, false, [&done] { done = true; });
    const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // No frame has run since ShowViewScene, so the blanking has to happen inside the call itself.
    for (const char* name : names) {
        EXPECT_EQ(ColorOf(name), white) << name << " starts blank";
    }
    driver->StepSeconds(0.35f);
    EXPECT_NE(ColorOf("g4"), white) << "the fourth group started at 0.3 s";
    EXPECT_EQ(ColorOf("g5"), white) << "the fifth starts at 0.4 s";
    driver->StepSeconds(0.1f);
    EXPECT_NE(ColorOf("g5"), white);
    EXPECT_FALSE(done);
    EXPECT_FALSE(screen.m_Particle);
    driver->StepSeconds(0.1f);
    EXPECT_TRUE(done) << "the callback after the particle at 0.5 s";
    EXPECT_TRUE(screen.m_Particle);
    // Brings the total to 2.15 s, past the particle's end at 0.5 + 1.5 = 2.0 s.
    driver->StepSeconds(1.6f);
    EXPECT_FALSE(screen.m_Particle) << "destroyed after 1.5 s";
}

TEST_F(DecorationUITest, TheLastAreaStaysAfterTapToContinue)
{
    // One group with a price of 1, so a single confirmed paint finishes the area and brings up the
    // reward.
    DecorationUI& screen = Open({MakeArea(1, {{"sofa", "sofa", 1, true}})});
    SetFlowers(1);
    ASSERT_TRUE(driver->Tap(Part("sofa")));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Bar("ButOk")));
    driver->StepSeconds(1.2f);
    ASSERT_TRUE(driver->IsActive(Ui("SceneCompleteReward")));
    driver->StepSeconds(0.9f);
    ASSERT_TRUE(driver->Tap(Ui("SceneCompleteReward/Frame/ClaimTran/ButContinue")));
    // The claim is recorded at the tap, before the reward view has had time to go.
    EXPECT_TRUE(AreasDataManager::Instance().bIsSceneReward(1));
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->IsActive(Ui("DecorationUIPanel/ButTapToContinue")));
    ASSERT_TRUE(driver->Tap(Ui("DecorationUIPanel/ButTapToContinue")));
    // There is no second area to move on to, so both the screen and the manager stay on 1 and the
    // parts can be tapped again.
    EXPECT_EQ(screen.m_nCurrentDecoraID(), 1);
    EXPECT_EQ(AreasDataManager::Instance().m_nCurrentSceneID, 1);
    EXPECT_FALSE(driver->IsActive(Ui("DecorationUIPanel/ButTapToContinue")));
    EXPECT_TRUE(screen.m_bCanAreasPartClick);
}

TEST_F(DecorationUITest, TheViewPanelReplaysAFinishedAreaAndReturnDestroysIt)
{
    Open({MakeArea(1, {{"sofa", "sofa", 1, true}})});
    m_Screen->AreaData()->ChangeData("sofa", 1);
    // The second round shows that a new panel can be made and used after the first one was
    // destroyed.
    for (int round = 0; round < 2; ++round) {
        DecorateViewUIPanel& panel = DecorateViewUIPanel::Instance();
        panel.ShowDecorateView(1);
        ASSERT_TRUE(panel.m_DecorateUI);
        // Belongs to the panel, so it must not be used after the tap on the return button.
        DecorationUI* view = panel.m_DecorateUI.Get();
        EXPECT_TRUE(view->m_bViewModel);
        EXPECT_FALSE(view->m_bCanAreasPartClick) << "during the replay";
        driver->StepSeconds(0.7f);
        EXPECT_TRUE(view->m_bCanAreasPartClick) << "after the replay";
        const std::string back = Ui("DecorateViewUIPanel/ImgBg/DecorationUIPanel/ConfirmCancelBut/ButReturn");
        ASSERT_TRUE(driver->IsActive(back));
        ASSERT_TRUE(driver->Tap(back));
        // Gives the destruction frames to take effect before the checks.
        driver->Step(2);
        // Existing() reports a panel without making one, which is why it is used here instead of
        // Instance().
        EXPECT_EQ(DecorateViewUIPanel::Existing(), nullptr) << "round " << round;
        EXPECT_EQ(driver->Find(Ui("DecorateViewUIPanel")), nullptr) << "round " << round;
    }
}

} // namespace

namespace {

TEST_F(DecorationUITest, ATapWhereThePictureIsTransparentDoesNothing)
{
    ASSERT_TRUE(m_SavedAreas.has_value());
    // Uses the areas loaded before the test, because the check needs a real picture with a
    // transparent edge. Passing the list by value copies it, so the destructor can still restore
    // it.
    Open(*m_SavedAreas);
    ASSERT_EQ(m_Screen->m_nCurrentDecoraID(), 1);
    engine::GameObject* tulips = driver->Find(Part("Tulips"));
    ASSERT_NE(tulips, nullptr);
    const std::optional<engine::Vector2> centre = driver->ScreenPointOf(Part("Tulips"));
    ASSERT_TRUE(centre.has_value());
    const engine::Vector2 size = engine::RectTransform::Of(*tulips)->SizeDelta();
    // The picture's scale relative to the screen's, which turns its own size into the units of the
    // tap point.
    const float scale = tulips->GetTransform().LossyScale().x / m_Screen->GetTransform().LossyScale().x;
    // The round picture's corner: inside its rectangle, outside its shape.
    const engine::Vector2 corner = *centre + engine::Vector2(-0.42f * size.x * scale, 0.42f * size.y * scale);
    // For a round picture in a square, this point lies 0.42 * 1.414 = 0.59 of the width from the
    // centre. That is beyond the radius of 0.5, yet each offset stays under the half width.
    driver->TapAt(corner);
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(m_Screen->PendingSelection()->bReadyToChange()) << "the transparent corner takes no tap";
    driver->TapAt(*centre);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(m_Screen->PendingSelection()->bReadyToChange());
    EXPECT_EQ(m_Screen->PendingSelection()->m_strGroupName, "Flowers");
}

// Only two outcomes are allowed after a kill: 10 flowers, the old coins and no paint, or 8
// flowers, 10 more coins and index 1. Any mixture means that the parts of one purchase were stored
// separately.
TEST_F(DecorationUITest, APaintAndItsFlowersAndCoinsSurviveAKillAtEveryCommitTogether)
{
    const std::vector<AreaModel> areas{MakeArea(1, kTwoGroups)};
    ModelManager::m_listDecorateModel.reset();
    ModelManager::m_listDecorateModel.emplace(areas);
    AreasDataManager::Instance().Init();
    SetFlowers(10);
    const std::int32_t coins = UserData::m_nCoin();
    // Acts as a fresh start of the app: it drops the values in memory, reads the user data again
    // and then rebuilds the areas. Without the reset the checks would see what was in memory and
    // not what was stored.
    services_test::KillHarness harness([] {
        UserData::ResetForNewRun();
        UserData::Init();
        AreasDataManager::Instance().Init();
    });
    harness.Seed();
    int painted = 0;
    const int kills = harness.AtEveryCommit(
        [&] {
            // Copies the areas, since the action has to be repeatable with the same starting list.
            Open(areas);
            if (!driver->Tap(Part("sofa_b"))) {
                return false;
            }
            driver->StepSeconds(0.6f);
            if (!driver->Tap(Bar("Buttons/Color1")) || !driver->Tap(Bar("ButOk"))) {
                return false;
            }
            driver->StepSeconds(0.6f);
            return true;
        },
        [&](std::uint64_t k) {
            const AreasData* area = AreasDataManager::Instance().GetAreaDataByID(1);
            // No area or no record counts as unpainted below, the same as a saved -1.
            const std::optional<DecoratePart> saved = area ? area->GetDecorateData("sofa_b") : std::nullopt;
            // The flowers decide which outcome is expected, and the coins and the paint must then
            // agree with them.
            const bool paid = UserData::m_nFlower() == 8;
            if (!paid) {
                EXPECT_EQ(UserData::m_nFlower(), 10) << k;
            }
            EXPECT_EQ(UserData::m_nCoin(), paid ? coins + 10 : coins) << k;
            EXPECT_EQ(saved ? saved->m_nColorIndex : -1, paid ? 1 : -1) << k << ": the paint goes with its price";
            painted += paid ? 1 : 0;
        });
    EXPECT_GE(kills, 1);
    // At least one check must have found the finished purchase; otherwise an action that never
    // paid would pass as consistent.
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, kills + 1);
}

} // namespace

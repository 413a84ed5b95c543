// The board's pieces in a scene: a car's look as its path opens, elements reacting to parkings,
// storages releasing through the node, walls round the grid and a cell's click.

#include "tests/car_playtest/support/CarSceneFixture.h"

#include "car_playtest/pieces/GridItem.h"
#include "car_playtest/pieces/IceElement.h"
#include "car_playtest/pieces/KeyElement.h"
#include "car_playtest/pieces/LockElement.h"
#include "car_playtest/pieces/StorageItem.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SceneTextLabel.h"

namespace {

using CarSceneTesting::CarScene;

// Each test builds a small grid, puts pieces on it through the fixture or the node, and steps the
// driver where the pieces need frames to run. It then acts by parking a car, tapping a screen
// point or calling a piece directly, and reads the result back from fields and child objects.
// Checks placed straight after a parking cover what changes within that call, while those after
// StepSeconds cover what an animation finishes later. The grid has to come first, and where
// TestAll is used it follows the last piece placed. The helper here builds the element entries
// handed to AddCar.
BlockElementInfo Element(BlockElementType type, BlockColor color = BlockColor::Red)
{
    BlockElementInfo info;
    info.ElementType = type;
    info.Color = color;
    info.Count = 9; // ice is four layers whatever the entry says
    return info;
}

class BoardPieces : public CarScene {};

// The car starts closed, so the second call is a real change that starts the clip. Base and Pillar
// swap within that call, but Rope depends on time.
TEST_F(BoardPieces, ACarShowsItsPillarAndRopeOnlyWhileItCanLeave)
{
    grid->GenerateGridMap(1, 2, -8.0f);
    BlockItem& car = AddCar(0, 0, BlockColor::Blue);
    driver.Step(1);
    const auto shows = [&car](const char* part) { return car.GetGameObject().Find(part)->ActiveInHierarchy(); };

    car.ChangeMoveOutState(false, false);
    EXPECT_FALSE(shows("CarModel/TolvaBlock/Pillar"));
    EXPECT_FALSE(shows("CarModel/TolvaBlock/Rope"));
    EXPECT_TRUE(shows("CarModel/TolvaBlock/Base"));

    car.ChangeMoveOutState(true, true);
    EXPECT_TRUE(shows("CarModel/TolvaBlock/Pillar"));
    EXPECT_FALSE(shows("CarModel/TolvaBlock/Base"));
    EXPECT_FALSE(shows("CarModel/TolvaBlock/Rope")) << "the rope waits for the end of \"TolvaBase\"";
    EXPECT_TRUE(driver.Find<engine::ClipAnimation>("Board/BlockItem/CarModel/TolvaBlock")->IsPlaying("TolvaBase"));
    // Nothing may step the driver between opening the path and this line, or the check that the
    // rope is still hidden could fail. The 0.12 seconds have to outlast the TolvaBase clip.
    driver.StepSeconds(0.12f);
    EXPECT_TRUE(shows("CarModel/TolvaBlock/Rope"));
    EXPECT_TRUE(car.CanMoveOut);
    // This compares material pointers, so an equal copy made for this car would fail. The renderer
    // has to hold the very instance that Load returns.
    EXPECT_EQ(car.meshRenderer->GetSharedMaterial(), engine::Material::Load("Materials/PlombBlock_4"));
}

TEST_F(BoardPieces, AQuestionCarHidesItsModelUntilItsPathOpens)
{
    // The grid takes its counts in the opposite order to AddCar's indices. Here (1, 2) gives cells
    // (0, 0) and (1, 0), while (4, 1) in the ice test gives (0, 0) to (0, 3).
    grid->GenerateGridMap(1, 2, -8.0f);
    BlockItem& question = AddCar(0, 0, BlockColor::Pink, {Element(BlockElementType::Question)});
    BlockItem& above = AddCar(1, 0, BlockColor::Blue);
    TestAll();
    driver.Step(1);
    ASSERT_NE(question.GetGameObject().Find("Question"), nullptr) << "the element is named by its type";
    EXPECT_FALSE(question.carModel->ActiveSelf());
    EXPECT_TRUE(question.CheckElementEnable(BlockElementType::Question));
    EXPECT_FALSE(question.SkillAble(CarRules::kSkillQuickPark));

    // No step follows before the next checks, so the model has to appear and the element has to
    // stop counting inside Park itself. Only the element's own object lingers, and it is gone
    // after 1.05 seconds.
    node->Park(above);
    EXPECT_TRUE(question.carModel->ActiveSelf()) << "shown on the parking that frees it";
    EXPECT_FALSE(question.CheckElementEnable(BlockElementType::Question));
    EXPECT_FALSE(question.GetGameObject().Find("Question/WoodBox")->ActiveSelf());
    EXPECT_TRUE(question.GetGameObject().Find("Question")->ActiveSelf()) << "the element hides itself later";
    driver.StepSeconds(1.05f);
    EXPECT_FALSE(question.GetGameObject().Find("Question")->ActiveSelf());
    EXPECT_TRUE(question.SkillAble(CarRules::kSkillQuickPark));
}

TEST_F(BoardPieces, IceCountsDownAndALockOpensOnItsKey)
{
    grid->GenerateGridMap(4, 1, -8.0f);
    BlockItem& iced = AddCar(0, 0, BlockColor::Red, {Element(BlockElementType::Ice)});
    BlockItem& locked = AddCar(0, 1, BlockColor::Red, {Element(BlockElementType::Lock, BlockColor::Teal)});
    BlockItem& key = AddCar(0, 2, BlockColor::Blue, {Element(BlockElementType::Key, BlockColor::Teal)});
    BlockItem& plain = AddCar(0, 3, BlockColor::Green);
    TestAll();
    driver.Step(1);
    auto* ice = iced.GetElementItem<IceElement>(BlockElementType::Ice);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->iceCountText->Text(), "4");
    EXPECT_FALSE(iced.ClickAble());
    EXPECT_FALSE(locked.ClickAble());
    EXPECT_FLOAT_EQ(key.GetGameObject().Find("Key")->GetTransform().LocalPosition().z, -0.2f) << "in front: free";

    // A parking takes one ice layer off although this car is neither iced nor linked to the ice.
    // The count goes from 4 to 3, and the shown part moves from index 0 to index 1.
    node->Park(plain);
    EXPECT_EQ(ice->iceCountText->Text(), "3");
    EXPECT_FALSE(ice->iceParts[0]->ActiveSelf());
    EXPECT_TRUE(ice->iceParts[1]->ActiveSelf());
    EXPECT_FALSE(locked.ClickAble()) << "no key";

    // Two states part here. The locked car accepts clicks as soon as the key's car parks, yet its
    // Lock element stays enabled until the key arrives.
    node->Park(key);
    EXPECT_TRUE(locked.ClickAble()) << "tappable at once";
    EXPECT_TRUE(locked.CheckElementEnable(BlockElementType::Lock));
    driver.StepSeconds(1.3f);
    EXPECT_TRUE(locked.GetGameObject().Find("Lock")->ActiveSelf()) << "the key still flies";
    // Together with the 1.3 seconds above this makes 1.45, so the lock has to vanish between 1.3
    // and 1.45 seconds after the parking. Changing the flight time means moving both limits.
    driver.StepSeconds(0.15f);
    EXPECT_FALSE(locked.GetGameObject().Find("Lock")->ActiveSelf());
    EXPECT_FALSE(locked.CheckElementEnable(BlockElementType::Lock));
    // The key's car counts as a parking like any other, so two parkings leave 4 - 2 = 2 layers.
    EXPECT_EQ(ice->iceCountText->Text(), "2");
}

TEST_F(BoardPieces, ElementsComeAndGoWithTheirEntries)
{
    grid->GenerateGridMap(1, 1, -8.0f);
    BlockItem& car = AddCar(0, 0, BlockColor::Red, {Element(BlockElementType::Key, BlockColor::Blue)});
    driver.Step(1);
    ASSERT_EQ(car.ElementMap.size(), 1u);
    car.RefreshElements(nullptr);
    EXPECT_EQ(car.ElementMap.size(), 1u) << "no list: the elements stay";

    // A key of a colour without a material: logged, and the key model is left with none.
    BlockElementInfo odd = Element(BlockElementType::Key, static_cast<BlockColor>(14));
    // The capture has to exist before RefreshElements, because the error is logged during that
    // call. The value 14 lies beyond the colours 0 to 11 whose materials CarTemplates checks.
    engine::ScopedLogCapture log;
    car.blockConfig->Elements = {odd};
    car.RefreshElements(&car.blockConfig->Elements);
    EXPECT_TRUE(log.Contains("Material not found at path: Materials/Y_Shear_14", engine::LogLevel::Error));
    // (the replaced key object stays in the hierarchy until the end of the frame)
    auto* key = car.GetElementItem<KeyElement>(BlockElementType::Key);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->_meshRenderer->GetSharedMaterials().empty());

    // An inactive entry removes the element; parking drops them all.
    car.blockConfig->Elements.front().Active = false;
    // The flag was changed in the config's list but the entry is passed from ElementInfos. The
    // test therefore relies on both reaching the same entry; a separate copy would still be active
    // and the element would stay.
    car.RefreshElement(car.ElementInfos.front());
    EXPECT_TRUE(car.ElementMap.empty());
    car.blockConfig->Elements.front().Active = true;
    car.RefreshElement(car.ElementInfos.front());
    EXPECT_EQ(car.ElementMap.size(), 1u);
    // Parking clears the live elements but not their entries, so ElementMap and ElementInfos
    // differ in size from here on.
    car.OnBlockDead();
    EXPECT_TRUE(car.IsOnSlot);
    EXPECT_TRUE(car.ElementMap.empty());
    EXPECT_EQ(car.ElementInfos.size(), 1u) << "the entries are kept";
    EXPECT_TRUE(car.SkillAble(CarRules::kSkillQuickFill));
}

TEST_F(BoardPieces, AStorageReleasesThroughTheNodeAndShowsWhatIsLeft)
{
    grid->GenerateGridMap(1, 3, -8.0f);
    auto config = std::make_shared<BlockConfig>();
    config->BlockType = BlockType::Storage;
    config->Direction = TargetDirection::Up;
    // The order matters: the first attachment is released first, so Blue comes out before Green.
    // Both releases land on cell 1_0, which the red car holds until it is parked.
    config->Attachments = {TrashConfig{0, BlockColor::Blue}, TrashConfig{0, BlockColor::Green}};
    // CreateBlock picks the class from BlockType, and the cast gives null if it made any other
    // kind of piece.
    auto* storage = dynamic_cast<StorageItem*>(node->CreateBlock(config, false));
    ASSERT_NE(storage, nullptr);
    BlockItem& car = AddCar(1, 0, BlockColor::Red);
    TestAll();
    driver.Step(1);
    const auto text = [storage](const char* side) {
        return storage->GetGameObject().Find(side)->GetComponent<engine::SceneTextLabel>();
    };
    EXPECT_TRUE(text("countUp")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(text("countDown")->GetGameObject().ActiveSelf());
    EXPECT_EQ(text("countUp")->Text(), "2");
    EXPECT_EQ(text("countUp")->FaceColor(), (engine::Color{0.326f, 0.279f, 0.387f, 1.0f}));
    EXPECT_FALSE(text("countUp")->OutlineEnabled());
    EXPECT_TRUE(text("countUp")->HasOwnFontMaterial());

    // Parking the red car frees 1_0, and the storage fills it within the same call. The new car is
    // already in blocksMap and can leave, though its scale is still 0 and takes up to 0.35 seconds
    // to reach 1.
    node->Park(car);
    BlockItemBase* released = node->blocksMap.find("1_0")->second.Get();
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->blockColor, BlockColor::Blue);
    EXPECT_TRUE(released->CanMoveOut);
    EXPECT_EQ(text("countUp")->Text(), "1");
    EXPECT_EQ(released->GetTransform().LocalScale().x, 0.0f) << "it pops in";
    driver.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(released->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(released->GetTransform().Position(), grid->GetGridPosition(1, 0));

    // This releases the last attachment, so the label drops to 0 and the storage is disabled while
    // the Green car still stands on 1_0.
    node->Park(*released);
    EXPECT_EQ(text("countUp")->Text(), "0");
    EXPECT_FALSE(storage->BlockEnable);
    // The cell is looked up again because it now holds the second released car, not the one that
    // released points to.
    node->Park(*node->blocksMap.find("1_0")->second.Get());
    EXPECT_FALSE(node->blocksMap.contains("1_0")) << "spent: nothing more comes";
    EXPECT_FALSE(storage->ClickAble());
}

TEST_F(BoardPieces, AStorageFacingAnUnknownSideIsReportedAndFacesNowhere)
{
    grid->GenerateGridMap(1, 2, -8.0f);
    auto config = std::make_shared<BlockConfig>();
    config->BlockType = BlockType::Storage;
    // The cast forces a value past the accepted 0 to 4. The storage is still created, but it gets
    // no target cell and none of its four count labels is shown.
    config->Direction = static_cast<TargetDirection>(7);
    config->Attachments = {TrashConfig{}};
    engine::ScopedLogCapture log;
    auto* storage = dynamic_cast<StorageItem*>(node->CreateBlock(config, false));
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(log.Contains("outside 0..4", engine::LogLevel::Error));
    EXPECT_FALSE(storage->targetKey);
    for (const char* side : {"countUp", "countDown", "countLeft", "countRight"}) {
        EXPECT_FALSE(storage->GetGameObject().Find(side)->ActiveSelf()) << side;
    }
}

TEST_F(BoardPieces, WallsRingTheGridWithTheirShapes)
{
    grid->GenerateGridMap(1, 1, -8.0f);
    walls->GenerateWalls(1, 1, 3, 6.0f, node->blocksMap);
    ASSERT_EQ(walls->GeneratedWalls().size(), 98u);
    // Walls use the same key form as cells, with negative indices for places before the grid's
    // first cell. GetGridPosition accepts those indices too, as the position check below shows.
    BarrierItem* corner = walls->GeneratedWalls().find("-1_-1")->second.Get();
    ASSERT_NE(corner, nullptr);
    std::vector<std::string> shown;
    for (const auto& [name, child] : corner->elementMap) {
        if (child->ActiveSelf()) {
            shown.push_back(name);
        }
    }
    // The whole list is compared, so a surplus visible part fails the test just as a missing one
    // does.
    EXPECT_EQ(shown, (std::vector<std::string>{"bg", "tr2"}));
    EXPECT_EQ(corner->text->Text(), "1_1_1_1");
    EXPECT_EQ(corner->GetTransform().Position(), grid->GetGridPosition(-1, -1));
    EXPECT_TRUE(grid->GetGridItem("0_0")->txt->Text() == "G: 1") << "the top row's cells";
}

TEST_F(BoardPieces, ACellsClickComesFromAPointerReleaseOverIt)
{
    grid->GenerateEditorGridMap(2, 1);
    grid->EnterEditorMode(true);
    driver.Step(1);
    GridItem* cell = grid->GetGridItem("0_1");
    ASSERT_NE(cell, nullptr);
    // The colour is read before the first tap so that the second tap can be shown to bring back
    // exactly this value.
    const engine::Color open = cell->meshRenderer->GetMaterial()->GetColor();
    // The cell's position is projected to the screen so that the tap has to find the cell through
    // the pointer, not through a direct call.
    const engine::Vector2 point(camera->WorldToScreenPoint(cell->GetTransform().Position()));
    driver.TapAt(point);
    EXPECT_FALSE(cell->GridEnable);
    EXPECT_EQ(cell->meshRenderer->GetMaterial()->GetColor(), (engine::Color{0.23f, 0.23f, 0.23f, 1.0f}));
    EXPECT_TRUE(grid->GetGridItem("0_0")->GridEnable) << "only the cell released over";
    driver.TapAt(point);
    EXPECT_TRUE(cell->GridEnable);
    EXPECT_EQ(cell->meshRenderer->GetMaterial()->GetColor(), open);

    cell->SetClickEnable(false);
    driver.TapAt(point);
    EXPECT_TRUE(cell->GridEnable) << "a cell that takes no clicks";
    grid->EnterEditorMode(false);
    // Clicks are allowed again before the last tap, so leaving editor mode is the only thing left
    // that can stop the cell from toggling.
    cell->SetClickEnable(true);
    driver.TapAt(point);
    EXPECT_TRUE(cell->GridEnable) << "outside the map mode its click does nothing";
}

} // namespace

// Every car-puzzle template loads and holds the children its piece binds.

#include "tests/car_playtest/support/CarSceneFixture.h"

#include "car_playtest/pieces/BarrierItem.h"
#include "car_playtest/pieces/ElementItemBase.h"
#include "car_playtest/pieces/TrashItem.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/render/Material.h"

namespace {

using CarSceneTesting::CarScene;

// These tests check resources rather than behaviour, without building a grid or stepping time. The
// first instantiates each listed template under the scene root and looks up child paths in the
// instance, then checks the wall shapes and the car's clips against what was loaded. The second
// walks the colour values and asks for the materials and sprites whose paths CarRules builds. A
// renamed child or missing asset shows up here by its path instead of as an empty lookup in a
// piece's own test.
class CarTemplates : public CarScene {};

TEST_F(CarTemplates, EveryTemplateHoldsTheChildrenItsPieceBinds)
{
    // Child paths are relative to the template's own root object. A row with no children still
    // checks that the template loads.
    const struct {
        const char* path;
        std::vector<std::string> children;
    } rows[] = {
        {"Prefabs/Blocks/BlockItem",
         {"CarModel", "WoodBox", "smoke", "CarModel/TolvaBlock", "CarModel/TolvaBlock/Pillar",
          "CarModel/TolvaBlock/Pillar/Chain", "CarModel/TolvaBlock/Rope", "CarModel/TolvaBlock/Rope/Roll_0",
          "CarModel/TolvaBlock/Rope/Roll_4", "CarModel/TolvaBlock/Base", "scEffect", "removeEffect"}},
        {"Prefabs/Blocks/StorageItem",
         {"entity", "entity/BodyDirection", "countUp", "countDown", "countLeft", "countRight"}},
        {"Prefabs/Blocks/BarrierEmptyItem", {}},
        {"Prefabs/Blocks/BarrierItem",
         {"entity/bg", "entity/bg2", "entity/tl2", "entity/tr2", "entity/br2", "entity/bl2", "text"}},
        {"Prefabs/Blocks/GridItem", {"Grid_Car", "Grid_Car/MeshSlot", "txt"}},
        {"Prefabs/Blocks/TrashItem", {"Question", "Items/1", "Items/24"}},
        {"Prefabs/Blocks/EditTrashItem", {"Mesh", "Text"}},
        {"Prefabs/Elements/IceElement", {"IceCar", "IcePlombyBase"}},
        {"Prefabs/Elements/QuestionElement", {"WoodBox"}},
        {"Prefabs/Elements/KeyElement", {"M_Key"}},
        {"Prefabs/Elements/LockElement", {"lock/lock_0", "lock/lock_1", "Ef_CBJ_Hit"}},
    };
    for (const auto& row : rows) {
        std::string error;
        engine::GameObject* object = engine::Templates::Instantiate(row.path, root, &error);
        // A template that fails to load ends the test, since the lookups below need the object.
        // Missing children only add failures, so one run lists all that a template lacks.
        ASSERT_NE(object, nullptr) << row.path << ": " << error;
        for (const std::string& child : row.children) {
            EXPECT_NE(object->Find(child), nullptr) << row.path << " lacks " << child;
        }
    }
    // Every child a wall shape names is in the wall template.
    engine::GameObject* wall = engine::Instantiate("Prefabs/Blocks/BarrierItem", root);
    // The shape table holds bare names while the template keeps the parts under entity, so bg is
    // looked up as entity/bg.
    for (const auto& [shape, names] : BarrierItem::shapeMap()) {
        for (const std::string& name : names) {
            EXPECT_NE(wall->Find("entity/" + name), nullptr) << name;
        }
    }
    // The car's clips each end with an event of their own name.
    auto* clips = driver.Find<engine::ClipAnimation>("Board/BlockItem/CarModel/TolvaBlock");
    ASSERT_NE(clips, nullptr);
    for (const char* name : {"TolvaBase", "TolvaRemove", "Tolva_0_Start", "Tolva_1_Loop", "Tolva_2_End"}) {
        const engine::AnimationClipData* clip = clips->FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        // The list has to hold an event before back() is called on it, as back() on an empty list
        // is undefined.
        ASSERT_FALSE(clip->events.empty()) << name;
        EXPECT_EQ(clip->events.back().name, name);
        // The event has to sit exactly at the clip's end. The car's rope, for one, appears only
        // when TolvaBase is over, and an earlier event would announce the end too soon.
        EXPECT_FLOAT_EQ(clip->events.back().time, clip->length) << name;
    }
}

TEST_F(CarTemplates, ColourMaterialsAndSpritesExistForEveryColour)
{
    // The bound is written by hand and covers values 0 to 11. A colour added after them is not
    // checked until it is raised.
    for (int value = 0; value < 12; ++value) {
        const auto color = static_cast<BlockColor>(value);
        for (const std::string& path :
             {CarRules::PlombBlockMaterialPath(color), CarRules::PlombyRollMaterialPath(color),
              CarRules::ShearMaterialPath(color), CarRules::LegoMaterialPath(color)}) {
            EXPECT_NE(engine::Material::Load(path), nullptr) << path;
        }
        const auto display = BlockGameColorConst::GetColor(color);
        const engine::Color body = engine::Material::Load(CarRules::PlombBlockMaterialPath(color))->GetColor();
        // The material's colour and the colour table are kept separately and have to agree. The
        // tolerance of 1/255 is one step of an 8-bit channel, which allows for rounding; alpha is
        // not compared.
        EXPECT_NEAR(body.r, display[0], 1.0 / 255) << value;
        EXPECT_NEAR(body.g, display[1], 1.0 / 255) << value;
        EXPECT_NEAR(body.b, display[2], 1.0 / 255) << value;
        EXPECT_TRUE(engine::Resources::Exists(CarRules::TrashSpritePath(color, 1)));
        EXPECT_TRUE(engine::Resources::Exists(CarRules::SlotBarSpritePath(color)));
    }
    EXPECT_TRUE(engine::Resources::Exists(CarRules::HiddenTrashSpritePath(1)));
    EXPECT_TRUE(engine::Resources::Exists(std::string(CarRules::kSegmentSpritePath)));
}

} // namespace

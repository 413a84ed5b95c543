// A box view's number, covers, base material and styles, on a box of the scene's template.

#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextGraphic.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

using AntBoxViewTest = AntSceneTest;

// No frames are stepped here: the number, the covers and the materials must be right as soon as
// each call returns.
TEST_F(AntBoxViewTest, NumberCoversAndBaseMaterialFollowTheBox)
{
    LoadScene();
    engine::GameObject* object = engine::Instantiate("AntScene/Prefabs/AntBox");
    ASSERT_NE(object, nullptr);
    AntBoxView& box = object->AddComponent<AntBoxView>();
    box.Setup(2, 5, engine::Vector3(1, 2, 3), 4);
    EXPECT_EQ(box.GetTransform().Position(), engine::Vector3(1, 2, 3));
    // The last argument of Setup is the number shown on the box.
    EXPECT_EQ(driver->ReadLabel(object->Find("Model/AntNumber")->Path()), "4");
    box.UpdateAntCount(0);
    // A count of zero hides the number object instead of showing "0"; the next positive count has
    // to switch it on again.
    EXPECT_FALSE(object->Find("Model/AntNumber")->ActiveSelf());
    box.UpdateAntCount(3);
    EXPECT_TRUE(object->Find("Model/AntNumber")->ActiveSelf());
    EXPECT_EQ(box.NumberText()->Text(), "3");

    // Two covers go on, and the model stays hidden until the last is off. RevealColor takes one
    // away, which leaves one.
    box.SetupQuestionMark();
    box.SetupFrozen();
    box.RevealColor();
    EXPECT_FALSE(object->Find("Model")->ActiveSelf()) << "one cover is still on";
    box.RevealFrozen();
    box.RemoveCoverOverlay();
    EXPECT_TRUE(object->Find("Model")->ActiveSelf());
    // The count must end at exactly zero after the remaining calls, not below it.
    EXPECT_EQ(box.CoverOverlayCount(), 0);

    auto* renderer = object->Find("Model")->GetComponent<engine::MeshRenderer>();
    const auto outline = engine::Material::Load("AntScene/Materials/BoxOutline");
    const auto colour = engine::Material::Load("Ant/BoxMat/AntBoxColor_7");
    // The base material sits at index 0 and the outline behind it. SetBaseMaterial may replace
    // only the first, or an outlined box would lose its outline on recolouring.
    renderer->SetSharedMaterials({engine::Material::Load("Ant/BoxMat/AntBoxColor_5"), outline});
    AntBoxView::SetBaseMaterial(*renderer, colour);
    EXPECT_EQ(renderer->GetSharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{colour, outline}));
}

TEST_F(AntBoxViewTest, StylesSwitchCollidersOutlineAndNumberAlphaByTheModelsTable)
{
    LoadScene();
    engine::GameObject* object = engine::Instantiate("AntScene/Prefabs/AntBox");
    AntBoxView& box = object->AddComponent<AntBoxView>();
    box.Setup(0, 3, engine::Vector3(), 2);
    const BoxStyleApplicator styles(engine::Material::Load("AntScene/Materials/BoxOutline"), nullptr);
    const auto* collider = object->GetComponent<engine::Collider>();
    struct Row {
        BoxStyle style;
        bool collider;
        bool outlined;
        float alpha;
    };
    // One box runs through all rows, so their order matters. PairReady comes twice to show that
    // the outline is not added again. Head keeps whatever outline it finds: present after
    // PairReady, absent after Dimmed.
    for (const Row& row :
         {Row{BoxStyle::EntryDisabled, false, false, 0.135f}, Row{BoxStyle::PairReady, true, true, 1.0f},
          Row{BoxStyle::PairReady, true, true, 1.0f}, Row{BoxStyle::Head, true, true, 1.0f},
          Row{BoxStyle::Dimmed, true, false, 0.135f}, Row{BoxStyle::Head, true, false, 1.0f},
          Row{BoxStyle::PipeFrozen, false, true, 1.0f}, Row{BoxStyle::InSlot, false, false, 1.0f}}) {
        EXPECT_TRUE(styles.Apply(&box, row.style));
        // Names the failing row by the number of its style, since the checks share the same lines.
        const std::string label = "style " + std::to_string(static_cast<int>(row.style));
        EXPECT_EQ(collider->Enabled(), row.collider) << label;
        EXPECT_EQ(styles.HasOutline(&box), row.outlined) << label;
        EXPECT_FLOAT_EQ(box.NumberText()->GetColor().a, row.alpha) << label;
    }
    // InSlot came last and removes the outline, so only the base material remains.
    const auto& materials = object->Find("Model")->GetComponent<engine::MeshRenderer>()->GetSharedMaterials();
    EXPECT_EQ(materials.size(), 1u) << "the outline pass is added once and removed whole";

    // This predicate answers true for every box, which puts the box in a pipe as far as the
    // applicator knows. Head is then refused and PipeFrozen still accepted.
    const BoxStyleApplicator piped(nullptr, [](const AntBoxView*) { return true; });
    EXPECT_FALSE(piped.Apply(&box, BoxStyle::Head)) << "a box inside a pipe keeps its pipe style";
    EXPECT_TRUE(piped.Apply(&box, BoxStyle::PipeFrozen));
}

} // namespace
} // namespace ant_view_test

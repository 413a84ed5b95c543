// The scene text label: its text and its own copy of a font material.

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneTextLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SceneTextLabel, EachLabelChangesOnlyItsOwnCopyOfTheFontMaterial)
{
    const std::filesystem::path resources = std::filesystem::temp_directory_path() / "scene_text_label_resources";
    // The folder and files must be in place before the driver, which is given this folder to load
    // from. Each ofstream is a temporary, so its file is closed at the end of the statement.
    std::filesystem::create_directories(resources / "Materials" / "Fonts");
    std::ofstream(resources / "Materials" / "Fonts" / "Count.json")
        << R"({"shader": "UI/Default Font", "colors": {"_FaceColor": "#FF0000FF"}, "floats": {"_OutlineWidth": 0.2, "_FaceDilate": 0.1}, "keywords": ["OUTLINE_ON"]})";
    std::ofstream(resources / "Counts.json") << R"({"name": "Counts", "children": [
               {"name": "a", "rect": {}, "components": [{"type": "SceneTextLabel", "text": "3", "material": "Materials/Fonts/Count"}]},
               {"name": "b", "rect": {}, "components": [{"type": "SceneTextLabel", "text": "3", "material": "Materials/Fonts/Count"}]}]})";
    engine::testing::Driver driver(resources);
    engine::GameObject* counts = engine::Instantiate("Counts");
    ASSERT_NE(counts, nullptr);
    driver.Step(1);
    auto* a = counts->Find("a")->GetComponent<engine::SceneTextLabel>();
    auto* b = counts->Find("b")->GetComponent<engine::SceneTextLabel>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(driver.ReadLabel("Counts/a"), "3");
    EXPECT_EQ(a->FaceColor(), engine::Color::Red());
    EXPECT_TRUE(a->OutlineEnabled());
    EXPECT_FALSE(a->HasOwnFontMaterial());
    // Both labels point at the very same material until one of them is changed.
    EXPECT_EQ(a->FontSharedMaterial(), b->FontSharedMaterial());

    // The first setter gives the label a copy of its own, and the later ones go on changing that
    // copy.
    a->SetFaceColor({0.326f, 0.279f, 0.387f, 1});
    a->SetOutlineWidth(0);
    a->SetFaceDilate(0.5f);
    a->SetOutlineEnabled(false);
    EXPECT_TRUE(a->HasOwnFontMaterial());
    EXPECT_EQ(a->FaceColor(), (engine::Color{0.326f, 0.279f, 0.387f, 1}));
    EXPECT_FLOAT_EQ(a->FaceDilate(), 0.5f);
    EXPECT_FALSE(a->OutlineEnabled());
    // The other label and the shared material are untouched.
    EXPECT_EQ(b->FaceColor(), engine::Color::Red());
    EXPECT_TRUE(b->OutlineEnabled());
    EXPECT_FLOAT_EQ(b->OutlineWidth(), 0.2f);
    EXPECT_EQ(engine::Material::Load("Materials/Fonts/Count")->GetColor("_FaceColor"), engine::Color::Red());

    // Only a dilate is left in the layout: the outline is off.
    const engine::TextLayoutSettings settings = a->LayoutSettings({0, 0, 100, 100});
    // Both the width of 0 and the switched-off outline apply here, while the dilate of 0.5 still
    // reaches the layout.
    EXPECT_EQ(settings.style.outline64, 0);
    EXPECT_GT(settings.style.dilate64, 0);

    // A copy starts on the original's material and changes only its own.
    engine::GameObject* copy = engine::Instantiate(*counts->Find("a"), counts);
    auto* c = copy->GetComponent<engine::SceneTextLabel>();
    // The original already has its own material, yet the new label does not count as owning one.
    // Its first change must therefore make a fresh copy, or the 0.9 would show up in the original
    // as well.
    EXPECT_FALSE(c->HasOwnFontMaterial());
    c->SetFaceDilate(0.9f);
    EXPECT_FLOAT_EQ(a->FaceDilate(), 0.5f);

    // The cached font material goes together with the files it was loaded from, so that a later
    // load in the same process doesn't find it.
    engine::Material::ClearCache();
    std::filesystem::remove_all(resources);
}

TEST(SceneTextLabel, WithoutAMaterialItStartsOnTheDefault)
{
    engine::testing::Driver driver;
    engine::GameObject& object = engine::RectTransform::CreateObject("Text", nullptr).GetGameObject();
    auto& label = object.AddComponent<engine::SceneTextLabel>();
    // The default is a single material shared by labels that name none, which is why the last
    // check looks at it directly.
    EXPECT_EQ(label.FontSharedMaterial(), engine::SceneTextLabel::DefaultFontMaterial());
    EXPECT_EQ(label.FaceColor(), engine::Color::White());
    EXPECT_FALSE(label.OutlineEnabled());
    label.SetOutlineEnabled(true);
    // Switching the outline on must set the keyword on the label's copy; on the shared default it
    // would outline other labels too.
    EXPECT_FALSE(engine::SceneTextLabel::DefaultFontMaterial()->IsKeywordEnabled("OUTLINE_ON"));
}

} // namespace

namespace {

TEST(SceneTextLabel, TemplatesAndCodeSetItsSizeAndNoPressOrRayEverHitsIt)
{
    const std::filesystem::path resources = std::filesystem::temp_directory_path() / "scene_text_label_size";
    // Succeeds if the folder is already there, and opening the file for writing replaces its old
    // text, so the test can run repeatedly.
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "Count.json") << R"({"name": "Count", "rect": {},
        "components": [{"type": "SceneTextLabel", "text": "12", "size": [1.5, 0.5]}]})";
    engine::testing::Driver driver(resources);
    engine::GameObject* count = engine::Instantiate("Count");
    ASSERT_NE(count, nullptr);
    auto* label = count->GetComponent<engine::SceneTextLabel>();
    EXPECT_EQ(label->Size(), engine::Vector2(1.5f, 0.5f));
    // The label's size is kept as the rectangle's size delta, so setting one has to show in the
    // other.
    label->SetSize({2.0f, 1.0f});
    EXPECT_EQ(engine::RectTransform::Of(*count)->SizeDelta(), engine::Vector2(2.0f, 1.0f));
    // Asks the label directly, while the check at the end goes through the driver's own look-up at
    // the same point. Both must miss it, although the label can still be found by its path.
    EXPECT_FALSE(label->Raycast(engine::Vector2(360, 640), nullptr));
    driver.Step(1);
    EXPECT_EQ(driver.ReadLabel("Count"), "12") << "found by the label look-ups";
    EXPECT_EQ(driver.ObjectAt(engine::Vector2(360, 640)), nullptr);
}

} // namespace

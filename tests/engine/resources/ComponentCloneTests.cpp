// Every engine component that a shipped template uses, built from a template that sets each of its
// fields and then cloned: the copy holds the same fields. A field a template sets but a copy drops
// is lost on every clone without a message; this is where it shows.

#include "engine/anim/AnimationTicker.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/SkeletonHolder.h"
#include "engine/core/ComponentFields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/SceneTextLabel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/support/TemplateFieldsCheck.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine_test::CloneCase;
using engine_test::FieldsOf;

// Graphic and text fields shared by the rows of the graphics.
constexpr const char* kGraphic = R"("color": "#80FF4020", "raycastTarget": false, "material": "Materials/Wall")";
// The text carries a tag pair and a non-ASCII character while richText is off, so the string
// itself has to come through a copy unchanged. Best-fit sizes run from 12 to 30, and fontSize is
// 31, so the three sizes stay distinct.
constexpr const char* kText = R"("text": "<b>十</b>", "fontSize": 31, "font": "Title", "richText": false,
    "lineSpacing": 1.5, "alignment": "LowerRight", "resizeTextForBestFit": true, "resizeTextMinSize": 12,
    "resizeTextMaxSize": 30)";
// targetGraphic is an object name, not a value: it has to match the "Graphic" object among the
// targets of ACloneHoldsEveryFieldItsTemplateSet. Rename one and the other must follow.
constexpr const char* kSelectable = R"("interactable": false, "transition": "None", "targetGraphic": "Graphic")";
// Four different padding numbers, so two sides swapped on the way would not pass for the same
// padding.
constexpr const char* kLayoutGroup = R"("padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter")";
// Shared by the horizontal and the vertical layout group. Spacing is a single number here; the
// grid's is a pair, which is why the grid row spells its own.
constexpr const char* kHorizontalOrVertical = R"("spacing": 7, "childForceExpandWidth": false,
    "childForceExpandHeight": false, "childControlWidth": false, "childControlHeight": false,
    "childScaleWidth": true, "childScaleHeight": true, "reverseArrangement": true)";
// Serves as the whole field text of MeshRenderer and ParticleSystemRenderer, and as the first part
// of SpriteRenderer's.
constexpr const char* kRenderer = R"("material": "Materials/Wall", "sortingOrder": 4, "sortingLayerName": "Top")";

// Puts ", " between fragments of JSON members, giving the inside of an object without its braces:
// "a": 1 and "b": 2 become "a": 1, "b": 2. The parts must be non-empty and must not repeat a key,
// since nothing here checks for either.
std::string Join(std::initializer_list<std::string> parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        // The separator depends on what has been joined so far, so the first part gets none and no
        // trailing comma is left to break the JSON.
        joined += (joined.empty() ? "" : ", ") + part;
    }
    return joined;
}

// One row for each component type: its registered name, the members its template sets, and the
// fields to compare. The first argument of FieldsOf is the component and the following ones are
// the classes whose fields the row covers, so Button lists Selectable alone while Toggle lists
// Selectable and then itself. A field added to a component needs a value in the row's text too, or
// the row does not exercise it.
std::vector<CloneCase> Cases()
{
    using namespace engine;
    // These strings are static because the rows are given c_str() pointers into them: the
    // characters must outlive this function, whose result is used by its callers. They are built
    // on the first call and reused by later ones.
    static const std::string image = Join({kGraphic, R"("sprite": "icon_gold", "imageType": "Filled",
        "fillMethod": "Vertical", "fillAmount": 0.25, "fillClockwise": false, "fillOrigin": 2, "fillCenter": false,
        "preserveAspect": true, "alphaHitTestMinimumThreshold": 0.5, "pixelsPerUnitMultiplier": 2)"});
    static const std::string label = Join({kGraphic, kText});
    // Takes the plain text fields as well as its own, so both sizing ranges are set: 12 to 30 from
    // the shared text and 10 to 40 here. Different limits keep one range from being mistaken for
    // the other.
    static const std::string richLabel = Join({kGraphic, kText, R"("faceColor": "#102030FF",
        "outlineColor": "#405060FF", "outlineWidth": 0.2, "faceDilate": 0.1, "enableAutoSizing": true,
        "fontSizeMin": 10, "fontSizeMax": 40)"});
    // The text fields are the same as Label's; only the size pair is added, which is why its row
    // lists SceneTextLabel after TextGraphic.
    static const std::string sceneLabel = Join({kGraphic, kText, R"("size": [3, 4])"});
    static const std::string rawImage =
        Join({kGraphic, R"("texture": "Textures/Board", "uvRect": [0.1, 0.2, 0.5, 0.5])"});
    static const std::string button = kSelectable;
    // Both references resolve by name among the targets. The "Group" object there has
    // allowSwitchOff set, in keeping with a toggle that is off and has no other toggle beside it.
    static const std::string toggle = Join({kSelectable, R"("isOn": false, "group": "Group", "graphic": "Graphic")"});
    // The text "ab" is two characters long and so within the limit of 8; a longer one could be cut
    // by the limit and no longer equal what the template says. "Text" names the target with a
    // Label, "Graphic" the one with an Image.
    static const std::string input = Join({kSelectable, R"("text": "ab", "characterLimit": 8, "readOnly": true,
        "textComponent": "Text", "placeholder": "Graphic", "contentType": "Pin")"});
    // Used by two rows, HorizontalLayoutGroup and VerticalLayoutGroup, which also compare the same
    // two classes of fields. A change here alters both cases.
    static const std::string horizontal = Join({kLayoutGroup, kHorizontalOrVertical});
    // Cell size and spacing use four different numbers, so neither swapped axes nor swapped pairs
    // can look like a faithful copy.
    static const std::string grid = Join({kLayoutGroup, R"("cellSize": [30, 40], "spacing": [5, 6],
        "constraintCount": 3, "startCorner": "LowerRight", "startAxis": "Vertical", "constraint": "FixedRowCount")"});
    // Starts from the renderer fields, not the graphic ones, so the color has to be given here;
    // its alpha of 80 hex keeps it from being fully opaque.
    static const std::string spriteRenderer = Join({kRenderer, R"("drawMode": "Sliced", "sprite": "icon_star",
        "color": "#FF000080", "flipX": true, "flipY": true, "size": [2, 3])"});
    // Its fields come from three classes, Graphic, AnimationTicker and SkeletonHolder, and the row
    // has to list all three for the ticking and skeleton fields to be compared along with the
    // color.
    static const std::string skeleton = Join({kGraphic, R"("skeletonData": "UIManager/AirshipRace/Spine/Airship",
        "initialSkin": "red", "animation": "fly", "loop": true, "timeScale": 0.5, "unscaledTime": true)"});
    // GraphicRaycaster and RectMask2D have an empty field text and no field classes: they have
    // nothing to compare, but their rows still count as cover in the first test below. The names
    // must be spelled as registered, because that test matches them as strings.
    return {
        {"BoxCollider", R"("isTrigger": true, "center": [1, 2, 3], "size": [4, 5, 6])",
         FieldsOf<BoxCollider, Collider, BoxCollider>()},
        {"BoxCollider2D",
         R"("offset": [1, 2], "isTrigger": true, "sharedMaterial": {"friction": 0.3, "bounciness": 0.6}, "size": [3, 4])",
         FieldsOf<BoxCollider2D, Collider2D, BoxCollider2D>()},
        {"Button", button.c_str(), FieldsOf<Button, Selectable>()},
        {"Camera", R"("orthographic": true, "orthographicSize": 7, "fieldOfView": 40, "nearClipPlane": 1,
            "farClipPlane": 50, "depth": 2, "cullingMask": 5, "rect": [0.1, 0.1, 0.5, 0.5], "main": true,
            "backgroundColor": "#112233FF", "clearFlags": "Depth", "aspect": 0.5)",
         FieldsOf<Camera, Camera>()},
        {"Canvas", R"("renderMode": "ScreenSpaceCamera", "worldCamera": "Camera", "planeDistance": 9,
            "sortingOrder": 3, "overrideSorting": true, "sortingLayerName": "Top", "referencePixelsPerUnit": 50)",
         FieldsOf<Canvas, Canvas>()},
        {"CanvasScaler", R"("uiScaleMode": "ScaleWithScreenSize", "screenMatchMode": "Expand", "scaleFactor": 2,
            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "referencePixelsPerUnit": 50)",
         FieldsOf<CanvasScaler, CanvasScaler>()},
        {"ClipAnimation", R"("clip": "open", "playAutomatically": true, "unscaledTime": true,
            "clips": [{"name": "open", "length": 1.5, "loop": true, "events": [{"time": 0.5, "name": "half"}]}])",
         FieldsOf<ClipAnimation, AnimationTicker, ClipAnimation>()},
        {"ContentSizeFitter", R"("horizontalFit": "PreferredSize", "verticalFit": "MinSize")",
         FieldsOf<ContentSizeFitter, ContentSizeFitter>()},
        {"EventSystem", R"("pixelDragThreshold": 25)", FieldsOf<EventSystem, EventSystem>()},
        {"FadeGroup", R"("alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true)",
         FieldsOf<FadeGroup, FadeGroup>()},
        {"GraphicRaycaster", "", FieldsOf<GraphicRaycaster>()},
        {"GridLayoutGroup", grid.c_str(), FieldsOf<GridLayoutGroup, LayoutGroup, GridLayoutGroup>()},
        {"HorizontalLayoutGroup", horizontal.c_str(),
         FieldsOf<HorizontalLayoutGroup, LayoutGroup, HorizontalOrVerticalLayoutGroup>()},
        {"Image", image.c_str(), FieldsOf<Image, Graphic, Image>()},
        {"InputField", input.c_str(), FieldsOf<InputField, Selectable, InputField>()},
        {"Label", label.c_str(), FieldsOf<Label, Graphic, TextGraphic>()},
        {"LayoutElement", R"("ignoreLayout": true, "minWidth": 1, "minHeight": 2, "preferredWidth": 3,
            "preferredHeight": 4, "flexibleWidth": 5, "flexibleHeight": 6, "layoutPriority": 7)",
         FieldsOf<LayoutElement, LayoutElement>()},
        {"LoopGridView", R"("content": "Content", "itemsPerRow": 3, "itemSize": [20, 30], "itemSpacing": [1, 2])",
         FieldsOf<LoopGridView, LoopGridView>()},
        {"LoopListView", R"("spacing": 4, "itemSize": 80, "arrangeType": "LeftToRight", "circular": true,
            "itemSnapEnable": true, "snapVelocityThreshold": 99, "smoothDumpRate": 0.1)",
         FieldsOf<LoopListView, LoopListView>()},
        {"MeshFilter", R"("mesh": "Cube")", FieldsOf<MeshFilter, MeshFilter>()},
        {"MeshRenderer", kRenderer, FieldsOf<MeshRenderer, Renderer>()},
        {"Outline", R"("effectColor": "#FF0000FF", "effectDistance": [2, -3], "useGraphicAlpha": false)",
         FieldsOf<Outline, Outline>()},
        {"ParticleSystem", R"("duration": 2, "loop": false, "startDelay": 0.5, "startLifetime": [1, 3],
            "startColor": "#00FF00FF", "playOnAwake": false, "emission": false, "rateOverTime": 20,
            "maxParticles": 50, "startSpeed": 2, "startSize": 0.5, "unscaledTime": true)",
         FieldsOf<ParticleSystem, AnimationTicker, ParticleSystem>()},
        {"ParticleSystemRenderer", kRenderer, FieldsOf<ParticleSystemRenderer, Renderer>()},
        {"RawImage", rawImage.c_str(), FieldsOf<RawImage, Graphic, RawImage>()},
        {"RectMask2D", "", FieldsOf<RectMask2D>()},
        {"RichLabel", richLabel.c_str(), FieldsOf<RichLabel, Graphic, TextGraphic, RichLabel>()},
        {"SceneTextLabel", sceneLabel.c_str(), FieldsOf<SceneTextLabel, Graphic, TextGraphic, SceneTextLabel>()},
        {"ScrollRect", R"("content": "Content", "viewport": "Graphic", "horizontal": false, "vertical": false,
            "elasticity": 0.3, "inertia": false, "decelerationRate": 0.5, "scrollSensitivity": 2,
            "movementType": "Clamped")",
         FieldsOf<ScrollRect, ScrollRect>()},
        {"SkeletonGraphic", skeleton.c_str(), FieldsOf<SkeletonGraphic, Graphic, AnimationTicker, SkeletonHolder>()},
        {"SpriteRenderer", spriteRenderer.c_str(), FieldsOf<SpriteRenderer, Renderer, SpriteRenderer>()},
        {"Toggle", toggle.c_str(), FieldsOf<Toggle, Selectable, Toggle>()},
        {"ToggleGroup", R"("allowSwitchOff": true)", FieldsOf<ToggleGroup, ToggleGroup>()},
        {"VerticalLayoutGroup", horizontal.c_str(),
         FieldsOf<VerticalLayoutGroup, LayoutGroup, HorizontalOrVerticalLayoutGroup>()},
    };
}

// The driver is a member, so it is built before SetUp runs and the components are registered while
// it is alive. GoogleTest makes a new fixture object for each test, so registration is repeated
// within one process and has to bear that.
class ComponentCloneTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterUiComponents(); }

    // Rooted at the shipped resources, not at test fixtures: the first test measures its cases
    // against the templates found there.
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

// Compares three sets of names: the rows of Cases, the types the shipped templates use, and the
// registered types. The loop goes over the registry, so a type that a template uses but this
// binary does not register is passed over, not reported.
TEST_F(ComponentCloneTest, EveryEngineComponentOfTheShippedTemplatesHasACase)
{
    std::set<std::string> covered;
    for (const CloneCase& c : Cases()) {
        covered.insert(c.type);
    }
    const std::set<std::string> used = engine_test::TypesInShippedTemplates();
    // Image acts as a probe for a usable resource directory. With an empty set of used types the
    // loop below would find no uncovered one and the test would pass without having compared
    // anything, so it stops here instead.
    ASSERT_TRUE(used.count("Image") == 1) << "no templates found under " << ANT_RESOURCES_DIR;
    // This binary registers the engine's components only, so every registered name is one of them.
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        // A registered type that no shipped template uses may go without a row; it must still pass
        // the creation and copy checks that follow.
        if (used.count(name) == 1) {
            EXPECT_EQ(covered.count(name), 1u) << name << " is used by a shipped template and has no clone case";
        }
        // A member that cannot be copied makes a defaulted copy deleted, and the type silently uncloneable.
        const std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(name);
        // An assertion, not an expectation, because the next line dereferences the component.
        ASSERT_NE(made, nullptr) << name;
        EXPECT_NE(engine::ComponentRegistry::Clone(*made), nullptr) << name << " cannot be copied";
    }
}

// The names in the rows meet their objects here: "Graphic" answers targetGraphic, placeholder,
// graphic and viewport, "Text" answers textComponent, "Camera" worldCamera, "Group" a toggle's
// group, and "Content" the scroll and grid content, which needs a rect but no component. A row
// that refers to a new name needs a new target in this list.
TEST_F(ComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Targets for the fields that name other objects by path.
    const std::string targets = R"([
        {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Group", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}]},
        {"name": "Content", "rect": {}}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

// Has no fields and is not registered: the reference tests need only a component whose address can
// be compared.
struct Target : engine::Component {};

// A BoundRef holds a path and the reference found by it. The two halves cover its copy rule: with
// an empty path the reference is copied, because nothing else could restore it; with a path the
// copy keeps the path and starts with a null reference, so a clone does not go on pointing at the
// original's object.
TEST_F(ComponentCloneTest, ABoundReferenceIsKeptByACopyOnlyWhenCodeSetIt)
{
    GameObject& object = GameObject::Create("Holder");
    Target& target = object.AddComponent<Target>();

    // The path is left empty, which is what marks this reference as set by code.
    engine::BoundRef<Target> setByCode;
    setByCode.ref = engine::Ref<Target>(&target);
    const engine::BoundRef<Target> codeCopy = setByCode;
    EXPECT_EQ(codeCopy.ref.Get(), &target) << "nothing to bind it again from";
    EXPECT_TRUE(codeCopy == setByCode);

    engine::BoundRef<Target> named;
    named.path = "Holder";
    named.ref = engine::Ref<Target>(&target);
    const engine::BoundRef<Target> namedCopy = named;
    EXPECT_EQ(namedCopy.path, "Holder");
    EXPECT_EQ(namedCopy.ref.Get(), nullptr) << "a copy binds its own path again";
    // The references differ at this point, one null and one pointing at the target, so equality of
    // named bindings has to rest on the path. Otherwise a correct copy would count as changed
    // until it was bound.
    EXPECT_TRUE(namedCopy == named) << "the same binding";
}

// RuntimeOnly has two separate rules: constructing from another wrapper gives a freshly
// initialized value, and assigning from another wrapper leaves the receiver as it was. Assigning a
// plain value of the wrapped type still stores it.
TEST_F(ComponentCloneTest, RuntimeStateStartsAfreshInACopyAndSurvivesAnAssignment)
{
    struct Runtime {
        std::vector<int> pending;
        // A default other than zero, so that running the member initializers can be told apart
        // from merely clearing the memory.
        int count = 3;
    };
    engine::RuntimeOnly<Runtime> state;
    state.pending = {1, 2};
    state.count = 9;
    const engine::RuntimeOnly<Runtime> copy = state;
    EXPECT_TRUE(copy.pending.empty());
    EXPECT_EQ(copy.count, 3) << "its own defaults, not zero";

    engine::RuntimeOnly<Runtime> other;
    other.count = 5;
    // The three numbers tell the outcomes apart: 9 would mean the state was copied, 3 that it was
    // reset, and 5 that it was left alone.
    other = state;
    EXPECT_EQ(other.count, 5) << "another component's state is not taken over";

    // A wrapped handle or flag is still set as one.
    GameObject& object = GameObject::Create("Holder");
    engine::RuntimeOnly<engine::Ref<Target>> bound;
    // The right-hand side is a plain Ref, not a RuntimeOnly, so this takes the assignment that
    // stores a value.
    bound = engine::Ref<Target>(&object.AddComponent<Target>());
    EXPECT_TRUE(bound);
    EXPECT_FALSE(engine::RuntimeOnly<engine::Ref<Target>>(bound));
    engine::RuntimeOnly<bool> ended;
    ended = true;
    EXPECT_TRUE(ended);
    // The wrapper also reads as a bool, so a construction through that value would give true.
    // False shows that the copy constructor was chosen and the flag started afresh.
    EXPECT_FALSE(engine::RuntimeOnly<bool>(ended));
}

} // namespace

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

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;

// ----- the members of a Fields struct, one by one -----

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Stands in for any member when counting how many initialisers an aggregate takes. An optional takes
// it through its own converting constructor, so offering one too would be ambiguous.
struct AnyMember {
    template <class T>
    requires(!IsOptional<T>::value) operator T() const;
};

template <class F, class... Taken>
constexpr std::size_t MemberCount()
{
    if constexpr (requires { F{Taken{}..., AnyMember{}}; }) {
        return MemberCount<F, Taken..., AnyMember>();
    } else {
        return sizeof...(Taken);
    }
}

// The members of an aggregate as a tuple of references.
template <class F>
auto Members(const F& fields)
{
    constexpr std::size_t n = MemberCount<F>();
    static_assert(n >= 1 && n <= 16, "a Fields struct of 1 to 16 members");
    if constexpr (n == 1) {
        const auto& [m0] = fields;
        return std::tie(m0);
    } else if constexpr (n == 2) {
        const auto& [m0, m1] = fields;
        return std::tie(m0, m1);
    } else if constexpr (n == 3) {
        const auto& [m0, m1, m2] = fields;
        return std::tie(m0, m1, m2);
    } else if constexpr (n == 4) {
        const auto& [m0, m1, m2, m3] = fields;
        return std::tie(m0, m1, m2, m3);
    } else if constexpr (n == 5) {
        const auto& [m0, m1, m2, m3, m4] = fields;
        return std::tie(m0, m1, m2, m3, m4);
    } else if constexpr (n == 6) {
        const auto& [m0, m1, m2, m3, m4, m5] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5);
    } else if constexpr (n == 7) {
        const auto& [m0, m1, m2, m3, m4, m5, m6] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6);
    } else if constexpr (n == 8) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7);
    } else if constexpr (n == 9) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8);
    } else if constexpr (n == 10) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9);
    } else if constexpr (n == 11) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10);
    } else if constexpr (n == 12) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11);
    } else if constexpr (n == 13) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12);
    } else if constexpr (n == 14) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13);
    } else if constexpr (n == 15) {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14);
    } else {
        const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = fields;
        return std::tie(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
    }
}

// The member numbers at which two Fields are equal (same) or differ (!same).
template <class F>
std::vector<std::size_t> MembersWhere(bool same, const F& a, const F& b)
{
    std::vector<std::size_t> found;
    const auto left = Members(a);
    const auto right = Members(b);
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        ((same == (std::get<I>(left) == std::get<I>(right)) ? found.push_back(I) : void()), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(left)>>());
    return found;
}

template <class T>
std::string NameOf()
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name != nullptr ? name : typeid(T).name();
    std::free(name);
    return readable;
}

std::string Numbers(const std::vector<std::size_t>& numbers)
{
    std::string text;
    for (const std::size_t n : numbers) {
        text += (text.empty() ? "#" : ", #") + std::to_string(n);
    }
    return text;
}

// Checks one level of a component's fields (its own class or one of its bases): the template set every
// member away from its default, and the copy holds the same.
template <class Level, class T>
void CheckLevel(const std::string& type, const T& original, const T& copy)
{
    const auto& read = static_cast<const Level&>(original).TemplateFields();
    const auto& copied = static_cast<const Level&>(copy).TemplateFields();
    using Fields = std::remove_cvref_t<decltype(read)>;
    const std::vector<std::size_t> atDefault = MembersWhere(true, read, Fields{});
    EXPECT_TRUE(atDefault.empty()) << type << ": the case leaves " << NameOf<Level>() << " member "
                                   << Numbers(atDefault)
                                   << " at its default; set it, so that a copy that drops it shows";
    EXPECT_TRUE(read == copied) << type << ": a copy loses " << NameOf<Level>() << " member "
                                << Numbers(MembersWhere(false, read, copied));
}

using Check = std::function<void(const std::string& type, GameObject& original, GameObject& copy)>;

// The component of type T on both objects, each level of its fields checked.
template <class T, class... Levels>
Check FieldsOf()
{
    return [](const std::string& type, GameObject& original, GameObject& copy) {
        const T* read = original.GetComponent<T>();
        const T* copied = copy.GetComponent<T>();
        ASSERT_NE(read, nullptr) << type << " was not built";
        ASSERT_NE(copied, nullptr) << type << " was not copied";
        (CheckLevel<Levels>(type, *read, *copied), ...);
    };
}

struct CloneCase {
    const char* type;
    // The component's template entry, every field set away from its default.
    const char* fields;
    Check check;
};

// Graphic and text fields shared by the rows of the graphics.
constexpr const char* kGraphic = R"("color": "#80FF4020", "raycastTarget": false, "material": "Materials/Wall")";
constexpr const char* kText = R"("text": "<b>十</b>", "fontSize": 31, "font": "Title", "richText": false,
    "lineSpacing": 1.5, "alignment": "LowerRight")";
constexpr const char* kSelectable = R"("interactable": false, "transition": "None", "targetGraphic": "Graphic")";
constexpr const char* kLayoutGroup = R"("padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter")";
constexpr const char* kHorizontalOrVertical = R"("spacing": 7, "childForceExpandWidth": false,
    "childForceExpandHeight": false, "childControlWidth": false, "childControlHeight": false,
    "childScaleWidth": true, "childScaleHeight": true, "reverseArrangement": true)";
constexpr const char* kRenderer = R"("material": "Materials/Wall", "sortingOrder": 4, "sortingLayerName": "Top")";

std::string Join(std::initializer_list<std::string> parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        joined += (joined.empty() ? "" : ", ") + part;
    }
    return joined;
}

std::vector<CloneCase> Cases()
{
    using namespace engine;
    static const std::string image = Join({kGraphic, R"("sprite": "icon_gold", "imageType": "Filled",
        "fillMethod": "Vertical", "fillAmount": 0.25, "fillClockwise": false, "fillOrigin": 2, "fillCenter": false,
        "preserveAspect": true, "alphaHitTestMinimumThreshold": 0.5, "pixelsPerUnitMultiplier": 2)"});
    static const std::string label = Join({kGraphic, kText});
    static const std::string richLabel = Join({kGraphic, kText, R"("faceColor": "#102030FF",
        "outlineColor": "#405060FF", "outlineWidth": 0.2, "faceDilate": 0.1, "enableAutoSizing": true,
        "fontSizeMin": 10, "fontSizeMax": 40)"});
    static const std::string sceneLabel = Join({kGraphic, kText, R"("size": [3, 4])"});
    static const std::string rawImage =
        Join({kGraphic, R"("texture": "Textures/Board", "uvRect": [0.1, 0.2, 0.5, 0.5])"});
    static const std::string button = kSelectable;
    static const std::string toggle = Join({kSelectable, R"("isOn": false, "group": "Group", "graphic": "Graphic")"});
    static const std::string input = Join({kSelectable, R"("text": "ab", "characterLimit": 8, "readOnly": true,
        "textComponent": "Text", "placeholder": "Graphic", "contentType": "Pin")"});
    static const std::string horizontal = Join({kLayoutGroup, kHorizontalOrVertical});
    static const std::string grid = Join({kLayoutGroup, R"("cellSize": [30, 40], "spacing": [5, 6],
        "constraintCount": 3, "startCorner": "LowerRight", "startAxis": "Vertical", "constraint": "FixedRowCount")"});
    static const std::string spriteRenderer = Join({kRenderer, R"("drawMode": "Sliced", "sprite": "icon_star",
        "color": "#FF000080", "flipX": true, "flipY": true, "size": [2, 3])"});
    static const std::string skeleton = Join({kGraphic, R"("skeletonData": "UIManager/AirshipRace/Spine/Airship",
        "initialSkin": "red", "animation": "fly", "loop": true, "timeScale": 0.5, "unscaledTime": true)"});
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

// Component type names of a template node and everything below it.
void CollectTypes(const nlohmann::json& node, std::set<std::string>& types)
{
    if (!node.is_object()) {
        return;
    }
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (component.is_object() && component.contains("type") && component["type"].is_string()) {
                types.insert(component["type"].get<std::string>());
            }
        }
    }
    for (const char* list : {"children", "roots"}) {
        if (const auto children = node.find(list); children != node.end() && children->is_array()) {
            for (const nlohmann::json& child : *children) {
                CollectTypes(child, types);
            }
        }
    }
}

std::set<std::string> TypesInShippedTemplates()
{
    std::set<std::string> types;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ANT_RESOURCES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            std::ifstream stream(entry.path());
            CollectTypes(nlohmann::json::parse(stream, nullptr, false), types);
        }
    }
    return types;
}

class ComponentCloneTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterUiComponents(); }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

TEST_F(ComponentCloneTest, EveryEngineComponentOfTheShippedTemplatesHasACase)
{
    std::set<std::string> covered;
    for (const CloneCase& c : Cases()) {
        covered.insert(c.type);
    }
    const std::set<std::string> used = TypesInShippedTemplates();
    ASSERT_TRUE(used.count("Image") == 1) << "no templates found under " << ANT_RESOURCES_DIR;
    // This binary registers the engine's components only, so every registered name is one of them.
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        if (used.count(name) == 1) {
            EXPECT_EQ(covered.count(name), 1u) << name << " is used by a shipped template and has no clone case";
        }
        // A member that cannot be copied makes a defaulted copy deleted, and the type silently uncloneable.
        const std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_NE(engine::ComponentRegistry::Clone(*made), nullptr) << name << " cannot be copied";
    }
}

TEST_F(ComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    for (const CloneCase& c : Cases()) {
        SCOPED_TRACE(c.type);
        // Targets for the fields that name other objects by path.
        const std::string text = std::string(R"({"name": "Probe", "rect": {}, "children": [
            {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
            {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
            {"name": "Camera", "components": [{"type": "Camera"}]},
            {"name": "Group", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}]},
            {"name": "Content", "rect": {}}],
            "components": [{"type": ")") +
                                 c.type + "\"" + (*c.fields != '\0' ? ", " : "") + c.fields + "}]}";
        const nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(description.is_discarded()) << text;
        std::string error;
        GameObject* original = engine::Templates::InstantiateJson(description, nullptr, c.type, &error);
        ASSERT_NE(original, nullptr) << error;
        GameObject* copy = engine::Templates::Clone(*original);
        ASSERT_NE(copy, nullptr);
        c.check(c.type, *original, *copy);
    }
}

struct Target : engine::Component {};

TEST_F(ComponentCloneTest, ABoundReferenceIsKeptByACopyOnlyWhenCodeSetIt)
{
    GameObject& object = GameObject::Create("Holder");
    Target& target = object.AddComponent<Target>();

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
    EXPECT_TRUE(namedCopy == named) << "the same binding";
}

TEST_F(ComponentCloneTest, RuntimeStateStartsAfreshInACopyAndSurvivesAnAssignment)
{
    struct Runtime {
        std::vector<int> pending;
        int count = 3;
    };
    engine::RuntimeOnly<Runtime> state;
    state.pending = {1, 2};
    state.count = 9;
    const engine::RuntimeOnly<Runtime> copy = state;
    EXPECT_TRUE(copy.pending.empty());
    EXPECT_EQ(copy.count, 3);

    engine::RuntimeOnly<Runtime> other;
    other.count = 5;
    other = state;
    EXPECT_EQ(other.count, 5);
}

} // namespace

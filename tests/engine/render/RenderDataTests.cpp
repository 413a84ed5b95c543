/*
 * Checks the data that rendering works from: meshes, shaders, materials, sprites and atlases are
 * built in code or loaded by path, then compared with exact values. Apart from the first test,
 * everything runs on a fixture whose driver reads a fixtures folder, so the expected names and
 * numbers depend on the files there. Loaded resources stay in caches shared by whoever asks for
 * the same path; the fixture empties the material cache around each test, while tests on meshes
 * and atlases empty theirs themselves. A failed load is expected to give null, with the reason in
 * the log.
 */
#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(Mesh, PrimitivesCopiesAndUvChannels)
{
    const Mesh cube = Mesh::CreateCube(0.5f);
    // Four vertices for each of six faces, not eight shared corners, so that every face can have
    // its own normals; 36 indices are 6 faces x 2 triangles x 3.
    EXPECT_EQ(cube.VertexCount(), 24u);
    EXPECT_EQ(cube.Triangles().size(), 36u);
    EXPECT_TRUE(cube.GetBounds().Size() == Vector3(0.5f, 0.5f, 0.5f));
    // The face towards the camera (-z) is wound clockwise as seen from it.
    Mesh recomputed = cube;
    recomputed.RecalculateNormals();
    // Vertex 0 belongs to the -z face. The normal is worked out from the winding, so a face wound
    // the other way would give +z here.
    EXPECT_TRUE(recomputed.Normals()[0] == Vector3::Back());

    Mesh copy = cube;
    EXPECT_NE(copy.InstanceId(), cube.InstanceId());
    std::vector<Vector3> vertices = copy.Vertices();
    vertices[0] = {5, 5, 5};
    // Setting the vertices must also refresh the bounds, as nothing else is called before they are
    // read: the maximum goes from 0.25 to 5 on each axis.
    copy.SetVertices(vertices);
    EXPECT_TRUE(copy.GetBounds().Max() == Vector3(5, 5, 5));
    EXPECT_TRUE(cube.GetBounds().Max() == Vector3(0.25f, 0.25f, 0.25f)) << "the original is untouched";

    // One entry is enough for this 24-vertex copy when set from code, and the element type gives
    // the channel its dimension. Mesh::FromJson is stricter and wants one entry per vertex.
    copy.SetUVs(2, std::vector<Vector3>{{1, 2, 3}});
    EXPECT_EQ(copy.UvDimension(2), 3);
    // Reading a channel at another width converts it: missing components become 0 and surplus ones
    // are dropped. A channel that was never set has dimension 0.
    EXPECT_TRUE(copy.GetUVs4(2)[0] == Vector4(1, 2, 3, 0));
    EXPECT_TRUE(copy.GetUVs2(2)[0] == Vector2(1, 2));
    EXPECT_EQ(copy.UvDimension(1), 0);
    {
        const engine::ScopedLogCapture log;
        EXPECT_TRUE(copy.GetUVs2(8).empty());
        EXPECT_TRUE(log.Contains("uv channel 8"));
    }
    Mesh assigned;
    const std::uint64_t id = assigned.InstanceId();
    // Assignment takes over the contents but not the identity: the id stays with the object, just
    // as a copy-constructed mesh gets a new one.
    assigned = copy;
    EXPECT_EQ(assigned.InstanceId(), id);
    EXPECT_EQ(assigned.VertexCount(), copy.VertexCount());

    // Writing to submesh 1 adds that submesh, and Triangles() joins the lists of both: 36 + 3 = 39
    // indices.
    copy.SetTriangles({0, 1, 2}, 1);
    EXPECT_EQ(copy.SubMeshCount(), 2);
    EXPECT_EQ(copy.Triangles().size(), 39u);
    copy.Clear();
    EXPECT_EQ(copy.VertexCount(), 0u);
    // A cleared mesh goes back to one submesh, not to none.
    EXPECT_EQ(copy.SubMeshCount(), 1);
}

// Empties the material cache on both sides of each test, so that no test is handed a material
// loaded or changed by another. The constructor body runs after the driver member is built and the
// destructor body before it is destroyed, so both clears happen while the driver exists.
class RenderDataTest : public ::testing::Test {
protected:
    RenderDataTest() { Material::ClearCache(); }
    ~RenderDataTest() override { Material::ClearCache(); }
    engine::testing::Driver driver{ANT_TEST_FIXTURES_DIR "/render/fixtures"};
};

TEST_F(RenderDataTest, ShadersLoadByResourcePathAndAMissingOneIsNothing)
{
    // The resource path and the name a shader declares are separate keys that lead to the same
    // object.
    EXPECT_EQ(engine::Shader::Load("Shaders/Hole"), engine::Shader::Find("Ant/Shader/GuideHoleMask"));
    const engine::ScopedLogCapture log;
    EXPECT_EQ(engine::Shader::Load("Shaders/Missing"), nullptr);
    // A shader without a name is refused like a missing one, but the log says why.
    EXPECT_EQ(engine::Shader::Load("Shaders/Nameless"), nullptr);
    EXPECT_TRUE(log.Contains("Shader \"Shaders/Nameless\": no shader name"));
}

TEST_F(RenderDataTest, MaterialsLoadOnceByPathAndCopiesAreTheirOwn)
{
    const std::shared_ptr<Material> rope = Material::Load("Materials/Rope");
    ASSERT_NE(rope, nullptr);
    // The same pointer, not just equal contents: everyone who loads this path shares one material,
    // so a change made through it would reach all of them.
    EXPECT_EQ(rope, Material::Load("Materials/Rope"));
    EXPECT_EQ(rope->GetShader()->Name(), "Custom/Rope");
    EXPECT_EQ(rope->GetShader(), engine::Shader::Find("Custom/Rope"));
    EXPECT_EQ(rope->RenderQueue(), 3000);
    EXPECT_TRUE(rope->GetColor() == engine::Color::Red());
    EXPECT_TRUE(rope->GetVector("_HoleCenter") == Vector4(1, 2, 0, 0));
    EXPECT_EQ(rope->MainTexture()->Name(), "rope");
    EXPECT_TRUE(rope->IsKeywordEnabled("DISSOLVE_ON"));
    // An unset float reads as 0 without failing, so only HasProperty can tell it from a float that
    // was set to 0.
    EXPECT_FALSE(rope->HasProperty("_Softness"));
    EXPECT_FLOAT_EQ(rope->GetFloat("_Softness"), 0.0f);

    Material own(*rope);
    own.SetFloat("_LerpMax_Z", 1.0f);
    EXPECT_FLOAT_EQ(rope->GetFloat("_LerpMax_Z"), 0.0f);
    EXPECT_NE(own.InstanceId(), rope->InstanceId());

    // The capture has to exist before the load, because the reason for a refusal goes to the log
    // and the caller only gets null.
    const engine::ScopedLogCapture log;
    EXPECT_EQ(Material::Load("Materials/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("floats._LerpMax_Z"));
    EXPECT_EQ(Material::Load("Materials/Missing"), nullptr);
}

TEST_F(RenderDataTest, MeshResourcesLoadOnceByPathWithTheirChannelsAndServeMeshFilters)
{
    // The fixture empties only the material cache, so this test clears the meshes itself before it
    // checks what the first load gives.
    Mesh::ClearCache();
    const std::shared_ptr<Mesh> wedge = Mesh::Load("Meshes/Wedge");
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(wedge, Mesh::Load("Meshes/Wedge"));
    EXPECT_EQ(wedge->Name(), "Wedge");
    EXPECT_FALSE(wedge->IsReadable());
    EXPECT_EQ(wedge->VertexCount(), 4u);
    EXPECT_EQ(wedge->Triangles(), (std::vector<int>{0, 2, 1, 0, 1, 3}));
    EXPECT_EQ(wedge->Normals().size(), 4u) << "normals are made when the file has none";
    EXPECT_EQ(wedge->UvDimension(0), 2);
    // Channels may leave gaps: 3 is filled while 1 is empty. Its four-component entries lose their
    // last two numbers when read through GetUVs2 below.
    EXPECT_EQ(wedge->UvDimension(3), 4);
    EXPECT_EQ(wedge->UvDimension(1), 0);
    EXPECT_EQ(wedge->GetUVs2(3)[2], Vector2(0, -1));
    EXPECT_EQ(wedge->GetBounds().Max(), Vector3(2, 1, 3));

    const engine::Json description = engine::ParseJson(R"({"name": "W", "components": [
        {"type": "MeshFilter", "mesh": "Meshes/Wedge"}]})")
                                         .value;
    engine::GameObject* object = engine::Templates::InstantiateJson(description, nullptr, "w");
    ASSERT_NE(object, nullptr);
    // A template that names a mesh by path gets it from the same cache, hence the same pointer.
    EXPECT_EQ(object->GetComponent<MeshFilter>()->GetSharedMesh(), wedge);

    const engine::ScopedLogCapture log;
    EXPECT_EQ(Mesh::Load("Meshes/BadIndex"), nullptr);
    EXPECT_TRUE(log.Contains("not a vertex"));
    EXPECT_EQ(Mesh::Load("Meshes/Missing"), nullptr);
    // Each row pairs a description with a piece of the error it must give; an empty reason marks
    // the one that must load. The refusals cover a vertex with two numbers, two uv entries for one
    // vertex, entries of mixed width, a uv of one number, two indices that make no triangle, and a
    // number as the readable flag.
    const struct {
        const char* json;
        const char* reason;
    } bad[] = {{R"({"vertices": [[0, 0]]})", "vertices[0]"},
               {R"({"vertices": [[0, 0, 0]], "normals": []})", ""},
               {R"({"vertices": [[0, 0, 0]], "uv2": [[0, 0], [1, 1]]})", "one entry per vertex"},
               {R"({"vertices": [[0, 0, 0], [1, 0, 0]], "uv2": [[0, 0], [1, 1, 1]]})", "as many as the others"},
               {R"({"vertices": [[0, 0, 0]], "uv1": [[0]]})", "2 to 4 numbers"},
               {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "triples"},
               {R"({"readable": 1})", "readable"}};
    for (const auto& row : bad) {
        std::string error;
        const std::shared_ptr<Mesh> mesh = Mesh::FromJson(engine::ParseJson(row.json).value, error);
        if (row.reason[0] == '\0') {
            EXPECT_NE(mesh, nullptr) << row.json << " (no normals listed: they are made)";
            continue;
        }
        EXPECT_EQ(mesh, nullptr) << row.json;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.json << ": " << error;
    }
}

TEST_F(RenderDataTest, ARenderersOwnMaterialAndOverridesLeaveTheSharedOneAlone)
{
    const engine::Json description = engine::ParseJson(R"({"name": "Rope", "components": [
        {"type": "MeshFilter", "mesh": "Quad"},
        {"type": "MeshRenderer", "materials": ["Materials/Rope", "Materials/Rope"], "sortingOrder": 5}]})")
                                         .value;
    // Two objects from one description: the first is changed, the second shows that what they
    // share stayed as it was.
    engine::GameObject* first = engine::Templates::InstantiateJson(description, nullptr, "rope");
    engine::GameObject* second = engine::Templates::InstantiateJson(description, nullptr, "rope");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* renderer = first->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->GetSharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->SortingOrder(), 5);

    // The first GetMaterial call gives this renderer a copy of its own and later calls return that
    // copy. Code that only reads should use GetSharedMaterial, which makes none.
    const std::shared_ptr<Material> own = renderer->GetMaterial();
    EXPECT_EQ(renderer->GetMaterial(), own) << "made once";
    own->SetColor(engine::Color::Blue());
    EXPECT_TRUE(Material::Load("Materials/Rope")->GetColor() == engine::Color::Red());
    EXPECT_EQ(second->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), Material::Load("Materials/Rope"));

    // Block values are kept on the renderer, so they can be set and dropped again without touching
    // a material.
    engine::MaterialPropertyBlock block;
    block.SetFloat("_AddColorShow", 1.0f);
    renderer->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(renderer->GetPropertyBlock().GetFloat("_AddColorShow"), 1.0f);
    renderer->ClearPropertyBlock();
    EXPECT_FALSE(renderer->HasPropertyBlock());

    // An outline pass is an extra entry appended and removed again.
    auto materials = renderer->GetSharedMaterials();
    // The list is a local copy, so the appended entry counts only once SetSharedMaterials hands
    // the list back.
    materials.push_back(std::make_shared<Material>(engine::Shader::Find("Custom/Outline")));
    renderer->SetSharedMaterials(materials);
    EXPECT_EQ(renderer->GetSharedMaterials().back()->GetShader()->Name(), "Custom/Outline");

    // The object's own mesh copy leaves the shared quad alone.
    auto* filter = first->GetComponent<engine::MeshFilter>();
    const std::shared_ptr<Mesh> shared = filter->GetSharedMesh();
    const std::shared_ptr<Mesh> mine = filter->GetMesh();
    EXPECT_NE(mine, shared);
    EXPECT_EQ(second->GetComponent<engine::MeshFilter>()->GetSharedMesh(), shared);
    // Renderer bounds are in world space: the quad is centred on its own origin, so moving the
    // object to x 10 moves the centre there too.
    first->GetTransform().SetPosition({10, 0, 0});
    EXPECT_TRUE(renderer->GetBounds().center == Vector3(10, 0, 0));
}

TEST_F(RenderDataTest, SpriteRenderersTexturesAndTheHeadlessDriver)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "cover";
    sprite->rect = {0, 0, 50, 50};
    auto& cover = engine::GameObject::Create("Cover").AddComponent<engine::SpriteRenderer>();
    cover.SetSprite(sprite);
    // 50 pixels come out as 0.5 units because a sprite that sets no pixelsPerUnit uses 100.
    EXPECT_TRUE(cover.Size() == Vector2(0.5f, 0.5f));
    cover.SetDrawMode(engine::SpriteDrawMode::Sliced);
    cover.SetSize({1.5f, 1.0f}); // three columns by two rows of half-unit cells
    EXPECT_TRUE(cover.GetBounds().Size() == Vector3(1.5f, 1.0f, 0.0f));

    // The last valid pixel of a 4 x 2 texture is (3, 1). Writes outside are dropped while reads
    // clamp: had the red write been clamped as well, it would have replaced the green at (3, 1).
    engine::Texture2D texture(4, 2);
    texture.SetPixel(3, 1, engine::Color::Green());
    texture.SetPixel(9, 9, engine::Color::Red()); // outside: ignored
    EXPECT_TRUE(texture.GetPixel(3, 1) == engine::Color::Green());
    EXPECT_TRUE(texture.GetPixel(7, 5) == engine::Color::Green()) << "reads clamp to the edge";
    texture.Apply();
    EXPECT_EQ(texture.ApplyCount(), 1);

    auto headless = std::make_shared<engine::HeadlessRenderDriver>();
    driver.App().SetRenderDriver(headless);
    driver.Step(3);
    // One frame is rendered for each step, even with nothing shown on a screen.
    EXPECT_EQ(headless->FramesRendered(), 3);
}

} // namespace

namespace {

TEST_F(RenderDataTest, SpriteAtlasesAndSpritesLoadByPath)
{
    // Atlases are cached by path and the fixture does not clear them, so this test does so at its
    // start and again at its end.
    engine::SpriteAtlas::ClearCache();
    const auto atlas = engine::SpriteAtlas::Load("SpriteAtlas/ImgAtlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas, engine::SpriteAtlas::Load("SpriteAtlas/ImgAtlas"));
    EXPECT_EQ(atlas->Name(), "ImgAtlas");
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"Items_1", "icon_gold"}));
    const auto gold = atlas->GetSprite("icon_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->rect, engine::Rect(128, 0, 64, 64)) << "the first of a repeated name wins";
    // The UVs are the rect's left, bottom, right and top as fractions of the atlas: 128/512,
    // 0/256, 192/512 and 64/256.
    EXPECT_TRUE(gold->OuterUV() == engine::Vector4(0.25f, 0, 0.375f, 0.25f));
    // A sprite listed without a size is still found, with width 0; only an unknown name gives
    // null.
    EXPECT_EQ(atlas->GetSprite("Items_1")->rect.width, 0.0f);
    EXPECT_EQ(atlas->GetSprite("Items_404"), nullptr);

    const engine::ScopedLogCapture log;
    EXPECT_EQ(engine::SpriteAtlas::Load("SpriteAtlas/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("sprites[0]: \"rect\""));
    EXPECT_EQ(engine::SpriteAtlas::Load("SpriteAtlas/Missing"), nullptr);

    const auto logo = engine::Sprites::Load("Textures/logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->name, "logo");
    EXPECT_TRUE(logo->WorldSize() == Vector2(1.5f, 0.6f));
    EXPECT_EQ(engine::Sprites::Load("Textures/none"), nullptr);
    engine::SpriteAtlas::ClearCache();
}

} // namespace

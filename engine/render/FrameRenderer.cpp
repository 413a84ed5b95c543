/*
 * Draws the scene in software into a pixel buffer: the cameras in their order, then the canvases
 * without a camera, then immediate boxes and text on top. RenderFrame walks the object tree once
 * into lists of renderers; a pass per camera turns them into items with sort keys, sorts those,
 * runs their draw callbacks and finally the camera's image effects. A camera with a target texture
 * draws there instead of on the screen. RenderScreen and RenderCamera share one static screen
 * buffer, so its content lasts until the next drawing. Glyphs are trimmed before a frame draws,
 * and the texture cache closes the frame after it.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/CanvasPainter.h"
#include "engine/render/Font/FontLibrary.h"
#include "engine/render/Font/TextLayout.h"
#include "engine/render/Frame.h"
#include "engine/render/Gui.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderCounters.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderKinds.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/raster/DrawList.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace engine::FrameRenderer {

namespace {

// The first queue that counts as transparent: a mesh pass at 2499 is opaque, one at 2500 is sorted
// with the sprites.
constexpr int kTransparentQueue = 2500;
// The lowest queue a sprite, particle system or line can have, and the fixed one of labels and
// canvases.
constexpr int kSpriteQueue = 3000;
// Toward the fixed light of the lit shader: above, a little left, in front of the scene.
const Vector3 kTowardLight = Vector3(-0.3f, 0.8f, -0.5f).Normalized();

// The renderers of the scene in hierarchy order.
struct Scene {
    // Active objects counted in hierarchy order; the places of those that draw (renderers, labels,
    // canvases), sorted by object for lookups.
    int visited = 0;
    // The second value is the object's place in the walk. HierarchyOf searches this list by
    // halves, so it must stay sorted by object.
    std::vector<std::pair<const GameObject*, int>> order;
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystemRenderer*> particles;
    std::vector<LineRenderer*> lines;
    std::vector<TextGraphic*> labels; // 3D labels: text outside any canvas
};

// std::less orders pointers to unrelated objects reliably, which a plain comparison does not
// promise. The place is ignored, so a search key may carry any number there.
bool ByObject(const std::pair<const GameObject*, int>& a, const std::pair<const GameObject*, int>& b)
{
    return std::less<const GameObject*>()(a.first, b.first);
}

// Numbers objects parent first: a root gets 0, its first child 1, that child's own child 2, the
// root's second child 3. An inactive object gets no number and ends the walk for everything below
// it.
void CollectObject(GameObject& object, Scene& scene)
{
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const int place = scene.visited++;
    bool draws = false;
    // One walk over the components, in their order (as each list wants them); most are neither
    // renderers nor labels and cost one cast each.
    object.ForEachComponent<Component>([&](Component& c) {
        Component* component = &c;
        // A canvas is not put in a list here, because it is drawn from the sorting roots, but its
        // object needs a place for CollectCanvases to look up.
        draws = draws || ComponentCast<Canvas>(component) != nullptr;
        if (auto* renderer = ComponentCast<Renderer>(component)) {
            draws = true;
            // The return leaves just this component's callback; the object's other components are
            // still visited, and its place is still recorded.
            if (!renderer->Enabled()) {
                return;
            }
            if (auto* mesh = ComponentCast<MeshRenderer>(component)) {
                scene.meshes.push_back(mesh);
            } else if (auto* sprite = ComponentCast<SpriteRenderer>(component)) {
                scene.sprites.push_back(sprite);
            } else if (auto* particles = ComponentCast<ParticleSystemRenderer>(component)) {
                scene.particles.push_back(particles);
            } else if (auto* line = ComponentCast<LineRenderer>(component)) {
                scene.lines.push_back(line);
            }
        } else if (auto* label = ComponentCast<TextGraphic>(component)) {
            draws = true;
            // Text under a canvas is drawn when that canvas is walked, so listing it here too
            // would draw it twice.
            if (label->Enabled() && label->GetCanvas() == nullptr) {
                scene.labels.push_back(label);
            }
        }
    });
    if (draws) {
        scene.order.emplace_back(&object, place);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* child = object.GetChild(i)) {
            CollectObject(*child, scene);
        }
    }
}

Scene CollectScene()
{
    Scene scene;
    // Without an application the scene stays empty, and a frame is still cleared and finished.
    if (Application* app = Application::Instance()) {
        for (GameObject* root : app->RootObjects()) {
            CollectObject(*root, scene);
        }
    }
    std::sort(scene.order.begin(), scene.order.end(), ByObject);
    return scene;
}

// Normals averaged over the vertices that share a position.
std::vector<Vector3> WeldedNormals(const Mesh& mesh)
{
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    // At a cube corner the three face normals (1, 0, 0), (0, 1, 0) and (0, 0, 1) add up to (1, 1,
    // 1), so all three vertices get about (0.58, 0.58, 0.58). The keys compare exactly: positions
    // that differ by a rounding error are not welded.
    std::map<std::tuple<float, float, float>, Vector3> sums;
    for (std::size_t i = 0; i < positions.size() && i < normals.size(); ++i) {
        sums[{positions[i].x, positions[i].y, positions[i].z}] += normals[i];
    }
    std::vector<Vector3> welded(normals.size());
    for (std::size_t i = 0; i < welded.size() && i < positions.size(); ++i) {
        welded[i] = sums[{positions[i].x, positions[i].y, positions[i].z}].Normalized();
    }
    return welded;
}

bool Sees(const Camera& camera, const GameObject& object)
{
    const int layer = object.Layer();
    // The mask has one bit per layer: a mask of 5 shows layers 0 and 2. The range test comes first
    // because shifting a 32-bit value by a negative number or by 32 and more is undefined.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(camera.CullingMask()) >> layer) & 1u) != 0;
}

// The target holds premultiplied colours, so a clear colour has to be multiplied by its own alpha
// before it is written.
std::uint32_t Premultiplied(const Color& c)
{
    const Color32 b(c);
    return raster::Premultiply(raster::PackRgba(b.r, b.g, b.b, b.a));
}

// One thing a camera draws, with the keys it sorts by.
struct Item {
    int layer = 0;
    int order = 0;
    // Stays 0 for opaque mesh passes, whose sorting does not look at it.
    float distance = 0.0f;
    int queue = 0;
    int hierarchy = 0;
    // The callbacks hold the pass and the renderers by plain pointer, so they must run while the
    // pass lives and before the scene changes; Run collects and calls them in one go.
    std::function<void()> draw;
};

// Draws one camera into one target. It keeps references to the camera, the target and the
// collected scene, which must outlive it.
class CameraPass {
public:
    CameraPass(Camera& camera, raster::PixelBuffer& target, int scale, const Scene& scene, OwnerBuffer* owners)
        : m_Camera(camera),
          m_Target(target),
          m_View(CameraView::Of(camera, static_cast<float>(scale))),
          m_Raster(target),
          m_Scene(scene),
          m_Owners(owners)
    {}

    void Run(const std::vector<CanvasSortingRoot>& roots)
    {
        Clear();
        std::vector<Item> opaque;
        std::vector<Item> transparent;
        CollectMeshes(opaque, transparent);
        CollectSprites(transparent);
        CollectParticles(transparent);
        CollectLines(transparent);
        CollectLabels(transparent);
        CollectCanvases(roots, transparent);
        // Opaque items ignore sorting layer, order and distance, since the depth test settles
        // which of them is in front. The sort just makes the sequence the same from frame to
        // frame.
        std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            return std::make_pair(a.queue, a.hierarchy) < std::make_pair(b.queue, b.hierarchy);
        });
        // Layer, order and distance go through the rule canvases sort by, so sprites and canvases
        // mix correctly. Queue and then hierarchy place break a full tie: of two sprites alike in
        // everything but places 4 and 7, the one at 7 is drawn later and lands on top.
        std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
            if (std::make_pair(a.layer, a.order) != std::make_pair(b.layer, b.order) || a.distance != b.distance) {
                return CanvasOrder::DrawsBefore(a.layer, a.order, a.distance, b.layer, b.order, b.distance);
            }
            return std::make_pair(a.queue, a.hierarchy) < std::make_pair(b.queue, b.hierarchy);
        });
        for (const Item& item : opaque) {
            item.draw();
        }
        for (const Item& item : transparent) {
            item.draw();
        }
        // Effects work on the finished picture, so they come after both lists are drawn.
        RunImageEffects();
    }

private:
    // The 0 in the search key is ignored by the comparison. An object that has no recorded place
    // sorts as place 0.
    int HierarchyOf(const GameObject& object) const
    {
        const auto it =
            std::lower_bound(m_Scene.order.begin(), m_Scene.order.end(), std::make_pair(&object, 0), ByObject);
        return it != m_Scene.order.end() && it->first == &object ? it->second : 0;
    }

    void Clear()
    {
        // Clearing stops at the camera's viewport, so cameras that share a target side by side do
        // not wipe each other's part.
        const raster::PixelRect area = m_View.Viewport().Intersect(m_Target.Bounds());
        switch (m_Camera.ClearFlags()) {
        case CameraClearFlags::SolidColor:
            m_Target.ClearColor(Premultiplied(m_Camera.BackgroundColor()), area);
            m_Target.ClearDepth(area);
            m_Target.ClearStencil(area);
            break;
        // Keeps the colours drawn so far but forgets their depths, so this camera's objects appear
        // over the earlier picture however far away they are.
        case CameraClearFlags::Depth:
            m_Target.ClearDepth(area);
            m_Target.ClearStencil(area);
            break;
        case CameraClearFlags::Nothing: break;
        }
    }

    void CollectMeshes(std::vector<Item>& opaque, std::vector<Item>& transparent)
    {
        for (MeshRenderer* renderer : m_Scene.meshes) {
            const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
            if (filter == nullptr || filter->GetSharedMesh() == nullptr || !Sees(m_Camera, renderer->GetGameObject())) {
                continue;
            }
            const std::shared_ptr<Mesh> mesh = filter->GetSharedMesh();
            const auto& materials = renderer->GetSharedMaterials();
            // A renderer without materials still gets one pass, with a null material and queue
            // 2000, which makes it opaque.
            const std::size_t passes = std::max<std::size_t>(1, materials.size());
            // Passes follow the materials, not the sub-meshes: a mesh of three sub-meshes with one
            // material draws just its first.
            for (std::size_t pass = 0; pass < passes; ++pass) {
                std::shared_ptr<Material> material = pass < materials.size() ? materials[pass] : nullptr;
                // Materials beyond the sub-meshes draw the last sub-mesh again (an outline pass).
                const int subMesh = std::min(static_cast<int>(pass), std::max(0, mesh->SubMeshCount() - 1));
                Item item;
                item.queue = material != nullptr ? material->RenderQueue() : 2000;
                item.layer = SortingLayer::OrderOf(renderer->SortingLayerName());
                item.order = renderer->SortingOrder();
                item.hierarchy = HierarchyOf(renderer->GetGameObject());
                const bool isOpaque = item.queue < kTransparentQueue;
                // Only transparent items sort by distance (the world bounds cost nine transforms).
                if (!isOpaque) {
                    item.distance = m_View.DistanceOf(renderer->GetBounds().center);
                }
                // Mesh and material are captured as shared pointers, which keeps them alive until
                // the item is drawn.
                item.draw = [this, renderer, mesh, material, subMesh, isOpaque] {
                    DrawMesh(*renderer, *mesh, subMesh, material.get(), isOpaque);
                };
                (isOpaque ? opaque : transparent).push_back(std::move(item));
            }
        }
    }

    void DrawMesh(const MeshRenderer& renderer, const Mesh& mesh, int subMesh, const Material* material, bool opaque)
    {
        MaterialPropertyBlock block;
        const MaterialPropertyBlock* overrides = nullptr;
        if (renderer.HasPropertyBlock()) {
            block = renderer.GetPropertyBlock();
            overrides = &block;
        }
        const ShaderKind kind = ShaderKinds::Of(material, ShaderKind::Lit);
        raster::DrawState state;
        state.depthTest = true;
        // An additive pass leaves the depth alone even in an opaque queue, so it does not hide
        // what is drawn behind it later.
        state.depthWrite = opaque && kind != ShaderKind::Additive;
        state.blend = opaque ? raster::BlendMode::Opaque : raster::BlendMode::Alpha;
        // An outline drops the faces turned to the camera. What remains of the swollen shell is
        // its far side, which the mesh covers except for a rim around its edge.
        state.cull = kind == ShaderKind::Outline ? raster::CullMode::Front : raster::CullMode::Back;
        // Applied after the defaults above, so that the shader kind and the material have the last
        // word on the state.
        ShaderKinds::Apply(kind, material, state);
        // A texture in the property block goes before the material's own.
        std::shared_ptr<Texture> texture = overrides != nullptr && overrides->HasTexture("_MainTex")
                                               ? overrides->GetTexture("_MainTex")
                                           : material != nullptr ? material->MainTexture()
                                                                 : nullptr;
        if (kind != ShaderKind::Outline) {
            state.texture = TextureCache::Get().View(texture.get());
        }
        Color tint = ShaderKinds::TintOf(material, overrides);
        float push = 0.0f;
        if (kind == ShaderKind::Outline) {
            if (material != nullptr && material->HasProperty("_OutlineColor")) {
                tint = material->GetColor("_OutlineColor");
            }
            push = material != nullptr && material->HasProperty("_OutlineWidth") ? material->GetFloat("_OutlineWidth")
                                                                                 : 0.03f;
        }
        const Matrix4x4 toWorld = renderer.GetTransform().LocalToWorldMatrix();
        const auto& positions = mesh.Vertices();
        // The outline pushes corners shared by several faces along their mean normal, so the shell
        // stays closed where a mesh splits its normals per face.
        const std::vector<Vector3> welded = kind == ShaderKind::Outline ? WeldedNormals(mesh) : std::vector<Vector3>{};
        const std::vector<Vector3>& normals = kind == ShaderKind::Outline ? welded : mesh.Normals();
        const auto& colours = mesh.Colors();
        const std::vector<Vector2> uvs = mesh.GetUVs2(0);
        std::vector<ViewVertex> vertices(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vector3 normal = i < normals.size() ? normals[i] : Vector3::Zero();
            ViewVertex& v = vertices[i];
            // The push is added before the transform, so it is in the mesh's own units: a width of
            // 0.03 on an object scaled by 2 becomes 0.06 in the world.
            v.world = toWorld.MultiplyPoint3x4(positions[i] + normal * push);
            v.uv = i < uvs.size() ? uvs[i] : Vector2::Zero();
            // Unlit and outline passes take the tint alone; the other kinds multiply it with the
            // mesh's colour where the vertex has one.
            const bool vertexColours = kind != ShaderKind::Unlit && kind != ShaderKind::Outline && i < colours.size();
            v.color = vertexColours ? colours[i] * tint : tint;
            if (kind == ShaderKind::Lit && i < normals.size()) {
                const Vector3 worldNormal = toWorld.MultiplyVector(normal).Normalized();
                // Light runs from 0.5 to 1: a surface facing the light gets 1, one at a dot
                // product of 0.6 gets 0.8, and one turned sideways or away keeps 0.5. Alpha is not
                // dimmed.
                const float light = 0.5f + 0.5f * std::max(0.0f, Vector3::Dot(worldNormal, kTowardLight));
                v.color = Color(v.color.r * light, v.color.g * light, v.color.b * light, v.color.a);
            }
            // A tint or vertex colour with a lower alpha must not make an opaque mesh see-through.
            if (opaque) {
                v.color.a = 1.0f;
            }
        }
        m_View.Draw(m_Raster, state, vertices, mesh.GetTriangles(subMesh));
    }

    void CollectSprites(std::vector<Item>& transparent)
    {
        for (SpriteRenderer* renderer : m_Scene.sprites) {
            if (renderer->GetSprite() == nullptr || !Sees(m_Camera, renderer->GetGameObject())) {
                continue;
            }
            transparent.push_back(ItemFor(*renderer, [this, renderer] { DrawSprite(*renderer); }));
        }
    }

    Item ItemFor(const Renderer& renderer, std::function<void()> draw) const
    {
        Item item;
        const auto& materials = renderer.GetSharedMaterials();
        // Raises a lower queue to 3000, so a material at 2000 sorts as 3000 while one at 3100
        // keeps its place. Sprites are put in the transparent list whatever their material says.
        item.queue = !materials.empty() && materials[0] != nullptr ? std::max(materials[0]->RenderQueue(), kSpriteQueue)
                                                                   : kSpriteQueue;
        item.layer = SortingLayer::OrderOf(renderer.SortingLayerName());
        item.order = renderer.SortingOrder();
        item.distance = m_View.DistanceOf(renderer.GetTransform().Position());
        item.hierarchy = HierarchyOf(renderer.GetGameObject());
        item.draw = std::move(draw);
        return item;
    }

    raster::DrawState TransparentState(const Material* material, ShaderKind fallback) const
    {
        raster::DrawState state;
        // Tested against the depths the opaque items left, so a mesh in front hides a sprite
        // behind it.
        state.depthTest = true;
        state.blend = raster::BlendMode::Alpha;
        ShaderKinds::Apply(ShaderKinds::Of(material, fallback), material, state);
        return state;
    }

    void DrawSprite(const SpriteRenderer& renderer)
    {
        const Sprite& sprite = *renderer.GetSprite();
        const Material* material = renderer.GetSharedMaterial().get();
        raster::DrawState state = TransparentState(material, ShaderKind::Default);
        state.texture = TextureCache::Get().View(sprite);
        // A sprite without a name is not counted as missing; there would be nothing to report it
        // by.
        if (state.texture.Empty() && !sprite.name.empty()) {
            RenderCounters::CountMissingPicture(sprite.name, renderer.GetGameObject());
        }
        const Vector2 size = renderer.Size();
        // The box is min x, min y, max x, max y around the pivot at the origin: a size of 2 by 1
        // with pivot (0.5, 0) gives -1, 0, 1, 1.
        const Vector4 box{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, (1.0f - sprite.pivot.x) * size.x,
                          (1.0f - sprite.pivot.y) * size.y};
        // Guards the divisions below against 0. Borders are in pixels, so at 100 pixels per unit a
        // border of 10 becomes 0.1 units.
        const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
        SpriteSlices slices;
        slices.box = box;
        slices.border = sprite.border / ppu;
        slices.outerUv = sprite.OuterUV();
        slices.innerUv = sprite.border.SqrMagnitude() > 0.0f ? sprite.InnerUV() : slices.outerUv;
        std::vector<SpriteQuad> quads;
        switch (renderer.DrawMode()) {
        case SpriteDrawMode::Simple:
            quads.push_back({{box.x, box.y},
                             {box.z, box.w},
                             {slices.outerUv.x, slices.outerUv.y},
                             {slices.outerUv.z, slices.outerUv.w}});
            break;
        case SpriteDrawMode::Sliced: quads = SpriteMesh::Sliced(slices); break;
        case SpriteDrawMode::Tiled:
            // The tile is the sprite's middle without its borders: 64 pixels wide with 8 on either
            // side at 100 pixels per unit makes a tile 0.48 units wide.
            quads = SpriteMesh::Tiled(slices, {(sprite.rect.width - sprite.border.x - sprite.border.z) / ppu,
                                               (sprite.rect.height - sprite.border.y - sprite.border.w) / ppu});
            break;
        }
        const Matrix4x4 toWorld = renderer.GetTransform().LocalToWorldMatrix();
        const Color colour = renderer.GetColor() * ShaderKinds::TintOf(material);
        // The corners are relative to the pivot, so a negative factor mirrors the sprite about it:
        // an extent from -0.5 to 1.5 becomes -1.5 to 0.5. The local position below keeps the
        // unflipped corner.
        const float fx = renderer.FlipX() ? -1.0f : 1.0f;
        const float fy = renderer.FlipY() ? -1.0f : 1.0f;
        std::vector<ViewVertex> vertices;
        std::vector<int> indices;
        for (const SpriteQuad& q : quads) {
            const int first = static_cast<int>(vertices.size());
            const Vector2 corners[4] = {q.min, {q.min.x, q.max.y}, q.max, {q.max.x, q.min.y}};
            const Vector2 uvs[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
            for (int k = 0; k < 4; ++k) {
                ViewVertex v;
                v.world = toWorld.MultiplyPoint3x4({corners[k].x * fx, corners[k].y * fy, 0.0f});
                v.color = colour;
                v.uv = uvs[k];
                v.local = corners[k];
                vertices.push_back(v);
            }
            // Two triangles per quad, counted from the quad's first vertex: the second quad uses
            // 4, 5, 6 and 6, 7, 4.
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
        }
        m_View.Draw(m_Raster, state, vertices, indices);
    }

    void CollectParticles(std::vector<Item>& transparent)
    {
        for (ParticleSystemRenderer* renderer : m_Scene.particles) {
            if (!Sees(m_Camera, renderer->GetGameObject())) {
                continue;
            }
            transparent.push_back(ItemFor(*renderer, [this, renderer] {
                const Material* material = renderer->GetSharedMaterial().get();
                raster::DrawState state = TransparentState(material, ShaderKind::Default);
                state.texture = material != nullptr ? TextureCache::Get().View(material->MainTexture().get())
                                                    : raster::TextureView{};
                // Particles without a material or a usable picture are drawn with the circle.
                if (state.texture.Empty()) {
                    state.texture = TextureCache::Get().View(*Sprites::Named("Shapes/Circle"));
                }
                std::vector<ViewVertex> vertices;
                std::vector<int> indices;
                // Built when the item is drawn and not once per scene, because it depends on the
                // camera's right and up directions.
                renderer->BuildMesh(m_View.Right(), m_View.Up(), vertices, indices);
                const Color tint = ShaderKinds::TintOf(material);
                for (ViewVertex& v : vertices) {
                    v.color = v.color * tint;
                }
                m_View.Draw(m_Raster, state, vertices, indices);
            }));
        }
    }

    void CollectLines(std::vector<Item>& transparent)
    {
        for (LineRenderer* renderer : m_Scene.lines) {
            if (!Sees(m_Camera, renderer->GetGameObject())) {
                continue;
            }
            Item item = ItemFor(*renderer, [this, renderer] {
                const Material* material = renderer->GetSharedMaterial().get();
                raster::DrawState state = TransparentState(material, ShaderKind::Default);
                if (material != nullptr) {
                    state.texture = TextureCache::Get().View(material->MainTexture().get());
                }
                std::vector<ViewVertex> vertices;
                std::vector<int> indices;
                renderer->BuildMesh(m_View.Forward(), vertices, indices);
                const Color tint = ShaderKinds::TintOf(material);
                for (ViewVertex& v : vertices) {
                    v.color = v.color * tint;
                }
                m_View.Draw(m_Raster, state, vertices, indices);
            });
            // Replaces the distance ItemFor took from the transform: a line's points may lie far
            // from its object, so the centre of its bounds says better how near it is.
            item.distance = m_View.DistanceOf(renderer->GetBounds().center);
            transparent.push_back(std::move(item));
        }
    }

    void CollectLabels(std::vector<Item>& transparent)
    {
        for (TextGraphic* label : m_Scene.labels) {
            if (!Sees(m_Camera, label->GetGameObject())) {
                continue;
            }
            // A 3D label has no sorting settings of its own here: it takes the Default layer and
            // order 0, and its distance places it among the others there.
            Item item;
            item.layer = SortingLayer::OrderOf("Default");
            item.queue = kSpriteQueue;
            item.distance = m_View.DistanceOf(label->GetTransform().Position());
            item.hierarchy = HierarchyOf(label->GetGameObject());
            item.draw = [this, label] {
                // The null owner buffer keeps 3D labels out of the map of tap targets.
                CanvasPainter painter(m_Target, m_View, true, nullptr);
                painter.DrawGraphic(*label, {}, true);
            };
            transparent.push_back(std::move(item));
        }
    }

    void CollectCanvases(const std::vector<CanvasSortingRoot>& roots, std::vector<Item>& transparent)
    {
        for (const CanvasSortingRoot& root : roots) {
            // A canvas bound to a camera appears in that camera alone, while a world canvas
            // appears in those whose mask holds its layer. Canvases without a camera that are not
            // in the world are left to RenderFrame.
            const bool mine = root.mode == RenderMode::ScreenSpaceCamera && root.camera == &m_Camera;
            const bool world = root.mode == RenderMode::WorldSpace && Sees(m_Camera, root.canvas->GetGameObject());
            if (!(mine || world) || !Sees(m_Camera, root.root->GetGameObject())) {
                continue;
            }
            Item item;
            item.layer = root.sortingLayer;
            item.order = root.sortingOrder;
            // A camera's own canvas brings its distance along; a world canvas has to be measured
            // from the camera now drawing.
            item.distance = mine ? root.distance : m_View.DistanceOf(root.canvas->GetTransform().Position());
            item.queue = kSpriteQueue;
            item.hierarchy = HierarchyOf(root.canvas->GetGameObject());
            // Ids only through the camera taps are seen through.
            OwnerBuffer* owners = root.camera == &m_Camera ? m_Owners : nullptr;
            // The root is copied into the callback, so the item does not depend on the list it
            // came from.
            item.draw = [this, root, owners] {
                CanvasPainter painter(m_Target, m_View, true, owners);
                CanvasOrder::Walk(root, painter);
            };
            transparent.push_back(std::move(item));
        }
    }

    void RunImageEffects()
    {
        std::vector<ImageEffect*> effects;
        for (ImageEffect* effect : m_Camera.GetGameObject().GetComponents<ImageEffect>()) {
            // The cast goes through dynamic_cast because the enabled state belongs to Component,
            // which the effect pointer alone does not offer.
            const auto* component = dynamic_cast<const Component*>(effect);
            if (component != nullptr && component->IsActiveAndEnabled()) {
                effects.push_back(effect);
            }
        }
        const raster::PixelRect area = m_View.Viewport().Intersect(m_Target.Bounds());
        // Leaves before temporary textures are taken, so a camera without effects pays for no
        // copies.
        if (effects.empty() || area.Empty()) {
            return;
        }
        // The pair is the size of the visible viewport, not of the target, so effects see the
        // camera's own picture starting at (0, 0).
        std::shared_ptr<RenderTexture> source = RenderTexture::GetTemporary(area.Width(), area.Height());
        std::shared_ptr<RenderTexture> destination = RenderTexture::GetTemporary(area.Width(), area.Height());
        auto copy = [](const raster::PixelBuffer& from, int fx, int fy, raster::PixelBuffer& to, int tx, int ty, int w,
                       int h) {
            for (int y = 0; y < h; ++y) {
                std::copy(from.ColorRow(fy + y) + fx, from.ColorRow(fy + y) + fx + w, to.ColorRow(ty + y) + tx);
            }
        };
        copy(m_Target, area.x0, area.y0, source->Buffer(), 0, 0, area.Width(), area.Height());
        source->MarkDrawn();
        for (ImageEffect* effect : effects) {
            // An effect that writes nothing passes the picture through.
            destination->Buffer().Colors() = source->Buffer().Colors();
            destination->MarkDrawn();
            effect->OnRenderImage(*source, *destination);
            // After the swap the source holds the newest picture. With two effects, the first
            // writes texture two from texture one, and the second writes texture one from texture
            // two; either way the copy after the loop reads the source.
            std::swap(source, destination);
        }
        copy(source->Buffer(), 0, 0, m_Target, area.x0, area.y0, area.Width(), area.Height());
        RenderTexture::ReleaseTemporary(source);
        RenderTexture::ReleaseTemporary(destination);
    }

    Camera& m_Camera;
    raster::PixelBuffer& m_Target;
    CameraView m_View;
    raster::Rasterizer m_Raster;
    const Scene& m_Scene;
    // Null when no owner map was asked for or when the camera draws into a texture.
    OwnerBuffer* m_Owners;
};

void DrawImmediate(raster::PixelBuffer& target, float scale)
{
    const std::vector<Gui::Entry> entries = Gui::CurrentEntries();
    if (entries.empty()) {
        return;
    }
    const CameraView view = CameraView::Overlay(scale, target.Bounds());
    raster::Rasterizer raster(target);
    const auto screenHeight = static_cast<float>(Screen::Height());
    // Entries are drawn in list order, so later ones cover earlier ones. The flip below turns an
    // entry at y 10 with height 20 on a screen 100 high into a box from 70 to 90.
    for (const Gui::Entry& entry : entries) {
        // Immediate rectangles count from the top; the screen from the bottom.
        const Rect box(entry.rect.x, screenHeight - entry.rect.y - entry.rect.height, entry.rect.width,
                       entry.rect.height);
        if (entry.box) {
            raster::DrawState panel;
            std::vector<ViewVertex> vertices(4);
            const Vector3 corners[4] = {{box.XMin(), box.YMin(), 0},
                                        {box.XMin(), box.YMax(), 0},
                                        {box.XMax(), box.YMax(), 0},
                                        {box.XMax(), box.YMin(), 0}};
            for (std::size_t i = 0; i < 4; ++i) {
                vertices[i].world = corners[i];
                vertices[i].color = Color(0.0f, 0.0f, 0.0f, 0.6f);
            }
            view.Draw(raster, panel, vertices, {0, 1, 2, 2, 3, 0});
        }
        if (entry.text.empty()) {
            continue;
        }
        TextLayoutSettings settings;
        settings.fontSize = entry.style.fontSize;
        settings.color = Color32(entry.style.textColor);
        settings.alignX = AlignmentOnAxis(entry.style.alignment, 0);
        settings.alignY = AlignmentOnAxis(entry.style.alignment, 1);
        // Wrapping stays on, as the settings default to it, so long text breaks at the entry's
        // width.
        settings.rect = box;
        const TextLayout layout = LayOutText(entry.text, settings);
        std::vector<ViewVertex> vertices;
        std::vector<int> indices;
        // Runs parallel to the vertices: the four corners of a character repeat its glyph handle.
        std::vector<std::uint32_t> glyphs;
        for (const LaidOutCharacter& c : layout.characters) {
            const int first = static_cast<int>(vertices.size());
            const Vector3 corners[4] = {
                {c.min.x, c.min.y, 0}, {c.min.x, c.max.y, 0}, {c.max.x, c.max.y, 0}, {c.max.x, c.min.y, 0}};
            // The coordinates span the whole glyph from its bottom left, and the handle tells
            // which glyph is meant.
            const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                ViewVertex v;
                v.world = corners[k];
                v.color = Color(c.color);
                v.uv = uvs[k];
                vertices.push_back(v);
                glyphs.push_back(c.glyph);
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
        }
        raster::DrawState text;
        text.shader = raster::SpanShader::Text;
        CanvasPainter::DrawGlyphs(view, raster, text, vertices, indices, glyphs);
    }
}

void DrawCameraInto(Camera& camera, int scale, const Scene& scene, const std::vector<CanvasSortingRoot>& roots,
                    raster::PixelBuffer& screen, OwnerBuffer* owners)
{
    const std::shared_ptr<RenderTexture>& texture = camera.TargetTexture();
    if (texture != nullptr) {
        // Drawn at scale 1, because the frame's scale is for the screen and the texture has its
        // own size. No owners are recorded: the map describes the pixels of the screen, not those
        // of a texture.
        CameraPass(camera, texture->Buffer(), 1, scene, nullptr).Run(roots);
        texture->MarkDrawn();
        return;
    }
    CameraPass(camera, screen, scale, scene, owners).Run(roots);
}

int g_Threads = 1;
bool g_PrepareAhead = false;

} // namespace

// Values out of range are pulled in: 0 becomes 1 and 200 becomes 64.
void SetThreads(int threads) { g_Threads = std::clamp(threads, 1, 64); }

// Turning this on allocates the screen buffer and one captured frame's storage at once, so the
// first capture does not pay for them. The screen size must be known by then; if it changes,
// RenderFrame resizes the buffer. Turning it off just clears the flag and frees nothing.
void SetPrepareAhead(bool prepare)
{
    g_PrepareAhead = prepare;
    if (!prepare) {
        return;
    }
    raster::PixelBuffer& screen = ScreenBuffer();
    if (screen.Width() != Screen::Width() || screen.Height() != Screen::Height() || !screen.HasDepth()) {
        screen.Resize(Screen::Width(), Screen::Height(), true);
    }
    Frame::ReserveStorage(Screen::Width(), Screen::Height());
}

bool PreparesAhead() { return g_PrepareAhead; }

namespace {

// Unlike CollectObject this does not stop at inactive objects, so the pictures of a hidden part of
// the tree are prepared too.
void PreparePicturesUnder(const GameObject& root, TextureCache& cache)
{
    for (Component* component : root.GetAllComponents()) {
        if (const auto* graphic = dynamic_cast<const Graphic*>(component)) {
            const auto* sheet = dynamic_cast<const SpriteSheetSource*>(graphic);
            // A sheet's upcoming sprite goes before the picture shown now, since that is the one
            // needed next.
            const std::shared_ptr<const Sprite> upcoming = sheet != nullptr ? sheet->UpcomingSheetSprite() : nullptr;
            if (upcoming != nullptr) {
                cache.View(*upcoming);
            } else {
                // The result is dropped; the call is made for the loading it starts.
                CanvasPainter::TextureOf(*graphic, graphic->GetMaterial().get());
            }
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
            if (sprite->GetSprite() != nullptr) {
                cache.View(*sprite->GetSprite());
            }
        }
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        if (const GameObject* child = root.GetChild(i)) {
            PreparePicturesUnder(*child, cache);
        }
    }
}

} // namespace

void PreparePictures(const GameObject& root)
{
    // The pictures go to the cache's workers: loading the tree does not wait for them.
    const TextureCache::ReadingAhead ahead;
    PreparePicturesUnder(root, TextureCache::Get());
}

int Threads() { return g_Threads; }

void RenderFrame(raster::PixelBuffer& target, const RenderOptions& options)
{
    // A scale below 1 counts as 1. At scale 2 a screen of 400 by 800 is drawn into 800 by 1600
    // pixels.
    const int scale = std::max(1, options.scale);
    const int width = Screen::Width() * scale;
    const int height = Screen::Height() * scale;
    // Draws recorded around this frame may still show glyphs that Trim drops.
    if (raster::DrawList* list = raster::DrawList::Recording()) {
        list->Settle();
    }
    FontLibrary::Get().Trim();
    {
        // A thread count in the options applies to this frame alone; 0 or less takes the one from
        // SetThreads.
        const int threads = options.threads > 0 ? options.threads : Threads();
        // Recorded on one thread too: what an opaque cover over the screen hides is then not drawn.
        raster::BandedScope banded(threads);
        // A buffer that already fits is kept, so repeated frames of one size do not allocate it
        // again.
        if (target.Width() != width || target.Height() != height || !target.HasDepth()) {
            target.Resize(width, height, true);
        }
        // Opaque black, so that parts no camera covers do not end up transparent in the picture.
        target.ClearColor(raster::PackRgba(0, 0, 0, 255), target.Bounds());
        target.ClearDepth(target.Bounds());
        target.ClearStencil(target.Bounds());
        if (options.owners != nullptr) {
            // Sized with the scale included, so that a place in the map matches the same pixel of
            // the target.
            options.owners->Reset(width, height);
        }
        // Collected once and shared by the cameras; objects must not be created or destroyed until
        // the frame is drawn.
        const Scene scene = CollectScene();
        const std::vector<CanvasSortingRoot> roots = CanvasOrder::SortingRoots();
        for (Camera* camera : CanvasOrder::CamerasInOrder()) {
            DrawCameraInto(*camera, scale, scene, roots, target, options.owners);
        }
        const CameraView overlay = CameraView::Overlay(static_cast<float>(scale), target.Bounds());
        for (const CanvasSortingRoot& root : roots) {
            // Roots without a camera lie over the whole screen, so they wait until the cameras are
            // done.
            if (root.camera == nullptr) {
                CanvasPainter painter(target, overlay, false, options.owners);
                CanvasOrder::Walk(root, painter);
            }
        }
        DrawImmediate(target, static_cast<float>(scale));
    }
    // Placed after the block so that this frame's banded scope has ended before the cache closes
    // the frame.
    TextureCache::Get().EndFrame();
}

// Made on first use without a size; whoever draws into it sizes it first.
raster::PixelBuffer& ScreenBuffer()
{
    static raster::PixelBuffer screen;
    return screen;
}

// The result is the shared buffer with premultiplied colours, valid until the next drawing; a
// caller that wants to keep it has to copy it, as Frame does.
raster::PixelBuffer& RenderScreen(OwnerBuffer* owners)
{
    RenderOptions options;
    options.owners = owners;
    RenderFrame(ScreenBuffer(), options);
    return ScreenBuffer();
}

// Draws this camera alone over whatever the screen buffer holds, so its clear flags decide what
// remains. Canvases without a camera and immediate entries are not drawn, and glyphs are not
// trimmed.
void RenderCamera(Camera& camera)
{
    raster::PixelBuffer& screen = ScreenBuffer();
    // A camera with its own texture does not touch the screen buffer, so the buffer is left as it
    // is.
    if (camera.TargetTexture() == nullptr &&
        (screen.Width() != Screen::Width() || screen.Height() != Screen::Height() || !screen.HasDepth())) {
        screen.Resize(Screen::Width(), Screen::Height(), true);
    }
    // The optional lets the scope be skipped on one thread while still living to the end of the
    // function when it is used. RenderFrame, in contrast, opens one for a single thread too.
    std::optional<raster::BandedScope> banded;
    if (Threads() > 1) {
        banded.emplace(Threads());
    }
    const Scene scene = CollectScene();
    DrawCameraInto(camera, 1, scene, CanvasOrder::SortingRoots(), screen, nullptr);
}

} // namespace engine::FrameRenderer

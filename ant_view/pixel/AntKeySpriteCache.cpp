/*
 * Supplies one icon sprite per key colour. Get answers from the cache, then from the pre-rendered
 * resource, and last from BakeRuntime, and stores whatever came out. BakeRuntime places a key far
 * from the scene, frames it with a temporary orthographic camera, renders it into a temporary
 * target and copies the pixels into a texture of its own. BakeScope owns the temporary objects, so
 * each return path cleans up the same way.
 */
#include "ant_view/pixel/AntKeySpriteCache.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResources.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "foundation/ui_base/Bind.h"

#include <algorithm>
#include <map>
#include <string>

namespace AntKeySpriteCache {

namespace {

constexpr const char* KeyTemplatePath = "SpecialElements/AntKey";

// A function-local static, built at the first call, so other static initialisers may use the cache
// whatever their order.
std::map<std::int32_t, std::shared_ptr<const engine::Sprite>>& Cache()
{
    static std::map<std::int32_t, std::shared_ptr<const engine::Sprite>> cache;
    return cache;
}

// Restores the active target and frees the camera, the target and the key instance whatever happens.
struct BakeScope {
    // Captured when the scope is constructed, so the scope must exist before BakeRuntime changes
    // the active target.
    std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::Active();
    std::shared_ptr<engine::RenderTexture> target;
    engine::Camera* camera = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::GameObject* key = nullptr;

    BakeScope() = default;
    BakeScope(const BakeScope&) = delete;
    BakeScope& operator=(const BakeScope&) = delete;
    // The order matters: the old target becomes active and the camera lets go of the temporary one
    // before that is released. The camera is a component of cameraObject, so it is detached before
    // its object is destroyed. Members still null mark steps that were not reached.
    ~BakeScope()
    {
        engine::RenderTexture::SetActive(previous);
        if (camera != nullptr) {
            camera->SetTargetTexture(nullptr);
        }
        if (target != nullptr) {
            engine::RenderTexture::ReleaseTemporary(target);
        }
        if (cameraObject != nullptr) {
            engine::Destroy(*cameraObject);
        }
        if (key != nullptr) {
            engine::Destroy(*key);
        }
    }
};

} // namespace

// Does not touch the cache: each direct call renders again, and only Get remembers the result.
std::shared_ptr<const engine::Sprite> BakeRuntime(std::int32_t colorId)
{
    const std::string materialPath = "Ant/PixelMat/Key_" + std::to_string(colorId);
    const bool hasTemplate = AntAssets::TemplateExists(KeyTemplatePath);
    const std::shared_ptr<engine::Material> material = AntAssets::LoadMaterial(materialPath);
    // Both resources are checked before anything is created, so this failure has nothing to undo.
    if (!hasTemplate || material == nullptr) {
        engine::Log::Error(engine::Format("[Ant] 钥匙 icon 烘焙失败(不重试):prefab={0}, Key_{1} 材质={2}", hasTemplate,
                                          colorId, material != nullptr));
        return nullptr;
    }
    BakeScope scope;
    // Handed to the scope at once, so the returns below still destroy the instance.
    scope.key = engine::Instantiate(KeyTemplatePath, BakeOrigin, engine::Quaternion::Identity(), nullptr);
    if (scope.key == nullptr) {
        return nullptr;
    }
    engine::GameObject* keyColor = Lookup<engine::GameObject>(*scope.key, "KeyColor");
    engine::MeshFilter* filter = keyColor != nullptr ? keyColor->GetComponent<engine::MeshFilter>() : nullptr;
    engine::MeshRenderer* renderer = keyColor != nullptr ? keyColor->GetComponent<engine::MeshRenderer>() : nullptr;
    if (filter == nullptr || filter->GetSharedMesh() == nullptr || renderer == nullptr) {
        engine::Log::Error("[Ant] 钥匙 icon 烘焙失败:AntKey.prefab 无 KeyColor mesh(结构变更?)");
        return nullptr;
    }
    renderer->SetSharedMaterial(material);

    // Frame the mesh: a rectangle in world x and y around the eight corners of its local bounds.
    const engine::Bounds local = filter->GetSharedMesh()->GetBounds();
    const engine::Transform& transform = keyColor->GetTransform();
    // The corners go through the child's world transform, so the template's rotation and scale
    // count in the frame. Starting from the centre gives the minimum and maximum a real point to
    // grow from.
    const engine::Vector3 centre = transform.TransformPoint(local.center);
    float minX = centre.x, maxX = centre.x, minY = centre.y, maxY = centre.y;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner choose the signs of x, y and z: corner 5 is binary 101 and
        // gives (+1, -1, +1).
        const engine::Vector3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                                   (corner & 4) != 0 ? 1.0f : -1.0f);
        const engine::Vector3 point =
            transform.TransformPoint(local.center + engine::Vector3(local.extents.x * sign.x, local.extents.y * sign.y,
                                                                    local.extents.z * sign.z));
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const float cx = (minX + maxX) * 0.5f;
    const float cy = (minY + maxY) * 0.5f;
    const float hx = (maxX - minX) * 0.5f;
    const float hy = (maxY - minY) * 0.5f;

    scope.cameraObject = &engine::GameObject::Create("AntKeySpriteBakeCam");
    // The camera stands 10 units from the key's z, which lies between the clip planes at 0.01 and
    // 50 set below.
    scope.cameraObject->GetTransform().SetPosition(engine::Vector3(cx, cy, BakeOrigin.z - 10.0f));
    engine::Camera& camera = scope.cameraObject->AddComponent<engine::Camera>();
    scope.camera = &camera;
    // Disabled so that the engine's normal frame does not draw it; the explicit Render call below
    // takes the single picture.
    camera.SetEnabled(false);
    camera.SetOrthographic(true);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Zero alpha leaves the icon transparent wherever the key does not cover it.
    camera.SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    camera.SetNearClipPlane(0.01f);
    camera.SetFarClipPlane(50.0f);
    camera.SetAspect(1.0f);
    // The orthographic size is half the view's height, and the aspect is 1, so the larger half
    // extent fits both ways. Half extents 0.5 and 0.3 give 0.5 x 1.1 + 0.01 = 0.56; the added 0.01
    // keeps the size above zero for a flat mesh.
    camera.SetOrthographicSize(std::max(hx, hy) * 1.1f + 0.01f);

    scope.target = engine::RenderTexture::GetTemporary(TextureSize, TextureSize, 24);
    camera.SetTargetTexture(scope.target);
    camera.Render();
    // ReadPixels copies from the active target, so this must come after Render and before the
    // read. The copy lets the icon outlive the temporary target.
    engine::RenderTexture::SetActive(scope.target);
    auto texture = std::make_shared<engine::Texture2D>(TextureSize, TextureSize, engine::TextureFormat::RGBA32, false,
                                                       "AntKeyIcon_" + std::to_string(colorId));
    texture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(TextureSize), static_cast<float>(TextureSize)), 0,
                        0);
    texture->Apply();
    return engine::Sprites::Create(texture, {}, engine::Vector2(0.5f, 0.5f), 100.0f);
}

// Null when neither source yields an icon, so callers must check the result.
std::shared_ptr<const engine::Sprite> Get(std::int32_t colorId)
{
    auto& cache = Cache();
    if (const auto found = cache.find(colorId); found != cache.end()) {
        return found->second;
    }
    const std::string path = "Ant/Baked2D/Key_" + std::to_string(colorId);
    std::shared_ptr<const engine::Sprite> sprite = AntAssets::LoadSprite(path);
    if (sprite == nullptr) {
        // Loading the same path as a plain texture only picks the message: it tells an image that
        // exists but is no sprite from one that is absent. Both cases go on to the bake.
        if (engine::Textures::Load(path) != nullptr) {
            engine::Log::Error(engine::Format(
                "[Ant] Baked2D/Key_{0} 存在但 Sprite 加载失败——导入类型非 Sprite?用烘焙台重拍会自动修导入设置",
                colorId));
        }
        engine::Log::Warning(engine::Format(
            "[Ant] Key_{0} 无烘焙 2D 图(Resources/Ant/Baked2D/),回退运行时离屏烘焙——可用 Ant/ModelTo2D 烘焙台补图",
            colorId));
        sprite = BakeRuntime(colorId);
    }
    // Null is stored as well, so a colour that failed costs one attempt and one set of log
    // messages until Clear.
    cache[colorId] = sprite;
    return sprite;
}

bool Contains(std::int32_t colorId) { return Cache().count(colorId) != 0; }

// Sprites already handed out stay valid through their shared pointers; the next Get of a colour
// repeats the whole lookup.
void Clear() { Cache().clear(); }

} // namespace AntKeySpriteCache

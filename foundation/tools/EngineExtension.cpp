/*
 * Edits transforms, layers, child objects and the grey look of UI parts, and searches subtrees by
 * name. The single-axis functions share three templates that read a vector, change a copy and
 * write it back whole. The scratch list of SetLayerRecursively and the grey material outlive a
 * call; both are plain globals, so functions using them must not run on several threads at once.
 */
#include "foundation/tools/EngineExtension.h"

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace EngineExtension {

namespace {

// Scratch list of SetLayerRecursively; empty between calls.
std::vector<engine::Transform*> s_CachedTransforms;
// The grey UI material once loaded.
std::shared_ptr<engine::Material> m_garyMaterial;

// Appends a parent before its children, depth first, and does not clear out. The raw pointers hold
// only as long as the subtree's transforms exist.
void CollectSubtree(engine::Transform& transform, std::vector<engine::Transform*>& out)
{
    out.push_back(&transform);
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        CollectSubtree(*transform.GetChild(i), out);
    }
}

// The edit works on a local copy, so nothing moves until SetPosition. The other axes are written
// back as read: adding 2 to x of (1, 5, 3) writes (3, 5, 3).
template <class Edit>
void EditPosition(engine::Transform& transform, Edit edit)
{
    engine::Vector3 p = transform.Position();
    edit(p);
    transform.SetPosition(p);
}

template <class Edit>
void EditLocalPosition(engine::Transform& transform, Edit edit)
{
    engine::Vector3 p = transform.LocalPosition();
    edit(p);
    transform.SetLocalPosition(p);
}

template <class Edit>
void EditLocalScale(engine::Transform& transform, Edit edit)
{
    engine::Vector3 s = transform.LocalScale();
    edit(s);
    transform.SetLocalScale(s);
}

void DestroyChildren(const engine::Transform& t)
{
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr) {
        return;
    }
    // The rising index relies on Destroy leaving the child list as it is during the loop; if
    // children left the list at once, every second one would be skipped.
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        app->Destroy(t.GetChild(i)->GetGameObject());
    }
}

} // namespace

void SetPositionX(engine::Transform& t, float v)
{
    EditPosition(t, [v](engine::Vector3& p) { p.x = v; });
}
void SetPositionY(engine::Transform& t, float v)
{
    EditPosition(t, [v](engine::Vector3& p) { p.y = v; });
}
void SetPositionZ(engine::Transform& t, float v)
{
    EditPosition(t, [v](engine::Vector3& p) { p.z = v; });
}
void AddPositionX(engine::Transform& t, float v)
{
    EditPosition(t, [v](engine::Vector3& p) { p.x += v; });
}
void AddPositionY(engine::Transform& t, float v)
{
    EditPosition(t, [v](engine::Vector3& p) { p.y += v; });
}
void AddPositionZ(engine::Transform& t, float v)
{
    EditPosition(t, [v](engine::Vector3& p) { p.z += v; });
}
// The local variants work in the parent's space, so under a moved, turned or scaled parent the
// same v leads to another place than SetPositionX.
void SetLocalPositionX(engine::Transform& t, float v)
{
    EditLocalPosition(t, [v](engine::Vector3& p) { p.x = v; });
}
void SetLocalPositionY(engine::Transform& t, float v)
{
    EditLocalPosition(t, [v](engine::Vector3& p) { p.y = v; });
}
void SetLocalPositionZ(engine::Transform& t, float v)
{
    EditLocalPosition(t, [v](engine::Vector3& p) { p.z = v; });
}
void AddLocalPositionX(engine::Transform& t, float v)
{
    EditLocalPosition(t, [v](engine::Vector3& p) { p.x += v; });
}
void AddLocalPositionY(engine::Transform& t, float v)
{
    EditLocalPosition(t, [v](engine::Vector3& p) { p.y += v; });
}
void AddLocalPositionZ(engine::Transform& t, float v)
{
    EditLocalPosition(t, [v](engine::Vector3& p) { p.z += v; });
}
void SetLocalScale(engine::Transform& t, float v) { t.SetLocalScale({v, v, v}); }
void SetLocalScaleX(engine::Transform& t, float v)
{
    EditLocalScale(t, [v](engine::Vector3& s) { s.x = v; });
}
void SetLocalScaleY(engine::Transform& t, float v)
{
    EditLocalScale(t, [v](engine::Vector3& s) { s.y = v; });
}
void SetLocalScaleZ(engine::Transform& t, float v)
{
    EditLocalScale(t, [v](engine::Vector3& s) { s.z = v; });
}
// The amount is added, not multiplied: 0.5 on a scale of 2 gives 2.5.
void AddLocalScaleX(engine::Transform& t, float v)
{
    EditLocalScale(t, [v](engine::Vector3& s) { s.x += v; });
}
void AddLocalScaleY(engine::Transform& t, float v)
{
    EditLocalScale(t, [v](engine::Vector3& s) { s.y += v; });
}
void AddLocalScaleZ(engine::Transform& t, float v)
{
    EditLocalScale(t, [v](engine::Vector3& s) { s.z += v; });
}

bool InScene(const engine::GameObject& gameObject) { return gameObject.IsInScene(); }

void SetLayerRecursively(engine::GameObject& gameObject, int layer)
{
    // CollectSubtree only appends, so the list must be empty on entry or objects of an earlier
    // call would change layer too.
    CollectSubtree(gameObject.GetTransform(), s_CachedTransforms);
    for (engine::Transform* transform : s_CachedTransforms) {
        transform->GetGameObject().SetLayer(layer);
    }
    // Clearing drops pointers that may soon dangle but keeps the vector's capacity for the next
    // call.
    s_CachedTransforms.clear();
}

// Projects onto the ground plane: the second component is the world z, and the height y is lost.
engine::Vector2 ToVector2(const engine::Vector3& vector3) { return {vector3.x, vector3.z}; }

engine::Vector3 ToVector3(const engine::Vector2& vector2) { return {vector2.x, 0.0f, vector2.y}; }

// Undoes ToVector2 when given the old height: (1, 7, 4) becomes (1, 4), and with y = 7 it is (1,
// 7, 4) again.
engine::Vector3 ToVector3(const engine::Vector2& vector2, float y) { return {vector2.x, y, vector2.y}; }

// The y of lookAtPoint2D is a world z, as in ToVector2. The direction has no height part, so the
// object faces the point level and loses any tilt it had.
void LookAt2D(engine::Transform& transform, const engine::Vector2& lookAtPoint2D)
{
    const engine::Vector3 position = transform.Position();
    const engine::Vector3 direction(lookAtPoint2D.x - position.x, 0.0f, lookAtPoint2D.y - position.z);
    // A point straight above, below or at the object gives no direction to normalise, so the
    // rotation stays. The negated test also stops NaN, for which each comparison is false.
    if (!(direction.Magnitude() > 0.0f)) {
        return;
    }
    transform.SetRotation(engine::Quaternion::LookRotation(direction.Normalized(), engine::Vector3::Up()));
}

namespace {

bool Skipped(const engine::GameObject& object, ChildSearch search)
{
    return search.skipDestroying && object.IsDestroying();
}

// The engine's look-up of a child or "a/b" path (first match at each step), honouring the search's skips.
engine::GameObject* Direct(const engine::GameObject& from, std::string_view path, ChildSearch search)
{
    if (!search.skipDestroying) {
        return from.Find(path);
    }
    const engine::GameObject* node = &from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // For "a/b" the first round takes "a" and leaves "b"; the second finds no slash, takes "b"
        // and leaves an empty path, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are passed over, so "/a//b" leads to the same object as "a/b".
        if (name.empty()) {
            continue;
        }
        const engine::GameObject* next = nullptr;
        for (std::size_t i = 0; i < node->ChildCount() && next == nullptr; ++i) {
            const engine::GameObject* child = node->GetChild(i);
            if (child != nullptr && child->Name() == name && !Skipped(*child, search)) {
                next = child;
            }
        }
        // There is no way back to an earlier step: if the first usable "a" has no "b", the path
        // fails even when a second "a" has one.
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    // An empty path, or one made of slashes only, never leaves the start; that counts as not found
    // rather than as the start itself.
    return node == &from ? nullptr : const_cast<engine::GameObject*>(node);
}

} // namespace

// Tries the whole path from root, then repeats the search from each child in order, so "a/b" is
// also found at "x/a/b". A direct match wins over deeper ones, but a deep match under the first
// child wins over a shallower one under the second.
engine::GameObject* FindChildByChild(const engine::GameObject& root, std::string_view name, ChildSearch search)
{
    if (engine::GameObject* direct = Direct(root, name, search)) {
        return direct;
    }
    if (search.directOnly) {
        return nullptr;
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        const engine::GameObject* child = root.GetChild(i);
        // Skipping a child that is being destroyed leaves out its entire subtree as well.
        if (child == nullptr || Skipped(*child, search)) {
            continue;
        }
        if (engine::GameObject* found = FindChildByChild(*child, name, search)) {
            return found;
        }
    }
    return nullptr;
}

engine::Transform* FindChildByChild(const engine::Transform& transform, std::string_view name, ChildSearch search)
{
    engine::GameObject* found = FindChildByChild(transform.GetGameObject(), name, search);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

engine::Vector3 LocalPos2WorldPos(const engine::Transform& transform) { return transform.Position(); }

const std::shared_ptr<engine::Material>& GaryMaterial()
{
    // Loaded on first use and then shared by each greyed image and label, so a change to this
    // material shows on all of them. While the pointer is null, each call tries the load again.
    if (!m_garyMaterial) {
        m_garyMaterial = engine::Material::Load("UIManager/CollectTask/UIGray");
    }
    return m_garyMaterial;
}

void SetImgGary(engine::Image* img, bool isGary)
{
    if (img != nullptr) {
        // Turning grey off sets null; a custom material the image had before is not remembered and
        // does not come back.
        img->SetMaterial(isGary ? GaryMaterial() : nullptr);
    }
}

void SetTxtGary(engine::Label* txt, bool isGary)
{
    if (txt != nullptr) {
        txt->SetMaterial(isGary ? GaryMaterial() : nullptr);
    }
}

void GrayImages(engine::GameObject* obj, bool isGray)
{
    if (obj == nullptr) {
        return;
    }
    for (engine::Image* image : obj->GetComponentsInChildren<engine::Image>()) {
        SetImgGary(image, isGray);
    }
}

void GrayTexts(engine::GameObject* obj, bool isGray)
{
    if (obj == nullptr) {
        return;
    }
    for (engine::Label* label : obj->GetComponentsInChildren<engine::Label>()) {
        SetTxtGary(label, isGray);
    }
}

// Needs no null check of its own, because both calls return early on a null obj.
void GrayUi(engine::GameObject* obj, bool isGray)
{
    GrayImages(obj, isGray);
    GrayTexts(obj, isGray);
}

void DestroyAllChild(const engine::Transform* t)
{
    if (t != nullptr) {
        DestroyChildren(*t);
    }
}

void RemoveAllChildren(const engine::Transform& transform) { DestroyChildren(transform); }

void ShowOrHideAllChild(const engine::Transform* t, bool bShow)
{
    if (t == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < t->ChildCount(); ++i) {
        // Only the direct children's own flags are set; deeper objects keep theirs.
        t->GetChild(i)->GetGameObject().SetActive(bShow);
    }
}

void ShowChildByCount(const engine::Transform& t, int nNum)
{
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        // The index is cast to int so that a negative nNum hides all children; in an unsigned
        // comparison -1 would become huge and show them all. With 5 children and nNum = 2,
        // children 0 and 1 are shown and 2 to 4 hidden.
        t.GetChild(i)->GetGameObject().SetActive(static_cast<int>(i) < nNum);
    }
}

} // namespace EngineExtension

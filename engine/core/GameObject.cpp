/*
 * Keeps the tree of scene objects and runs the component hooks that follow from changes to it. A
 * parent owns its children and the application owns the roots; a tree still being built belongs to
 * its builder and stays out of the scene until Attach links it. Attaching, moving and switching an
 * object first change the links or flags and then call UpdateHierarchyActivation, which compares
 * the state the object should have with the one it has and runs Awake, OnEnable or OnDisable for
 * the difference. Hooks may change the tree or the components, so the walks look at the state
 * again as they go.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Application.h"
#include "engine/core/HookCall.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

Application& App()
{
    Application* app = Application::Instance();
    assert(app != nullptr && "scene objects need a running Application");
    return *app;
}

} // namespace

GameObject::GameObject(std::string name) : m_Name(std::move(name))
{
    // Built directly and not through AddComponentInstance, so it runs no hooks, and it takes slot
    // 0 of the list, which SetTransformInstance relies on.
    auto transform = std::make_unique<Transform>();
    transform->m_GameObject = this;
    transform->m_IsTransform = true;
    static const std::uint32_t kTransformClass = detail::ClassNumberOf(typeid(Transform));
    transform->m_ClassNumber = kTransformClass;
    m_Transform = transform.get();
    m_Components.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Children go first so that a child's destructor never sees a half-destroyed parent.
    m_Children.Clear();
    // Removes from the back, so the transform in slot 0 goes last and the destructors of the other
    // components can still reach it.
    while (!m_Components.empty()) {
        m_Components.pop_back();
    }
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name)
{
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject& GameObject::Create(std::string name, GameObject* parent)
{
    return Attach(CreateDetached(std::move(name)), parent);
}

GameObject& GameObject::Attach(std::unique_ptr<GameObject> object, GameObject* parent)
{
    GameObject& ref = *object;
    ref.LinkUnder(std::move(object), parent);
    // An object attached under a parent being destroyed shares its fate. This has to come before
    // the activation below, which leaves objects being destroyed inactive, so no Awake runs for
    // it.
    if (parent != nullptr && parent->IsDestroying() && !ref.IsDestroying()) {
        App().MarkDestroying(ref);
    }
    ref.m_Transform->OnParentChanged();
    ref.UpdateHierarchyActivation(true);
    return ref;
}

// Leaves activation alone: the child's Awake and OnEnable wait for a later walk that reaches it,
// such as the one Attach starts at the root of the tree.
GameObject& GameObject::AddDetachedChild(std::unique_ptr<GameObject> child)
{
    GameObject& ref = *child;
    ref.LinkUnder(std::move(child), this);
    // A UI rectangle places itself against its new parent's rectangle.
    ref.m_Transform->OnParentChanged();
    return ref;
}

// Hands ownership of this object to its new list and must be given the pointer to this same
// object, already taken out of its old list. Activation and the transform's OnParentChanged are
// left to the caller.
void GameObject::LinkUnder(std::unique_ptr<GameObject> self, GameObject* parent)
{
    assert(self.get() == this);
    m_Parent = parent;
    Transform::NoteChange();
    if (parent != nullptr) {
        parent->m_Children.PushBack(std::move(self));
    } else {
        App().Roots().PushBack(std::move(self));
    }
    // A tree is in the scene or out of it as a whole, so its root's flag says whether any node changes.
    const bool inScene = parent == nullptr || parent->m_InScene;
    if (m_InScene != inScene) {
        std::vector<GameObject*> subtree;
        CollectSubtree(subtree);
        for (GameObject* node : subtree) {
            node->m_InScene = inScene;
        }
    }
}

// Finds only active objects. A name without a slash is looked for at any depth; with a slash the
// first part has to be a root, so /Menu finds a root only and Menu/Play finds Play directly under
// a root Menu.
GameObject* GameObject::FindActive(std::string_view nameOrPath)
{
    Application* app = Application::Instance();
    if (app == nullptr || nameOrPath.empty()) {
        return nullptr;
    }
    const auto roots = app->RootObjects();
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (nameOrPath.front() == '/') {
            nameOrPath.remove_prefix(1);
        }
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view first = nameOrPath.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        for (GameObject* root : roots) {
            if (root->Name() == first && root->ActiveInHierarchy()) {
                GameObject* found = rest.empty() ? root : root->Find(rest);
                // Find also returns inactive objects, hence the check here. When one root of that
                // name fails, the next with the same name is tried.
                if (found != nullptr && found->ActiveInHierarchy()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Depth first in sibling order: lists are pushed in reverse so that the first one is on top of
    // the stack.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        if (!node->ActiveInHierarchy()) {
            continue;
        }
        if (node->Name() == nameOrPath) {
            return node;
        }
        const auto& children = node->m_Children.Compact();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active) {
        return;
    }
    m_ActiveSelf = active;
    UpdateHierarchyActivation(true);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out)
{
    out.push_back(this);
    for (const auto& child : m_Children.Compact()) {
        child->CollectSubtree(out);
    }
}

void GameObject::UpdateHierarchyActivation(bool)
{
    const bool shouldBeActive =
        m_InScene && m_ActiveSelf && (m_Parent == nullptr || m_Parent->m_ActiveInHierarchy) && !IsDestroying();
    if (shouldBeActive == m_ActiveInHierarchy) {
        return;
    }
    Application* app = Application::Instance();
    if (shouldBeActive) {
        // Mark the whole subtree first so that every hook sees the final state, then run the hooks
        // parent first.
        std::vector<GameObject*> changed;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            node->m_ActiveInHierarchy = true;
            changed.push_back(node);
            const auto& children = node->m_Children.Compact();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                GameObject* child = it->get();
                // A child switched off by its own flag is left out together with everything below
                // it.
                if (child->m_ActiveSelf && !child->m_ActiveInHierarchy && !child->IsDestroying()) {
                    stack.push_back(child);
                }
            }
        }
        for (GameObject* node : changed) {
            // The count is taken before the hooks: a component added by one of them has had its
            // own hooks run by AddComponentInstance, as the node is already marked active. The
            // second test covers a list that became shorter.
            const std::size_t count = node->m_Components.size();
            for (std::size_t i = 0; i < count && i < node->m_Components.size(); ++i) {
                // An earlier hook may have switched the object off; components not reached yet
                // wait for the next activation.
                if (!node->m_ActiveInHierarchy) {
                    break;
                }
                Component* c = node->m_Components[i].get();
                if (c->m_IsTransform || c->IsDestroying()) {
                    continue;
                }
                if (!c->m_Awoken) {
                    // Set before the call, so that a nested activation started from Awake does not
                    // run it twice.
                    c->m_Awoken = true;
                    detail::CallHook(*c, "Awake", [c] { c->Awake(); });
                }
                // Awake may have switched the object or the component off, or already enabled the
                // component through SetEnabled, so this is asked afresh.
                if (node->m_ActiveInHierarchy && c->m_Enabled && !c->m_EnabledNow && !c->IsDestroying() &&
                    app != nullptr) {
                    c->m_EnabledNow = true;
                    app->OnComponentEnabled(*c);
                    detail::CallHook(*c, "OnEnable", [c] { c->OnEnable(); });
                }
            }
            node->m_Transform->OnHierarchyChanged();
        }
    } else {
        std::vector<GameObject*> changed;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            if (!node->m_ActiveInHierarchy) {
                continue;
            }
            node->m_ActiveInHierarchy = false;
            changed.push_back(node);
            const auto& children = node->m_Children.Compact();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
        // Children before parents on the way out.
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
            GameObject* node = *it;
            // An OnDisable hook run earlier may have switched this object on again; then its
            // components stay as they are.
            if (node->m_ActiveInHierarchy) {
                continue;
            }
            for (std::size_t i = 0; i < node->m_Components.size(); ++i) {
                Component* c = node->m_Components[i].get();
                if (app != nullptr) {
                    // Done for disabled components too, since StartRoutine does not ask for an
                    // enabled one.
                    app->Routines().StopAll(*c);
                }
                if (c->m_EnabledNow) {
                    c->m_EnabledNow = false;
                    if (app != nullptr) {
                        app->OnComponentDisabled(*c);
                    }
                    detail::CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
                }
            }
            node->m_Transform->OnHierarchyChanged();
        }
    }
}

GameObject& GameObject::Root()
{
    GameObject* node = this;
    while (node->m_Parent != nullptr) {
        node = node->m_Parent;
    }
    return *node;
}

GameObject* GameObject::GetChild(std::size_t index) const
{
    const auto& children = m_Children.Compact();
    return index < children.size() ? children[index].get() : nullptr;
}

std::vector<GameObject*> GameObject::Children() const
{
    std::vector<GameObject*> children;
    children.reserve(m_Children.Count());
    for (const auto& child : m_Children.Compact()) {
        children.push_back(child.get());
    }
    return children;
}

// Direct children only, inactive ones included; the first of several with the same name wins.
GameObject* GameObject::FindChild(std::string_view name) const
{
    for (const auto& child : m_Children.Compact()) {
        if (child->m_Name == name) {
            return child.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) {
            continue;
        }
        node = node->FindChild(name);
        if (node == nullptr) {
            return nullptr;
        }
    }
    // A path without any name, such as an empty one or a single slash, gives null and not the
    // object itself.
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

std::string GameObject::Path() const
{
    std::string path = m_Name;
    for (const GameObject* node = m_Parent; node != nullptr; node = node->m_Parent) {
        path = node->m_Name + "/" + path;
    }
    return path;
}

bool GameObject::IsChildOf(const GameObject& other) const
{
    // Starts at the object itself, which therefore counts as its own child; SetParent relies on
    // that to refuse an object as its own parent.
    for (const GameObject* node = this; node != nullptr; node = node->m_Parent) {
        if (node == &other) {
            return true;
        }
    }
    return false;
}

ChildList& GameObject::SiblingList() { return m_Parent != nullptr ? m_Parent->m_Children : App().Roots(); }

const ChildList& GameObject::SiblingList() const { return m_Parent != nullptr ? m_Parent->m_Children : App().Roots(); }

// Hands ownership to the caller, who has to link the object again or it is freed with the pointer.
// Null means there was no list to take it from.
std::unique_ptr<GameObject> GameObject::DetachFromSiblings()
{
    if (m_Parent == nullptr && !m_InScene) {
        return nullptr; // a detached root is owned by whoever is building it
    }
    ChildList& siblings = SiblingList();
    if (!siblings.Contains(*this)) {
        return nullptr;
    }
    m_Transform->OnHierarchyChanged();
    return siblings.Take(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays)
{
    if (parent == m_Parent) {
        return;
    }
    // Such a move would make a loop in which the subtree owns itself and no root leads to it.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Warning("Cannot move \"" + m_Name + "\" under its own descendant \"" + parent->m_Name + "\"");
        return;
    }
    // A detached root is held by its builder, so there is no ownership here to move. A child
    // inside a detached tree does pass.
    if (m_Parent == nullptr && !m_InScene) {
        Log::Warning("\"" + m_Name + "\" is not in the scene yet; attach it first");
        return;
    }
    // The world pose is worked out only when it is to be kept: a pool moving thousands of objects
    // between parents keeps their local poses and would walk both parent chains for nothing.
    Vector3 position;
    Quaternion rotation;
    Vector3 lossy;
    if (worldPositionStays) {
        position = m_Transform->Position();
        rotation = m_Transform->Rotation();
        lossy = m_Transform->LossyScale();
    }

    std::unique_ptr<GameObject> self = DetachFromSiblings();
    if (!self) {
        return;
    }
    LinkUnder(std::move(self), parent);

    if (worldPositionStays) {
        m_Transform->SetPosition(position);
        m_Transform->SetRotation(rotation);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. Where the parent's
        // scale is almost zero the world value is used as it is, which avoids dividing by it.
        const Vector3 parentScale = parent != nullptr ? parent->GetTransform().LossyScale() : Vector3::One();
        auto divide = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        m_Transform->SetLocalScale(
            {divide(lossy.x, parentScale.x), divide(lossy.y, parentScale.y), divide(lossy.z, parentScale.z)});
    }
    m_Transform->OnParentChanged();

    Application& app = App();
    if (IsDestroying()) {
        // Still freed at the end of the frame, now that it left the subtree that was queued.
        app.QueueDestroy(*this);
    } else if (parent != nullptr && parent->IsDestroying()) {
        app.MarkDestroying(*this);
    }
    UpdateHierarchyActivation(true);
}

std::size_t GameObject::GetSiblingIndex() const
{
    if (m_Parent == nullptr && !m_InScene) {
        return 0;
    }
    const ChildList& siblings = SiblingList();
    const std::size_t index = siblings.IndexOf(*this);
    return index < siblings.Count() ? index : 0;
}

void GameObject::SetSiblingIndex(std::size_t index)
{
    if (m_Parent == nullptr && !m_InScene) {
        return;
    }
    ChildList& siblings = SiblingList();
    const std::size_t current = GetSiblingIndex();
    // An index past the end means the last place: with 3 siblings, 10 becomes 2.
    const std::size_t target = std::min(index, siblings.Count() - 1);
    if (current == target) {
        return;
    }
    siblings.Move(current, target);
    m_Transform->OnHierarchyChanged();
}

void GameObject::SetAsLastSibling()
{
    if (m_Parent == nullptr && !m_InScene) {
        return;
    }
    SetSiblingIndex(SiblingList().Count() - 1);
}

std::vector<Component*> GameObject::GetAllComponents() const
{
    std::vector<Component*> all;
    all.reserve(m_Components.size());
    for (const auto& component : m_Components) {
        all.push_back(component.get());
    }
    return all;
}

void GameObject::DontDestroyOnLoad()
{
    if (m_Parent != nullptr) {
        Log::Warning("DontDestroyOnLoad works on root objects; keeping the root of \"" + m_Name + "\"");
        Root().m_KeepAcrossLoads = true;
        return;
    }
    m_KeepAcrossLoads = true;
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref.m_GameObject = this;
    ref.m_ClassNumber = detail::ClassNumberOf(typeid(ref));
    ref.m_Order = ref.ExecutionOrder();
    if (ref.m_TypeName.empty()) {
        ref.m_TypeName = ComponentRegistry::NameOf(ref);
    }
    if (IsDestroying()) {
        // A component added to an object being destroyed is marked as well, and RunAddHooks then
        // runs nothing for it.
        ref.m_Destroying = true;
    }
    // In the list before its hooks run, so Awake can find it on the object. The reference outlasts
    // a growing list because the list holds pointers.
    m_Components.push_back(std::move(component));
    RunAddHooks(ref);
    return ref;
}

void GameObject::RunAddHooks(Component& component)
{
    // On an inactive object m_Awoken stays false, and the walk in UpdateHierarchyActivation runs
    // Awake later.
    if (!m_ActiveInHierarchy || component.IsDestroying()) {
        return;
    }
    component.m_Awoken = true;
    detail::CallHook(component, "Awake", [&component] { component.Awake(); });
    if (m_ActiveInHierarchy && component.m_Enabled && !component.m_EnabledNow && !component.IsDestroying()) {
        component.m_EnabledNow = true;
        App().OnComponentEnabled(component);
        detail::CallHook(component, "OnEnable", [&component] { component.OnEnable(); });
        m_Transform->OnHierarchyChanged();
    }
}

void GameObject::SetTransformInstance(std::unique_ptr<Transform> transform)
{
    // The old transform is freed when slot 0 is assigned at the end, so its pose is copied first.
    // Pointers and references to it held elsewhere are no longer valid afterwards.
    transform->m_LocalPosition = m_Transform->m_LocalPosition;
    transform->m_LocalRotation = m_Transform->m_LocalRotation;
    transform->m_LocalScale = m_Transform->m_LocalScale;
    Transform::NoteChange(); // the children's parent transform is another one
    transform->m_GameObject = this;
    transform->m_IsTransform = true;
    transform->m_ClassNumber = detail::ClassNumberOf(typeid(*transform));
    m_Transform = transform.get();
    m_Components[0] = std::move(transform);
}

} // namespace engine

/*
 * Turns JSON descriptions into object trees and copies existing trees. A path goes through
 * LoadShared, which parses the file once and caches it, then through BuildTree and its Builder,
 * which make a tree that is still outside the scene; AttachBuilt then puts it under its parent and
 * calls the built hook. Failures surface while the tree is detached, so dropping the unique_ptr
 * undoes the work. Copies come from CloneTree instead and are attached in the same late step. The
 * cache, the rect reader and the hook share one mutex, which is released before a reader or hook
 * is called.
 */
#include "engine/resources/Templates.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplatePose.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace engine::Templates {

namespace {

std::mutex g_Mutex;
// Parsed templates by resources folder and path: a pool that builds thousands of objects from one
// template neither looks for its file nor copies its description each time.
std::map<std::string, std::shared_ptr<const Json>, std::less<>> g_Cache;
// Empty until SetRectReader and SetBuiltHook fill them; both are tested before they are called.
RectReader g_RectReader;
BuiltHook g_BuiltHook;

// The root is part of the key, so the same path under another resources folder is a separate
// entry, and going back to an earlier folder finds its entries again. The newline keeps the two
// parts apart: "a" with "bc" and "ab" with "c" give different keys.
std::string CacheKey(std::string_view path) { return Resources::Root().string() + '\n' + std::string(path); }

// Returns a shared pointer, so a description in use outlives a ClearCache that drops it from the
// map.
std::shared_ptr<const Json> Cached(const std::string& key)
{
    const std::lock_guard lock(g_Mutex);
    const auto it = g_Cache.find(key);
    return it != g_Cache.end() ? it->second : nullptr;
}

// Declared ahead of its body because Builder::Build loads nested templates through it. The unnamed
// namespace further down is the same one as this, so both declarations name one function.
std::shared_ptr<const Json> LoadShared(std::string_view path, std::string* error);

// "roots" is absent here on purpose of the format: a description that has it is taken apart by
// InstantiateScene, and Build refuses it as an unknown key.
constexpr std::string_view kNodeKeys[] = {"name", "active",     "layer",    "transform",
                                          "rect", "components", "children", "template"};

// Why a build failed: the message carries the template and object path.
struct BuildError {
    std::string message;
};

// Builds one tree depth first and remembers the first failure. Use a new Builder for each tree,
// since the error is not reset.
class Builder {
public:
    explicit Builder(std::string_view source) { m_Stack.emplace_back(source); }

    // Returns the finished subtree, or null once Fail has stored the reason; a caller that gets
    // null passes it up without adding a message. Until the object has its name, problems are
    // reported under parentPath. defaultName serves a node without "name": the root and a nested
    // template get the last part of their path, while plain children get an empty one and so must
    // name themselves.
    std::unique_ptr<GameObject> Build(const Json& node, const std::string& parentPath, const std::string& defaultName)
    {
        if (!node.is_object()) {
            return Fail(parentPath, "expected an object");
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys)) {
                return Fail(parentPath, "unknown key \"" + it.key() + "\"");
            }
        }

        std::string name = defaultName;
        if (const Json* value = FindMember(node, "name")) {
            if (!value->is_string()) {
                return Fail(parentPath, "\"name\" must be a text");
            }
            name = value->get<std::string>();
        }

        std::unique_ptr<GameObject> object;
        if (const Json* nested = FindMember(node, "template")) {
            if (!nested->is_string()) {
                return Fail(parentPath, "\"template\" must be a path");
            }
            const std::string path = nested->get<std::string>();
            // The stack holds the templates being built right now, not those already finished. If
            // A includes B and B includes A, the stack is {A, B} when A comes up again and the
            // build stops instead of recursing without end; two sibling nodes may both use B,
            // because it is popped after the first.
            if (std::find(m_Stack.begin(), m_Stack.end(), path) != m_Stack.end()) {
                return Fail(parentPath, "template \"" + path + "\" includes itself");
            }
            std::string loadError;
            // Held until the nested build returns, as Build works on references into this
            // description.
            const std::shared_ptr<const Json> loaded = LoadShared(path, &loadError);
            if (!loaded) {
                return Fail(parentPath, loadError);
            }
            // Pushed only around the nested build, so that Fail can name the inner template as the
            // place of the error. The entry comes off before the null test, which keeps the stack
            // balanced on failure too.
            m_Stack.push_back(path);
            object = Build(*loaded, parentPath, LastSegment(path));
            m_Stack.pop_back();
            if (!object) {
                return nullptr;
            }
            // Only a "name" written in this node replaces the one the nested template chose; the
            // fallback in name must not overwrite it.
            if (FindMember(node, "name") != nullptr) {
                object->SetName(name);
            }
        } else {
            if (name.empty()) {
                return Fail(parentPath, "an object needs a \"name\"");
            }
            object = GameObject::CreateDetached(name);
        }
        // Taken from the object and not from name, because a nested template may have supplied the
        // name. A child Frame of Dialog gets "Dialog/Frame".
        const std::string path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();

        if (const Json* active = FindMember(node, "active")) {
            if (!active->is_boolean()) {
                return Fail(path, "\"active\" must be true or false");
            }
            object->SetActive(active->get<bool>());
        }
        if (const Json* layer = FindMember(node, "layer")) {
            if (!layer->is_number_integer()) {
                return Fail(path, "\"layer\" must be an integer");
            }
            object->SetLayer(layer->get<int>());
        }
        // From here on the node's keys work on the object whether it is new or came from a nested
        // template. For the latter, keys left out keep the template's values, and components and
        // children are added to those it already has.
        const Json* transform = FindMember(node, "transform");
        const Json* rect = FindMember(node, "rect");
        if (transform != nullptr && rect != nullptr) {
            return Fail(path, "an object has a \"transform\" or a \"rect\", not both");
        }
        if (transform != nullptr && !ReadTransform(*transform, *object, path)) {
            return nullptr;
        }
        if (rect != nullptr && !ReadRect(*rect, *object, path)) {
            return nullptr;
        }
        if (const Json* components = FindMember(node, "components")) {
            if (!components->is_array()) {
                return Fail(path, "\"components\" must be a list");
            }
            for (const Json& description : *components) {
                if (!AddComponent(description, *object, path)) {
                    return nullptr;
                }
            }
        }
        if (const Json* children = FindMember(node, "children")) {
            if (!children->is_array()) {
                return Fail(path, "\"children\" must be a list");
            }
            for (const Json& childNode : *children) {
                // The empty default name makes a child without "name" or "template" fail.
                std::unique_ptr<GameObject> child = Build(childNode, path, {});
                if (!child) {
                    return nullptr;
                }
                object->AddDetachedChild(std::move(child));
            }
        }
        return object;
    }

    const std::string& Error() const { return m_Error; }

private:
    // "UIManager/Common/award_tip" gives "award_tip"; a path without a slash is returned whole.
    static std::string LastSegment(std::string_view path)
    {
        const std::size_t slash = path.rfind('/');
        return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }

    // Keeps the first message only, so the innermost cause is not covered by a later one. With A
    // including B, a bad layer in B reads: Template "A" (in "B"): Dialog/Frame: "layer" must be an
    // integer. The null result lets Build return the call directly, while the bool helpers ignore
    // it and return false.
    std::unique_ptr<GameObject> Fail(const std::string& objectPath, const std::string& problem)
    {
        if (m_Error.empty()) {
            m_Error = "Template \"" + m_Stack.front() + "\"";
            if (m_Stack.size() > 1) {
                m_Error += " (in \"" + m_Stack.back() + "\")";
            }
            m_Error += ": " + (objectPath.empty() ? std::string("root") : objectPath) + ": " + problem;
        }
        return nullptr;
    }

    bool ReadTransform(const Json& block, GameObject& object, const std::string& path)
    {
        if (!block.is_object()) {
            Fail(path, "\"transform\" must be an object");
            return false;
        }
        // The values are read and checked before the transform is touched. Missing keys start from
        // its current values, which for a nested template are the ones that template set.
        TemplateReader reader(block);
        Transform& t = object.GetTransform();
        Vector3 position = t.LocalPosition();
        reader("position", position);
        const TemplatePose pose(reader, t);
        if (!reader.Ok()) {
            Fail(path, "transform: " + reader.Error());
            return false;
        }
        // Must come after position and pose have been read: keys not yet asked for would be
        // reported as unknown.
        if (const auto untaken = reader.UntakenKeys(); !untaken.empty()) {
            Fail(path, "transform: unknown field \"" + untaken.front() + "\"");
            return false;
        }
        if (const std::string problem = pose.Problem(); !problem.empty()) {
            Fail(path, "transform: " + problem);
            return false;
        }
        t.SetLocalPosition(position);
        pose.ApplyTo(t);
        return true;
    }

    bool ReadRect(const Json& block, GameObject& object, const std::string& path)
    {
        if (!block.is_object()) {
            Fail(path, "\"rect\" must be an object");
            return false;
        }
        // Copied under the lock and called after it is released. The mutex is not recursive, so a
        // reader that called back into code here that locks it, such as SetRectReader, would
        // otherwise deadlock.
        RectReader reader;
        {
            const std::lock_guard lock(g_Mutex);
            reader = g_RectReader;
        }
        // Without an installed reader the block is accepted and has no effect, so templates with a
        // "rect" still build.
        if (!reader) {
            return true;
        }
        std::string error;
        if (!reader(object, block, error)) {
            Fail(path, "rect: " + error);
            return false;
        }
        return true;
    }

    // Creates the component by its registered type name, fills its fields and adds it to the
    // object last, so a component whose fields do not read is destroyed here and does not reach
    // the object.
    bool AddComponent(const Json& description, GameObject& object, const std::string& path)
    {
        if (!description.is_object()) {
            Fail(path, "a component must be an object");
            return false;
        }
        const Json* type = FindMember(description, "type");
        if (type == nullptr || !type->is_string()) {
            Fail(path, "a component needs a \"type\"");
            return false;
        }
        const std::string typeName = type->get<std::string>();
        std::unique_ptr<Component> component = ComponentRegistry::Create(typeName);
        if (!component) {
            Fail(path, "component \"" + typeName + "\": no such component type");
            return false;
        }
        TemplateReader reader(description);
        // "type" was read directly from the description, so without this it would turn up among
        // the untaken keys and be refused as an unknown field.
        reader.Ignore({"type"});
        bool enabled = true;
        // Handled here for every component type, and before the untaken check, so a type's own
        // fields need not include it.
        reader("enabled", enabled);
        ComponentRegistry::ReadFields(typeName, reader, *component);
        if (!reader.Ok()) {
            Fail(path, "component \"" + typeName + "\": " + reader.Error());
            return false;
        }
        if (const auto untaken = reader.UntakenKeys(); !untaken.empty()) {
            Fail(path, "component \"" + typeName + "\": unknown field \"" + untaken.front() + "\"");
            return false;
        }
        component->SetEnabled(enabled);
        object.AddComponentInstance(std::move(component));
        return true;
    }

    std::vector<std::string> m_Stack;
    std::string m_Error;
};

std::string LastPathSegment(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The one place where a build failure is logged. Callers only test for null, which keeps a failure
// to one warning however deep it arose.
std::unique_ptr<GameObject> BuildTree(const Json& description, std::string_view source, std::string* error)
{
    Builder builder(source);
    std::unique_ptr<GameObject> object = builder.Build(description, {}, LastPathSegment(source));
    if (!object) {
        Log::Warning(builder.Error());
        if (error != nullptr) {
            *error = builder.Error();
        }
    }
    return object;
}

// Copies a tree recursively into a new detached one. A part that cannot be copied costs a warning
// and not the whole copy, so the result is not null but may lack components; IsCopyable tells
// beforehand whether that can happen.
std::unique_ptr<GameObject> CloneTree(const GameObject& original)
{
    std::unique_ptr<GameObject> copy = GameObject::CreateDetached(original.Name());
    copy->SetActive(original.ActiveSelf());
    copy->SetLayer(original.Layer());
    const Transform& source = original.GetTransform();
    if (typeid(source) != typeid(Transform)) {
        // Swap in the copied transform type, keeping its copied fields: through the registry when the type
        // is registered there, else the transform's own copy (the engine's types need no registration).
        std::unique_ptr<Transform> transformCopy;
        if (std::unique_ptr<Component> registered = ComponentRegistry::Clone(source)) {
            // The registry hands back a Component pointer; release passes the ownership on to the
            // Transform pointer, so the copy has one owner throughout.
            transformCopy.reset(static_cast<Transform*>(registered.release()));
        } else {
            transformCopy = source.CloneTransform();
        }
        // The exact type is compared again, so a missing copy or one of another type is not
        // installed and the plain transform stays.
        if (transformCopy && typeid(*transformCopy) == typeid(source)) {
            copy->ReplaceTransform(std::move(transformCopy));
        } else {
            Log::Warning("Copy of \"" + original.Name() + "\": transform type \"" + typeid(source).name() +
                         "\" cannot be copied; a plain Transform stands in");
        }
    }
    // Fetched after the possible swap, since ReplaceTransform puts another transform in place of
    // the first. Writing the pose here also covers the case where a plain Transform stands in.
    Transform& target = copy->GetTransform();
    target.SetLocalPosition(source.LocalPosition());
    target.SetLocalRotation(source.LocalRotation());
    target.SetLocalScale(source.LocalScale());
    const std::vector<Component*> components = original.GetAllComponents();
    // The transform comes first and was copied above.
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component* component = components[i];
        std::unique_ptr<Component> duplicate = ComponentRegistry::Clone(*component);
        if (!duplicate) {
            Log::Warning("Copy of \"" + original.Name() + "\": component type \"" + std::string(component->TypeName()) +
                         "\" cannot be copied and is left out");
            continue;
        }
        copy->AddComponentInstance(std::move(duplicate));
    }
    for (GameObject* child : original.Children()) {
        copy->AddDetachedChild(CloneTree(*child));
    }
    return copy;
}

} // namespace

void SetRectReader(RectReader reader)
{
    const std::lock_guard lock(g_Mutex);
    g_RectReader = std::move(reader);
}

// Replaces the hook set before, and an empty function turns it off. Trees attached earlier are not
// visited again.
void SetBuiltHook(BuiltHook hook)
{
    const std::lock_guard lock(g_Mutex);
    g_BuiltHook = std::move(hook);
}

namespace {

// Takes over the tree and returns its root in the scene. The hook is copied out first and runs
// without the lock, so it may itself instantiate templates, which needs the same mutex.
GameObject& AttachBuilt(std::unique_ptr<GameObject> tree, GameObject* parent)
{
    GameObject& root = GameObject::Attach(std::move(tree), parent);
    BuiltHook hook;
    {
        const std::lock_guard lock(g_Mutex);
        hook = g_BuiltHook;
    }
    if (hook) {
        hook(root);
    }
    return root;
}

} // namespace

namespace {

// Returns the cached description or reads, parses and stores it. It does not log but fills error,
// leaving the warning to whoever can name the template being built. Failures are not cached, so a
// file that appears later is found on the next call.
std::shared_ptr<const Json> LoadShared(std::string_view path, std::string* error)
{
    const std::string key = CacheKey(path);
    if (std::shared_ptr<const Json> cached = Cached(key)) {
        return cached;
    }
    const auto file = Resources::FindFile(path);
    // FindFile prefers .json, so another extension here means that there is no .json file. It does
    // not look at overrides either: an override can change the text of a template below, but the
    // file has to exist.
    if (!file || file->extension() != ".json") {
        if (error != nullptr) {
            *error = "template \"" + std::string(path) + "\" not found";
        }
        return nullptr;
    }
    const std::optional<std::string> text = Resources::TryLoadText(path);
    if (!text) {
        if (error != nullptr) {
            *error = "template \"" + std::string(path) + "\" cannot be read";
        }
        return nullptr;
    }
    JsonParseResult parsed = ParseJson(*text);
    if (!parsed.Ok()) {
        if (error != nullptr) {
            *error = "template \"" + std::string(path) + "\" is not JSON: " + parsed.error;
        }
        return nullptr;
    }
    auto description = std::make_shared<const Json>(std::move(parsed.value));
    // Locked only now, so that parsing does not hold up other threads. Two threads may parse the
    // same template at once; the later one replaces the entry, and the earlier pointer stays valid
    // for its holder.
    const std::lock_guard lock(g_Mutex);
    g_Cache[key] = description;
    return description;
}

} // namespace

bool Exists(std::string_view path)
{
    // A cached template counts without a look at the disk, so after its file is deleted the answer
    // stays true until ClearCache.
    if (Cached(CacheKey(path)) != nullptr) {
        return true;
    }
    const auto file = Resources::FindFile(path);
    return file.has_value() && file->extension() == ".json";
}

std::optional<Json> Load(std::string_view path, std::string* error)
{
    const std::shared_ptr<const Json> description = LoadShared(path, error);
    if (!description) {
        return std::nullopt;
    }
    // A full copy of the description, which the caller may change without touching the cached one.
    // Building uses LoadShared directly and avoids this cost.
    return *description;
}

void ClearCache()
{
    const std::lock_guard lock(g_Mutex);
    g_Cache.clear();
}

GameObject* InstantiateJson(const Json& description, GameObject* parent, std::string_view sourceName,
                            std::string* error)
{
    std::unique_ptr<GameObject> tree = BuildTree(description, sourceName, error);
    if (!tree) {
        return nullptr;
    }
    // The scene side takes over ownership in AttachBuilt; the pointer returned is only for access.
    return &AttachBuilt(std::move(tree), parent);
}

GameObject* Instantiate(std::string_view path, GameObject* parent, std::string* error)
{
    std::string loadError;
    const std::shared_ptr<const Json> description = LoadShared(path, &loadError);
    if (!description) {
        // LoadShared is silent, so the load failure is logged here, while a build failure is
        // logged in BuildTree.
        Log::Warning(loadError);
        if (error != nullptr) {
            *error = loadError;
        }
        return nullptr;
    }
    return InstantiateJson(*description, parent, path, error);
}

bool InstantiateScene(std::string_view path)
{
    std::string loadError;
    const std::shared_ptr<const Json> description = LoadShared(path, &loadError);
    if (!description) {
        Log::Warning(loadError);
        return false;
    }
    const Json* roots = FindMember(*description, "roots");
    // Without "roots" the whole description is one node and is built as a single root.
    if (roots == nullptr) {
        return InstantiateJson(*description, nullptr, path) != nullptr;
    }
    if (!roots->is_array()) {
        Log::Warning("Template \"" + std::string(path) + "\": \"roots\" must be a list");
        return false;
    }
    // Build every root before attaching any, so that a broken scene leaves nothing half made.
    std::vector<std::unique_ptr<GameObject>> built;
    for (const Json& root : *roots) {
        std::unique_ptr<GameObject> tree = BuildTree(root, path, nullptr);
        if (!tree) {
            // Leaving here destroys the trees in built, none of which has been attached. An empty
            // list skips the loop and counts as success.
            return false;
        }
        built.push_back(std::move(tree));
    }
    for (auto& tree : built) {
        // Attached in list order, one at a time, so the built hook runs for the first root before
        // the second is in the scene.
        AttachBuilt(std::move(tree), nullptr);
    }
    return true;
}

GameObject* Clone(const GameObject& original, GameObject* parent)
{
    // Attached directly and not through AttachBuilt, so the built hook does not run for this copy.
    return &GameObject::Attach(CloneTree(original), parent);
}

std::unique_ptr<GameObject> BuildDetached(std::string_view path, std::string* error)
{
    std::string loadError;
    const std::shared_ptr<const Json> description = LoadShared(path, &loadError);
    if (!description) {
        Log::Warning(loadError);
        if (error != nullptr) {
            *error = loadError;
        }
        return nullptr;
    }
    // The caller owns the result and can pass it to Clone again and again, since cloning only
    // reads it.
    return BuildTree(*description, path, error);
}

bool IsCopyable(const GameObject& tree)
{
    // Stricter than CloneTree, which can also copy some derived transforms: one such transform
    // anywhere in the tree makes the answer false.
    if (typeid(tree.GetTransform()) != typeid(Transform)) {
        return false;
    }
    for (const Component* component : tree.GetAllComponents()) {
        // The transform is in the component list too; it was judged above, so it is not looked up
        // in the registry.
        if (dynamic_cast<const Transform*>(component) == nullptr && !ComponentRegistry::IsCopyable(*component)) {
            return false;
        }
    }
    for (const GameObject* child : tree.Children()) {
        if (!IsCopyable(*child)) {
            return false;
        }
    }
    return true;
}

namespace {

// Places a built tree at a world pose under parent, then attaches it (its creation hooks run there).
GameObject* AttachAt(std::unique_ptr<GameObject> tree, const Vector3& position, const Quaternion& rotation,
                     GameObject* parent)
{
    Transform& t = tree->GetTransform();
    if (parent != nullptr) {
        const Transform& p = parent->GetTransform();
        // The pose is stored locally, so the world pose is converted first. Under an unrotated,
        // unscaled parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
        t.SetLocalPosition(p.InverseTransformPoint(position));
        // World rotation is parent times local, so the parent's inverse goes on the left: under a
        // parent turned 90 degrees about z, a wanted 120 about z becomes a local 30. The scale is
        // left as the tree has it.
        t.SetLocalRotation(Quaternion::Inverse(p.Rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return &AttachBuilt(std::move(tree), parent);
}

} // namespace

} // namespace engine::Templates

namespace engine {

GameObject* Instantiate(std::string_view templatePath, GameObject* parent)
{
    return Templates::Instantiate(templatePath, parent);
}

GameObject* Instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent)
{
    std::string loadError;
    const std::shared_ptr<const Json> description = Templates::LoadShared(templatePath, &loadError);
    if (!description) {
        Log::Warning(loadError);
        return nullptr;
    }
    // Loads and builds by itself instead of calling Templates::Instantiate, because the pose has
    // to be set between building and attaching. It replaces the position and rotation that the
    // template gives its root.
    std::unique_ptr<GameObject> tree = Templates::BuildTree(*description, templatePath, nullptr);
    if (!tree) {
        return nullptr;
    }
    return Templates::AttachAt(std::move(tree), position, rotation, parent);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) { return Templates::Clone(original, parent); }

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent)
{
    // CloneTree does not return null, so no test is needed before the pose is set.
    return Templates::AttachAt(Templates::CloneTree(original), position, rotation, parent);
}

} // namespace engine

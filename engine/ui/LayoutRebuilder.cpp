#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Font/FontLibrary.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::LayoutRebuilder {

// The mark a rectangle carries while it waits in the list (so it is listed once).
struct Marks {
    static bool& Of(RectTransform& rect) { return rect.m_LayoutMarked.set; }
};

namespace {

std::vector<Ref<RectTransform>>& MarkedList()
{
    static std::vector<Ref<RectTransform>> marked;
    return marked;
}

// The font generation each root was last rebuilt under: text sizes change with the faces.
std::vector<std::pair<Ref<RectTransform>, std::uint64_t>>& FontGenerations()
{
    static std::vector<std::pair<Ref<RectTransform>, std::uint64_t>> seen;
    return seen;
}

template <class I>
bool HasEnabled(const GameObject& object)
{
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    for (Component* component : object.GetAllComponents()) {
        if (dynamic_cast<I*>(component) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The root of the layout rect takes part in, or null when it takes part in none that is active.
RectTransform* LayoutRootOf(RectTransform& rect)
{
    RectTransform* root = &rect;
    for (RectTransform* parent = rect.ParentRect();
         parent != nullptr && HasEnabled<ILayoutGroup>(parent->GetGameObject()); parent = parent->ParentRect()) {
        root = parent;
    }
    if (!HasEnabled<ILayoutController>(root->GetGameObject())) {
        return nullptr;
    }
    return root;
}

bool IsAtOrBelow(const RectTransform& rect, const RectTransform& ancestor)
{
    for (const RectTransform* node = &rect; node != nullptr; node = node->ParentRect()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

int DepthOf(const RectTransform& rect)
{
    int depth = 0;
    for (const RectTransform* node = rect.ParentRect(); node != nullptr; node = node->ParentRect()) {
        ++depth;
    }
    return depth;
}

template <class I>
std::vector<I*> Enabled(const GameObject& object)
{
    std::vector<I*> found;
    if (!object.ActiveInHierarchy()) {
        return found;
    }
    for (Component* component : object.GetAllComponents()) {
        if (I* typed = dynamic_cast<I*>(component); typed != nullptr && component->IsActiveAndEnabled()) {
            found.push_back(typed);
        }
    }
    return found;
}

std::vector<RectTransform*> ChildRects(const RectTransform& rect)
{
    std::vector<RectTransform*> children;
    const std::size_t count = rect.ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) {
            children.push_back(child);
        }
    }
    return children;
}

// Sizes, children first. A rectangle without elements and without a group ends the walk: what lies
// below it is laid out as its own root.
void Calculate(RectTransform& rect, bool horizontal)
{
    const auto elements = Enabled<ILayoutElement>(rect.GetGameObject());
    if (elements.empty() && Enabled<ILayoutGroup>(rect.GetGameObject()).empty()) {
        return;
    }
    for (RectTransform* child : ChildRects(rect)) {
        Calculate(*child, horizontal);
    }
    for (ILayoutElement* element : elements) {
        if (horizontal) {
            element->CalculateLayoutInputHorizontal();
        } else {
            element->CalculateLayoutInputVertical();
        }
    }
}

// Rectangles, parents first; on one object the controllers that size themselves go before the groups
// that place children inside them.
void Control(RectTransform& rect, bool horizontal)
{
    const auto controllers = Enabled<ILayoutController>(rect.GetGameObject());
    if (controllers.empty()) {
        return;
    }
    auto run = [horizontal](ILayoutController* controller) {
        if (horizontal) {
            controller->SetLayoutHorizontal();
        } else {
            controller->SetLayoutVertical();
        }
    };
    for (ILayoutController* controller : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(controller) != nullptr) {
            run(controller);
        }
    }
    for (ILayoutController* controller : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(controller) == nullptr) {
            run(controller);
        }
    }
    for (RectTransform* child : ChildRects(rect)) {
        Control(*child, horizontal);
    }
}

void CollectRoots(RectTransform& rect, std::vector<RectTransform*>& roots)
{
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (!Enabled<ILayoutController>(object).empty()) {
        const GameObject* parent = object.Parent();
        if (parent == nullptr || Enabled<ILayoutGroup>(*parent).empty()) {
            roots.push_back(&rect);
        }
    }
    for (RectTransform* child : ChildRects(rect)) {
        CollectRoots(*child, roots);
    }
}

} // namespace

void ForceRebuildLayoutImmediate(RectTransform& rect)
{
    Calculate(rect, true);
    Control(rect, true);
    Calculate(rect, false);
    Control(rect, false);
}

void MarkLayoutForRebuild(RectTransform& rect)
{
    bool& marked = Marks::Of(rect);
    if (marked) {
        return;
    }
    marked = true;
    MarkedList().emplace_back(&rect);
}

void MarkLayoutForRebuild(const Component& component)
{
    if (const GameObject* object = component.GameObjectOrNull()) {
        if (RectTransform* rect = RectTransform::Of(*object)) {
            MarkLayoutForRebuild(*rect);
        }
    }
}

void MarkSizeChanged(RectTransform& rect)
{
    MarkLayoutForRebuild(rect);
    const std::size_t count = rect.ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i));
        if (child != nullptr &&
            (child->AnchorMin().x != child->AnchorMax().x || child->AnchorMin().y != child->AnchorMax().y)) {
            MarkSizeChanged(*child);
        }
    }
}

void RebuildLayoutsUnder(RectTransform& root)
{
    // How often each layout was rebuilt in this call.
    std::vector<std::pair<RectTransform*, int>> rebuilt;
    auto timesRebuilt = [&rebuilt](const RectTransform* layout) {
        const auto it =
            std::find_if(rebuilt.begin(), rebuilt.end(), [layout](const auto& e) { return e.first == layout; });
        return it != rebuilt.end() ? it->second : 0;
    };
    std::vector<RectTransform*> roots;
    // A root seen for the first time or under other fonts: every layout below it.
    auto& generations = FontGenerations();
    std::erase_if(generations, [](const auto& entry) { return !entry.first; });
    const std::uint64_t fonts = FontLibrary::Get().Generation();
    const auto seen = std::find_if(generations.begin(), generations.end(),
                                   [&root](const auto& entry) { return entry.first.Get() == &root; });
    if (seen == generations.end() || seen->second != fonts) {
        CollectRoots(root, roots);
        if (seen == generations.end()) {
            generations.emplace_back(Ref<RectTransform>(&root), fonts);
        } else {
            seen->second = fonts;
        }
    }
    // Rebuilding sets rectangles, which marks the layout again where its result moved them, and may
    // mark other layouts below (a nested root in a resized child): those run in further passes of the
    // same call, so a layout settles within the frame (one more rebuild finds nothing to move). One that
    // keeps moving is left for the next frame after a few rebuilds.
    constexpr int kRebuildsPerCall = 3;
    std::vector<Ref<RectTransform>> waiting;
    for (int pass = 0; pass < 4 * kRebuildsPerCall; ++pass) {
        std::vector<Ref<RectTransform>> marked;
        marked.swap(MarkedList());
        for (Ref<RectTransform>& entry : marked) {
            RectTransform* rect = entry.Get();
            if (rect == nullptr) {
                continue;
            }
            if (!IsAtOrBelow(*rect, root)) {
                waiting.push_back(std::move(entry));
                continue;
            }
            RectTransform* layout = LayoutRootOf(*rect);
            if (layout != nullptr && timesRebuilt(layout) >= kRebuildsPerCall) {
                waiting.push_back(std::move(entry));
                continue;
            }
            Marks::Of(*rect) = false;
            if (layout != nullptr && std::find(roots.begin(), roots.end(), layout) == roots.end()) {
                roots.push_back(layout);
            }
        }
        if (roots.empty()) {
            break;
        }
        // Outer layouts first: a nested root's rectangle may be sized by the layout around it.
        std::stable_sort(roots.begin(), roots.end(),
                         [](const RectTransform* a, const RectTransform* b) { return DepthOf(*a) < DepthOf(*b); });
        for (RectTransform* layout : roots) {
            const auto it =
                std::find_if(rebuilt.begin(), rebuilt.end(), [layout](const auto& e) { return e.first == layout; });
            if (it != rebuilt.end()) {
                ++it->second;
            } else {
                rebuilt.emplace_back(layout, 1);
            }
            ForceRebuildLayoutImmediate(*layout);
        }
        roots.clear();
    }
    auto& list = MarkedList();
    list.insert(list.end(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
}

} // namespace engine::LayoutRebuilder

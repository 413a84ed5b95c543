#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine::LayoutRebuilder {

namespace {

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

void RebuildLayoutsUnder(RectTransform& root)
{
    std::vector<RectTransform*> roots;
    CollectRoots(root, roots);
    for (RectTransform* rect : roots) {
        ForceRebuildLayoutImmediate(*rect);
    }
}

} // namespace engine::LayoutRebuilder

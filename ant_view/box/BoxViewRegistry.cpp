/*
 * Maps boxes to views and back, so that either side can be looked up or removed by the other. The
 * failed lookups set their out parameter to null.
 */
#include "ant_view/box/BoxViewRegistry.h"

#include "ant_view/box/AntBoxView.h"

void BoxViewRegistry::Register(const AntBox* box, AntBoxView* view)
{
    _antToView[box] = engine::Ref<AntBoxView>(view);
    _viewToAnt[view] = box;
}

bool BoxViewRegistry::TryGetView(const AntBox* box, AntBoxView*& view) const
{
    const auto found = _antToView.find(box);
    view = found != _antToView.end() ? found->second.Get() : nullptr;
    // An entry whose view is gone yields null here yet stays in the map, so Count still includes
    // it until it is unregistered.
    return view != nullptr;
}

bool BoxViewRegistry::TryGetAnt(const AntBoxView* view, const AntBox*& box) const
{
    const auto found = _viewToAnt.find(view);
    box = found != _viewToAnt.end() && view != nullptr ? found->second : nullptr;
    return box != nullptr;
}

void BoxViewRegistry::Unregister(const AntBoxView* view)
{
    const auto found = _viewToAnt.find(view);
    if (found == _viewToAnt.end()) {
        return;
    }
    _antToView.erase(found->second);
    _viewToAnt.erase(found);
}

void BoxViewRegistry::Unregister(const AntBox* box)
{
    const auto found = _antToView.find(box);
    if (found == _antToView.end()) {
        return;
    }
    // The back entry is searched by box because the stored Ref may already be empty and could not
    // supply the view's key. The cost grows with the number of views.
    for (auto view = _viewToAnt.begin(); view != _viewToAnt.end(); ++view) {
        if (view->second == box) {
            _viewToAnt.erase(view);
            break;
        }
    }
    _antToView.erase(found);
}

void BoxViewRegistry::Clear()
{
    _antToView.clear();
    _viewToAnt.clear();
}

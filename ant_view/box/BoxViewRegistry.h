#pragma once

#include "engine/core/Ref.h"

#include <unordered_map>

class AntBox;
class AntBoxView;

// The model's boxes and their views, both ways, kept in step. A view whose object is gone is not found.
class BoxViewRegistry {
public:
    void Register(const AntBox* box, AntBoxView* view);
    bool TryGetView(const AntBox* box, AntBoxView*& view) const;
    bool TryGetAnt(const AntBoxView* view, const AntBox*& box) const;
    void Unregister(const AntBoxView* view);
    void Unregister(const AntBox* box);
    void Clear();
    std::size_t Count() const { return _antToView.size(); }

private:
    std::unordered_map<const AntBox*, engine::Ref<AntBoxView>> _antToView;
    std::unordered_map<const AntBoxView*, const AntBox*> _viewToAnt;
};

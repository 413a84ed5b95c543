#pragma once

#include "ant_logic/box/BoxStyleTable.h"

#include <functional>
#include <memory>

class AntBoxView;

namespace engine {
class Material;
}

// Applies a box style from the model's table: colliders on or off, the outline pass, the number's alpha.
// A box inside a pipe keeps its pipe style until the pipe lets it out.
class BoxStyleApplicator {
public:
    BoxStyleApplicator(std::shared_ptr<engine::Material> outlineMat,
                       std::function<bool(const AntBoxView*)> isPipeCovered);

    bool Apply(AntBoxView* box, BoxStyle style) const;
    void SetOutline(AntBoxView* box, bool enabled) const;
    bool IsPipeCovered(const AntBoxView* box) const;
    static void SetBoxColliderEnabled(AntBoxView* box, bool enabled);
    void SetOutlineEnabled(AntBoxView* box, bool enabled) const;
    // True when the box's body carries the outline pass.
    bool HasOutline(const AntBoxView* box) const;

private:
    std::shared_ptr<engine::Material> _outlineMat;
    std::function<bool(const AntBoxView*)> _isPipeCovered;
};

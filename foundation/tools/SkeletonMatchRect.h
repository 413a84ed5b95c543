#pragma once
// SkeletonMatchRect: fits its object's UI rectangle to the bounds of the UI skeleton on the same
// object, on its first frame.

#include "engine/core/Component.h"

/// Sizes the rectangle to the skeleton.
class SkeletonMatchRect : public engine::Component {
public:
    SkeletonMatchRect() = default;
    SkeletonMatchRect(const SkeletonMatchRect& other) = default;

protected:
    void Start() override;
};

#pragma once
// MoveAnima: a slide between two local positions of one transform, recorded when it is made: from
// where the transform stands to that point plus an offset.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// A recorded slide of a transform.
struct MoveAnima {
    engine::Ref<engine::Transform> m_Trans;
    engine::Vector3 m_from;
    engine::Vector3 m_to;

    MoveAnima() = default;
    MoveAnima(engine::Transform& trans, float x, float y, float z)
        : m_Trans(&trans), m_from(trans.LocalPosition()), m_to(m_from + engine::Vector3(x, y, z))
    {}
};

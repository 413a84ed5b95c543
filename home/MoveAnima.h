#pragma once
// MoveAnima: the record of one slide of the decoration screen, from a transform's local position when
// the record is made to that position plus an offset.

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// One slide: where it starts and where it ends.
struct MoveAnima {
    engine::Transform* m_Trans = nullptr;
    engine::Vector3 m_from{0.0f, 0.0f, 0.0f};
    engine::Vector3 m_to{0.0f, 0.0f, 0.0f};

    MoveAnima(engine::Transform* trans, float x, float y, float z)
        : m_Trans(trans),
          m_from(trans != nullptr ? trans->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f)),
          m_to(m_from + engine::Vector3(x, y, z))
    {}
};

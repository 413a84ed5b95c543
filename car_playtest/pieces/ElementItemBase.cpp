/*
 * Ties an element to its record entry and its car, and gives subclasses defaults whose effects run
 * their action at once, so the caller's sequence goes on when there is nothing to animate.
 */
#include "car_playtest/pieces/ElementItemBase.h"

#include "car_playtest/pieces/BlockItemBase.h"
#include "car_playtest/pieces/PieceResources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

BlockItemBase* ElementItemBase::blockItem() const { return m_BlockItem.Get(); }

void ElementItemBase::InitItem(BlockElementInfo* elementInfo, BlockItemBase& block)
{
    // The entry is kept as a bare pointer and must outlive its use here. A null entry is stored
    // too, but type and colour then keep their former values.
    m_ElementInfo = elementInfo;
    m_BlockItem = &block;
    if (elementInfo != nullptr) {
        elementType = elementInfo->ElementType;
        color = elementInfo->Color;
    }
}

void ElementItemBase::EffectAnim(const Action& action)
{
    if (action) {
        action();
    }
}

void ElementItemBase::EffectTarget(engine::Transform* /*target*/, const Action& action)
{
    if (action) {
        action();
    }
}

std::shared_ptr<engine::Material> ElementItemBase::GetMaterial(BlockColor materialColor)
{
    const std::string path = CarRules::ShearMaterialPath(materialColor);
    std::shared_ptr<engine::Material> material = PieceResources::OwnMaterial(path);
    if (material == nullptr) {
        engine::Log::Error("Material not found at path: " + path);
    }
    return material;
}

void ElementItemBase::FollowCarDepth()
{
    // The depth is worked out at the moment of the call, so it has to be called again after
    // CanMoveOut changes.
    if (BlockItemBase* car = blockItem()) {
        engine::Transform& transform = GetTransform();
        engine::Vector3 position = transform.LocalPosition();
        position.z = CarRules::KeyLockDepth(car->CanMoveOut);
        transform.SetLocalPosition(position);
    }
}

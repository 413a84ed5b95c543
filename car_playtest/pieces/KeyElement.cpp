/*
 * Gives the key model the material of its colour and, through FollowCarDepth, keeps its depth in
 * step with the car it sits on.
 */
#include "car_playtest/pieces/KeyElement.h"

#include "car_playtest/pieces/PieceResources.h"
#include "engine/render/MeshRenderer.h"

void KeyElement::Awake()
{
    _meshRenderer = PieceResources::ChildComponent<engine::MeshRenderer>(GetGameObject(), "M_Key");
}

void KeyElement::InitItem(BlockElementInfo* elementInfo, BlockItemBase& block)
{
    ElementItemBase::InitItem(elementInfo, block);
    PieceResources::AssignMaterial(_meshRenderer, GetMaterial(color));
    FollowCarDepth();
}

/*
 * Hides the box over a car once CarRules::QuestionOnOtherParked agrees, which is asked each time
 * another car parks while the element is enabled. The rule is told whether the car can leave at
 * that moment, as the puzzle node sees it.
 */
#include "car_playtest/pieces/QuestionElement.h"

#include "car_playtest/ICarPuzzleNode.h"
#include "car_playtest/pieces/BlockItemBase.h"
#include "car_playtest/pieces/PieceResources.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

void QuestionElement::ReadTemplate(engine::TemplateReader& reader, QuestionElement& element)
{
    reader("woodBox", element.m_WoodBoxPath)("particle", element.m_ParticlePath);
}

void QuestionElement::Awake()
{
    engine::GameObject& root = GetGameObject();
    woodBox = PieceResources::Child(root, m_WoodBoxPath);
    particle = PieceResources::ChildComponent<engine::ParticleSystem>(root, m_ParticlePath);
}

void QuestionElement::UpdateItemWhenBlockOnSlot(BlockItemBase& /*removedBlock*/)
{
    BlockItemBase* car = blockItem();
    ICarPuzzleNode* node = ICarPuzzleNode::Instance();
    if (car == nullptr || !ElementEnabled) {
        return;
    }
    // Without a puzzle node the car counts as unable to leave.
    const bool canMoveOutNow = node != nullptr && node->CheckBlockCanMoveOut(*car);
    if (!CarRules::QuestionOnOtherParked(*this, canMoveOutNow)) {
        return;
    }
    PieceResources::SetActive(woodBox, false);
    car->ClearElement(BlockElementType::Question, true);
    const engine::Ref<engine::GameObject> self(&GetGameObject());
    // The box disappears at once, but the element's object stays active for another second before
    // it is hidden. The handle is tested then because the object may be gone.
    engine::Tweens::Scale(GetTransform(), 1.0f, 1.0f).OnComplete([self] {
        if (self) {
            self->SetActive(false);
        }
    });
}

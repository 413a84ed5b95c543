/*
 * Binds the two ice covers and their parts in Awake, then leaves the counting to CarRules and
 * shows its results. IceInit prepares the element for its car, and each parking of another car
 * goes through IceOnOtherParked, whose answer decides the particle burst, the parts to hide and
 * the new count text. Once that answer says cleared, a short tween delays removing the element
 * from the car. ShowCover picks the cover that fits the car's state, at the start and whenever
 * that state changes.
 */
#include "car_playtest/pieces/IceElement.h"

#include "car_playtest/pieces/BlockItemBase.h"
#include "car_playtest/pieces/PieceResources.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"

namespace {

// Stops at kIceLayers children, in child order, so that order decides which part disappears first.
// A missing parent gives an empty list, and fewer children give a shorter one.
std::vector<engine::Ref<engine::GameObject>> FirstFourChildren(const engine::Ref<engine::GameObject>& parent)
{
    std::vector<engine::Ref<engine::GameObject>> parts;
    if (parent) {
        for (engine::GameObject* child : parent->Children()) {
            if (parts.size() == static_cast<std::size_t>(CarRules::kIceLayers)) {
                break;
            }
            parts.emplace_back(child);
        }
    }
    return parts;
}

} // namespace

void IceElement::ReadTemplate(engine::TemplateReader& reader, IceElement& element)
{
    reader("iceCountText", element.m_CountTextPath)("particle", element.m_ParticlePath);
}

void IceElement::Awake()
{
    engine::GameObject& root = GetGameObject();
    iceCountText = PieceResources::ChildComponent<engine::SceneTextLabel>(root, m_CountTextPath);
    particle = PieceResources::ChildComponent<engine::ParticleSystem>(root, m_ParticlePath);
    iceCar = PieceResources::Child(root, "IceCar");
    iceBase = PieceResources::Child(root, "IcePlombyBase");
    iceParts = FirstFourChildren(iceCar);
    iceBaseParts = FirstFourChildren(iceBase);
}

void IceElement::ShowCover()
{
    if (BlockItemBase* car = blockItem()) {
        PieceResources::SetActive(iceCar, car->CanMoveOut);
        PieceResources::SetActive(iceBase, !car->CanMoveOut);
    }
}

void IceElement::InitItem(BlockElementInfo* elementInfo, BlockItemBase& block)
{
    ElementItemBase::InitItem(elementInfo, block);
    CarRules::IceInit(*this, block);
    if (iceCountText) {
        // Written after IceInit so that the text shows the count as that rule leaves it.
        iceCountText->SetText(std::to_string(iceCount));
    }
    ShowCover();
}

void IceElement::UpdateItemWhenBlockOnSlot(BlockItemBase& /*removedBlock*/)
{
    BlockItemBase* car = blockItem();
    if (car == nullptr) {
        return;
    }
    const CarRules::IceMelt melt = CarRules::IceOnOtherParked(*this, *car);
    if (!melt.melted) {
        return;
    }
    PieceResources::Restart(particle);
    for (std::vector<engine::Ref<engine::GameObject>>* parts : {&iceParts, &iceBaseParts}) {
        // hiddenParts counts from the first part, so a value of 2 hides parts 0 and 1, including
        // those already hidden. Both lists are treated alike, so the right number of layers is
        // left if the car later switches covers.
        for (std::size_t i = 0; i < parts->size() && static_cast<int>(i) < melt.hiddenParts; ++i) {
            PieceResources::SetActive((*parts)[i], false);
        }
    }
    if (!melt.cleared) {
        if (iceCountText) {
            iceCountText->SetText(std::to_string(iceCount));
        }
        return;
    }
    engine::Ref<BlockItemBase> carRef(car);
    // The element is cleared only when this 0.3 s tween completes, and the handle is tested then
    // because the car may be gone by that time.
    engine::Tweens::Scale(GetTransform(), 1.0f, 0.3f).OnComplete([carRef] {
        if (carRef) {
            carRef->ClearElement(BlockElementType::Ice, false);
        }
    });
}

void IceElement::UpdateItemWhenBlockStateChanged() { ShowCover(); }

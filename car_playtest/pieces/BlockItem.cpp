/*
 * Runs a car piece. Awake binds the template's parts, RefreshItem colours them from blockConfig
 * and builds an object for each active element, and later events are passed on to the enabled
 * elements. ElementMap holds those objects by type, while ElementInfos holds pointers into the
 * config's own list, which must not reallocate while they are in use. Animations finish through
 * named events: PlayAnim stores a follow-up under the clip's name, and OnEntityAnimationEvent runs
 * it once.
 */
#include "car_playtest/pieces/BlockItem.h"

#include "car_playtest/pieces/PieceResources.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace {

constexpr int kRopeRolls = 5;

} // namespace

// Only the base part is copied. Awake binds the parts from the copy's own children, so the copy
// does not take over references to the original's.
BlockItem::BlockItem(const BlockItem& other) : BlockItemBase(other) {}

void BlockItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    carModel = PieceResources::Child(root, "CarModel");
    questionBox = PieceResources::Child(root, "WoodBox");
    smoke = PieceResources::Child(root, "smoke");
    entity = PieceResources::Child(root, "CarModel/TolvaBlock/Pillar");
    ropeEntity = PieceResources::Child(root, "CarModel/TolvaBlock/Rope");
    baseModel = PieceResources::Child(root, "CarModel/TolvaBlock/Base");
    entityAnimationEvent = PieceResources::ChildComponent<engine::ClipAnimation>(root, "CarModel/TolvaBlock");
    meshRenderer = PieceResources::ChildComponent<engine::MeshRenderer>(root, "CarModel/TolvaBlock/Pillar/Chain");
    if (baseModel) {
        baseMeshRenderer = baseModel->GetComponentInChildren<engine::MeshRenderer>(true);
    }
    scEffect = PieceResources::ChildComponent<engine::ParticleSystem>(root, "scEffect");
    removeEffect = PieceResources::ChildComponent<engine::ParticleSystem>(root, "removeEffect");
    ropeRenders.clear();
    for (int i = 0; i < kRopeRolls; ++i) {
        engine::GameObject* roll = root.Find("CarModel/TolvaBlock/Rope/Roll_" + std::to_string(i));
        // A missing roll still adds a null entry, so that index i stays Roll_i for
        // SetRopeStateByValue.
        ropeRenders.emplace_back(roll != nullptr ? roll->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr);
    }
    if (entityAnimationEvent) {
        m_AnimationEvents = entityAnimationEvent->EventRaised.Subscribe(
            [this](const std::string& eventName) { OnEntityAnimationEvent(eventName); });
    }
}

void BlockItem::SetEditMode()
{
    if (carModel) {
        carModel->GetTransform().SetLocalPosition({0, 0, 0});
    }
}

// Needs blockConfig; without it the car is left as it is. A material that cannot be found leaves
// the renderers with the one they have, and the elements are still rebuilt.
void BlockItem::RefreshItem()
{
    if (blockConfig == nullptr) {
        return;
    }
    GroupId = blockConfig->GroupId;
    if (const auto body = PieceResources::SharedMaterial(CarRules::PlombBlockMaterialPath(blockColor))) {
        // The chain belongs to the pillar and the base is its counterpart; ChangeMoveOutState
        // shows one or the other, so both need the colour.
        for (const engine::Ref<engine::MeshRenderer>& renderer : {meshRenderer, baseMeshRenderer}) {
            if (renderer) {
                renderer->SetSharedMaterials({body});
            }
        }
    }
    if (const auto roll = PieceResources::SharedMaterial(CarRules::PlombyRollMaterialPath(blockColor))) {
        for (const engine::Ref<engine::MeshRenderer>& renderer : ropeRenders) {
            if (renderer) {
                renderer->SetSharedMaterials({roll});
            }
        }
    }
    RefreshElements(&blockConfig->Elements);
}

// Rebuilds from nothing: the old element objects are destroyed and both containers emptied before
// the new records are read. A null list changes nothing, while an empty one removes all elements.
void BlockItem::RefreshElements(std::vector<BlockElementInfo>* list)
{
    if (list == nullptr) {
        return;
    }
    for (auto& [type, element] : ElementMap) {
        if (element) {
            engine::Destroy(element->GetGameObject());
        }
    }
    ElementMap.clear();
    ElementInfos.clear();
    // The loop must go by reference, because the addresses stored are those of the caller's
    // records.
    for (BlockElementInfo& info : *list) {
        ElementInfos.push_back(&info);
    }
    // Walks a copy, since setting up an element may lead to ClearElement, which erases from
    // ElementInfos.
    for (BlockElementInfo* info : std::vector<BlockElementInfo*>(ElementInfos)) {
        RefreshElement(info);
    }
}

// Brings one element in line with its record. An active record sets up the existing object again
// or makes a new one; an inactive record destroys the object and undoes its effect, and does
// nothing when the type has no entry.
void BlockItem::RefreshElement(BlockElementInfo* info)
{
    if (info == nullptr) {
        return;
    }
    const BlockElementType type = info->ElementType;
    const auto existing = ElementMap.find(type);
    if (info->Active) {
        if (existing != ElementMap.end() && existing->second) {
            existing->second->InitItem(info, *this);
        } else {
            const std::string path = CarRules::ElementTemplatePath(type);
            // A missing element template only skips the element: its effect on the car still shows.
            engine::GameObject* made =
                engine::Templates::Exists(path) ? engine::Instantiate(path, &GetGameObject()) : nullptr;
            ElementItemBase* element = made != nullptr ? made->GetComponent<ElementItemBase>() : nullptr;
            if (element != nullptr) {
                if (carModel) {
                    // The car model can stand off the root's origin, so the element takes the same
                    // offset to stay with it.
                    made->GetTransform().SetLocalPosition(carModel->GetTransform().LocalPosition());
                }
                made->SetName(std::string(BlockElementTypeName(type)));
                element->InitItem(info, *this);
                ElementMap.insert_or_assign(type, engine::Ref<ElementItemBase>(element));
            }
        }
        DisplayEffect(type, true);
    } else if (existing != ElementMap.end()) {
        if (existing->second) {
            engine::Destroy(existing->second->GetGameObject());
        }
        ElementMap.erase(type);
        DisplayEffect(type, false);
    }
}

// Question is the only type with an effect here: it hides the car model while active.
void BlockItem::DisplayEffect(BlockElementType elementType, bool active)
{
    if (elementType == BlockElementType::Question) {
        PieceResources::SetActive(carModel, !active);
    }
}

bool BlockItem::ClickAble() { return CarRules::CarClickAble(*this); }

// Any one of the three elements being enabled counts as blocking; the rule then weighs that
// against the skill.
bool BlockItem::SkillAble(int skillId)
{
    const bool blocking = CheckElementEnable(BlockElementType::Question) || CheckElementEnable(BlockElementType::Ice) ||
                          CheckElementEnable(BlockElementType::Lock);
    return CarRules::CarSkillAble(*this, skillId, blocking);
}

// Returns a separate list, so an element's callback may change ElementMap without upsetting the
// caller's loop.
std::vector<engine::Ref<ElementItemBase>> BlockItem::EnabledElements() const
{
    std::vector<engine::Ref<ElementItemBase>> enabled;
    for (const auto& [type, element] : ElementMap) {
        if (element && element->ElementEnabled) {
            enabled.push_back(element);
        }
    }
    return enabled;
}

void BlockItem::OnOtherBlockOnSlot(BlockItemBase& otherBlock, const Action& /*action*/)
{
    if (!BlockEnable) {
        return;
    }
    // Each element is tested again because the update of an earlier one may have disabled or
    // destroyed it since the list was made.
    for (const engine::Ref<ElementItemBase>& element : EnabledElements()) {
        if (element && element->ElementEnabled) {
            element->UpdateItemWhenBlockOnSlot(otherBlock);
        }
    }
}

void BlockItem::OnOtherBlockOnSlotAfter(BlockItemBase& otherBlock, const Action& /*action*/)
{
    if (!BlockEnable) {
        return;
    }
    // The list is made afresh, so an element disabled since OnOtherBlockOnSlot is left out.
    for (const engine::Ref<ElementItemBase>& element : EnabledElements()) {
        if (element && element->ElementEnabled) {
            element->UpdateItemWhenBlockOnSlotAfter(otherBlock);
        }
    }
}

void BlockItem::OnBlockDead()
{
    // Set before the elements are killed, so that anything KillItem runs already finds the car
    // marked as on a slot.
    IsOnSlot = true;
    for (auto& [type, element] : ElementMap) {
        if (element) {
            element->KillItem();
            engine::Destroy(element->GetGameObject());
        }
    }
    ElementMap.clear();
}

void BlockItem::UpdateElementsStateChanged()
{
    for (const engine::Ref<ElementItemBase>& element : EnabledElements()) {
        element->UpdateItemWhenBlockStateChanged();
    }
}

// CanMoveOut changes at once on both paths. With animation, the pillar replaces the base straight
// away, but the rope and the elements' update wait for the "TolvaBase" event; otherwise everything
// is set in this call.
void BlockItem::ChangeMoveOutState(bool state, bool anim)
{
    CanMoveOut = state;
    if (state && anim) {
        PieceResources::SetActive(entity, true);
        PieceResources::SetActive(baseModel, false);
        PlayAnim("TolvaBase", 3.0f, [this] {
            PieceResources::SetActive(ropeEntity, true);
            UpdateElementsStateChanged();
        });
        return;
    }
    // Stops a clip still playing, so that it does not go on moving the parts set below.
    if (entityAnimationEvent) {
        entityAnimationEvent->Stop();
    }
    PieceResources::SetActive(entity, state);
    PieceResources::SetActive(baseModel, !state);
    PieceResources::SetActive(ropeEntity, state);
    UpdateElementsStateChanged();
}

// Only hides the objects: their entries stay in ElementMap until a refresh or OnBlockDead removes
// them.
void BlockItem::ClearDisabledElements()
{
    for (auto& [type, element] : ElementMap) {
        if (element && !element->ElementEnabled) {
            DisplayEffect(type, false);
            element->GetGameObject().SetActive(false);
        }
    }
}

// With clearBySelf the element's object is left active for the element to deal with. The
// ElementMap entry stays in either case, so a loop over the map is not disturbed; only the pointer
// in ElementInfos goes, not the record it points to.
void BlockItem::ClearElement(BlockElementType elementType, bool clearBySelf)
{
    const auto found = ElementMap.find(elementType);
    if (found == ElementMap.end()) {
        return;
    }
    DisplayEffect(elementType, false);
    if (!clearBySelf && found->second) {
        found->second->GetGameObject().SetActive(false);
    }
    const auto entry =
        std::find_if(ElementInfos.begin(), ElementInfos.end(), [elementType](const BlockElementInfo* info) {
            return info != nullptr && info->ElementType == elementType;
        });
    if (entry != ElementInfos.end()) {
        ElementInfos.erase(entry);
    }
}

void BlockItem::PlayAnim(const std::string& animName, float speed, Action onFinish)
{
    if (entityAnimationEvent) {
        entityAnimationEvent->Play(animName, speed);
    }
    // A new follow-up replaces one still waiting under the same name; an empty onFinish leaves the
    // waiting one in place.
    if (onFinish) {
        finishActionMap[animName] = std::move(onFinish);
    }
}

void BlockItem::OnEntityAnimationEvent(const std::string& eventName)
{
    const auto found = finishActionMap.find(eventName);
    if (found == finishActionMap.end()) {
        return;
    }
    // The action is taken out and its entry erased before it runs, because it may call PlayAnim
    // with the same name. Erasing afterwards would drop the follow-up just stored.
    const Action action = std::move(found->second);
    finishActionMap.erase(found);
    if (action) {
        action();
    }
}

// onFinish runs when the "TolvaRemove" event arrives, while the car still exists. The object is
// destroyed only when the scale tween completes, which leaves removeEffect, one of its children,
// time to show.
void BlockItem::BlockRemoveOut(Action onFinish)
{
    PlayAnim("TolvaRemove", 1.5f, [this, onFinish = std::move(onFinish)] {
        if (onFinish) {
            onFinish();
        }
        PieceResources::Restart(removeEffect);
        engine::Tweens::Scale(GetTransform(), 1.0f, 0.25f).OnComplete([this] { engine::Destroy(GetGameObject()); });
    });
}

// One call scales at most one roll and leaves the others as they are. No result, a negative roll
// or one past the list changes nothing: with five entries, roll 4 is the last accepted and 5 is
// ignored.
void BlockItem::SetRopeStateByValue(float value)
{
    const std::optional<CarRules::RollScale> roll = CarRules::RopeRollScale(value);
    if (!roll || roll->roll < 0 || static_cast<std::size_t>(roll->roll) >= ropeRenders.size()) {
        return;
    }
    if (const engine::Ref<engine::MeshRenderer>& renderer = ropeRenders[static_cast<std::size_t>(roll->roll)]) {
        renderer->GetTransform().SetLocalScale({roll->scale, roll->scale, roll->scale});
    }
}

void BlockItem::ShowSmokeTail(bool show) { PieceResources::SetActive(smoke, show); }

/*
 * Draws a wall by switching on named children. Awake indexes the direct children of "entity",
 * SetBarrierShape takes the names for a shape from shapeMap, and every name goes through Show.
 * Nothing here switches a child off, so calls add up: a second shape on the same piece would leave
 * the first one's children showing. Awake has to run first, since Show finds names only in the
 * index.
 */
#include "car_playtest/pieces/BarrierItem.h"

#include "car_playtest/pieces/PieceResources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/SceneTextLabel.h"

// The four digits stand for up, right, down and left, and a 1 drops the edge on that side. A
// corner child is listed only when both sides that meet there are 0. Shape_0_1_1_0, for example,
// has no right or bottom edge, so it keeps "u4", "l4" and the one corner "tl".
const std::map<BarrierShape, std::vector<std::string>>& BarrierItem::shapeMap()
{
    static const std::map<BarrierShape, std::vector<std::string>> shapes = {
        {BarrierShape::Shape_0_0_0_0, {"bg2", "u1", "d1", "l1", "r1", "tl", "tr", "bl", "br"}},
        {BarrierShape::Shape_0_0_0_1, {"bg_tr_br", "u3", "d3", "r1", "tr", "br"}},
        {BarrierShape::Shape_0_0_1_0, {"bg_tl_tr", "u1", "l4", "r4", "tl", "tr"}},
        {BarrierShape::Shape_0_0_1_1, {"bg_tr", "u3", "r4", "tr"}},
        {BarrierShape::Shape_0_1_0_0, {"bg_tl_bl", "u4", "d4", "l1", "tl", "bl"}},
        {BarrierShape::Shape_0_1_0_1, {"bg_ud", "u2", "d2"}},
        {BarrierShape::Shape_0_1_1_0, {"bg_tl", "u4", "l4", "tl"}},
        {BarrierShape::Shape_0_1_1_1, {"bg_u", "u2"}},
        {BarrierShape::Shape_1_0_0_0, {"bg_bl_br", "d1", "l3", "r3", "bl", "br"}},
        {BarrierShape::Shape_1_0_0_1, {"bg_br", "d3", "r3", "br"}},
        {BarrierShape::Shape_1_0_1_0, {"bg_lr", "l2", "r2"}},
        {BarrierShape::Shape_1_0_1_1, {"bg_r", "r2"}},
        {BarrierShape::Shape_1_1_0_0, {"bg_bl", "d4", "l3", "bl"}},
        {BarrierShape::Shape_1_1_0_1, {"bg_d", "d2"}},
        {BarrierShape::Shape_1_1_1_0, {"bg_l", "l2"}},
        {BarrierShape::Shape_1_1_1_1, {"bg"}},
    };
    return shapes;
}

void BarrierItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    entity = PieceResources::Child(root, "entity");
    text = PieceResources::ChildComponent<engine::SceneTextLabel>(root, "text");
    elementMap.clear();
    if (entity) {
        for (engine::GameObject* child : entity->Children()) {
            // When two children share a name, emplace keeps the first.
            elementMap.emplace(child->Name(), engine::Ref<engine::GameObject>(child));
        }
    }
}

void BarrierItem::Show(const std::string& child)
{
    const auto found = elementMap.find(child);
    // A name the template lacks, or a child that is gone, costs a warning and leaves the rest of
    // the shape to be shown.
    if (found == elementMap.end() || !found->second) {
        engine::Log::Warning("BarrierItem " + GetGameObject().Name() + " has no child \"" + child + "\"");
        return;
    }
    found->second->SetActive(true);
}

void BarrierItem::SetBarrierShape(BarrierShape shape)
{
    const auto found = shapeMap().find(shape);
    if (found != shapeMap().end()) {
        for (const std::string& child : found->second) {
            Show(child);
        }
    }
    // The label is set even for a shape that has no entry in the table.
    if (text) {
        text->SetText(CarRules::BarrierShapeLabel(shape));
    }
}

void BarrierItem::UpdateCorner(const std::array<bool, 4>& param)
{
    // The order must match param, clockwise from the top left: {false, true, false, false} shows
    // only "tr2".
    static const std::array<const char*, 4> corners = {"tl2", "tr2", "br2", "bl2"};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (param[i]) {
            Show(corners[i]);
        }
    }
}

void BarrierItem::SetEditMode() { Show("bg2"); }

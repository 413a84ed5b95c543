/*
 * Sizes a cover's sprite and number to its block and keeps the number in step with the hit points.
 * Init must run first, since it finds the child components the other methods use. Either child may
 * be missing: a missing sprite is logged, a missing number silently turns SyncHp and HideNumber
 * into no-ops.
 */
#include "ant_view/pixel/AntPixelCoverView.h"

#include "ant_view/pixel/MechanicNumberScale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Format.h"
#include "engine/ui/SceneTextLabel.h"

#include <string>

void AntPixelCoverView::Init(std::int32_t blockId, std::int32_t hp, std::vector<GridPos> coveredCells,
                             const engine::Vector3& centre, std::int32_t cols, std::int32_t rows, float cellScale)
{
    _blockId = blockId;
    _displayedHp = hp;
    _coveredCells = std::move(coveredCells);
    _sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
    _number = GetGameObject().GetComponentInChildren<engine::SceneTextLabel>();

    engine::Transform& transform = GetTransform();
    transform.SetPosition(centre);
    transform.SetLocalScale(engine::Vector3(cellScale, cellScale, cellScale));

    // Half a unit per cell, before cellScale on the root: 6 columns by 4 rows span 3 x 2 local
    // units.
    const engine::Vector2 span(static_cast<float>(cols) * 0.5f, static_cast<float>(rows) * 0.5f);
    if (_sprite != nullptr) {
        _sprite->SetSize(span);
    } else if (IsWooden()) {
        engine::Log::Warning(
            engine::Format("[AntPixelWoodenView] 未找到 BoardSprite(SpriteRenderer)。blockId={0}", blockId));
    } else {
        engine::Log::Warning(
            engine::Format("[AntPixelIceView] 未找到 IceSprite(SpriteRenderer)。blockId={0}", blockId));
    }

    if (_number == nullptr) {
        return;
    }
    _number->SetText(std::to_string(hp));
    if (IsWooden()) {
        const float scale = MechanicNumberScale::FaceScale(cols, rows);
        _number->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
    } else {
        _number->SetSize(span);
    }
}

// Negative, equal and higher values are ignored: with 5 shown, 3 is accepted and a late 4 then
// changes nothing. Without a label, DisplayedHp keeps the value from Init.
void AntPixelCoverView::SyncHp(std::int32_t hp)
{
    if (_number == nullptr || hp < 0 || hp >= _displayedHp) {
        return;
    }
    _displayedHp = hp;
    _number->SetText(std::to_string(hp));
}

void AntPixelCoverView::HideNumber()
{
    if (_number != nullptr) {
        _number->GetGameObject().SetActive(false);
    }
}

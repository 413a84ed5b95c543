// The reward preview tip of the screen base.

#include "foundation/ui_base/BaseUI.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/tools/CoordinatesTools.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/AwardTip.h"

// ----- reward preview -----

AwardTip* BaseUI::CreatePreviewRewards(engine::GameObject& parent, engine::GameObject& target,
                                       const std::string& rewards, float offsetY, float offsetX)
{
    // Placing goes through the same PlaceTip that ShowPreviewRewards uses, so a caller can keep
    // the returned pointer and later refill and move this tip instead of building another.
    AwardTip* tip = TemplateLoadManager::CreateFromTemplate<AwardTip>("UIManager/Common/award_tip", &parent);
    if (tip == nullptr) {
        return nullptr;
    }
    PlaceTip(*tip, parent, target, rewards, offsetY, offsetX);
    return tip;
}

void BaseUI::ShowPreviewRewards(AwardTip* awardTip, engine::GameObject& parent, engine::GameObject& target,
                                const std::string& rewards, float offsetY, float offsetX)
{
    if (awardTip == nullptr) {
        return;
    }
    PlaceTip(*awardTip, parent, target, rewards, offsetY, offsetX);
}

// offsetY comes before offsetX in the arguments, and the two act in different places: offsetY
// shifts the tip's own position, while offsetX goes to SetContentXOffset and leaves the tip's x at
// the target.
void BaseUI::PlaceTip(AwardTip& tip, engine::GameObject& parent, engine::GameObject& target, const std::string& rewards,
                      float offsetY, float offsetX)
{
    tip.ShowAwardsNoFlag(rewards, AwardTip::FixType::ThreeOneRow);
    tip.SetContentXOffset(offsetX);
    // The target's screen point through the UI camera, then that point in the parent's rectangle.
    const engine::Camera* uiCamera = UIManager::Instance().Came2D();
    const engine::Vector2 screen =
        Kestrel::Tools::CoordinatesTools::UIToScreen(target.GetTransform().Position(), uiCamera);
    engine::Vector2 local;
    if (const auto* rect = engine::RectTransform::Of(parent)) {
        local = Kestrel::Tools::CoordinatesTools::ScreenToUI(screen, *rect, uiCamera);
    }
    // The height is read after the rewards were handed over above. With local.y 200, a height of
    // 100 and offsetY 10, y is 200 - 30 - 50 + 10 = 130.
    const float y = local.y - 30.0f - tip.GetItemTotalHeight() / 2.0f + offsetY;
    tip.GetTransform().SetLocalPosition(engine::Vector3(local.x, y, 0.0f));
}

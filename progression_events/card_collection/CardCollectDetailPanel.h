#pragma once
// CardCollectDetailPanel (".../CardsCollect/Prefabs/CardCollectDetailPanel"): one theme's nine cards,
// owned ones as faces and missing ones as placeholders with their stars, the theme's progress and
// reward, and the enlarged view of a tapped card. Showing a theme marks its new cards seen (saved).

#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class FadeGroup;
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

class CardCollectDetailPanel : public DialogBase {
public:
    static constexpr const char* kScreen = "CardCollectDetailPanel";

    CardCollectDetailPanel() = default;
    CardCollectDetailPanel(const CardCollectDetailPanel& other) : DialogBase(other) {}

    /// Opens the view filled for themeId; nothing while one is open.
    static void ShowView(std::int32_t themeId, bool = false);
    void SetTheme(std::int32_t themeid);
    /// Enlarges card face k (1-based).
    void ShowBig(std::int32_t k);
    /// The enlarged card back to its place.
    void HideBig();
    bool IsHiding() const { return isHiding; }

    engine::Ref<engine::Image> img_title;
    engine::Ref<engine::TextGraphic> txt_title;
    engine::Ref<engine::GameObject> trans_progress;
    engine::Ref<engine::Image> img_progress;
    engine::Ref<engine::TextGraphic> txt_progress;
    engine::Ref<engine::Image> img_reward;
    engine::Ref<engine::TextGraphic> txt_rewardCount;
    engine::Ref<engine::GameObject> trans_Complete;
    engine::Ref<engine::Transform> content_noCard;
    engine::Ref<engine::Transform> content_card;
    engine::Ref<engine::GameObject> showBig;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void Bind();
    bool m_Bound = false;
    std::int32_t _themeid = 0;
    bool isHiding = false;
};

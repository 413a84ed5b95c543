#pragma once
// CardThemeCompletePanel (".../CardsCollect/Prefabs/CardThemeCompletePanel"): shows the completed
// themes waiting in the player record one at a time, paying each theme's reward as it shows (taken off
// the queue and saved with the payment); after the last, the collection's completion box while it is
// still due.

#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Ref.h"

#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
class Image;
class TextGraphic;
} // namespace engine

class CardThemeCompletePanel : public DialogBase {
public:
    static constexpr const char* kScreen = "CardThemeCompletePanel";

    CardThemeCompletePanel() = default;
    CardThemeCompletePanel(const CardThemeCompletePanel& other) : DialogBase(other) {}

    static void ShowView();
    /// A tap on the mask: the next queued theme, or the end.
    void NextStep();
    std::int32_t ShownTheme() const { return m_Theme; }

    engine::Ref<engine::GameObject> Go_mask;
    engine::Ref<engine::Image> img_theme;
    engine::Ref<engine::TextGraphic> txt_themeName;
    engine::Ref<engine::Image> img_reward;
    engine::Ref<engine::TextGraphic> txt_rewardCount;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    /// Takes the first queued theme off the queue, shows it and pays its reward, in one commit.
    void ShowFirstTheme();

    std::int32_t m_Theme = 0;
};

/// Opens the completion box of the whole collection: claiming it pays completeRewards and marks it
/// taken, in one commit. Nothing when the reward is empty or no longer due.
void OpenCardCollectCompleteBox(const engine::Vector3& startPos, std::function<void()> onClose);

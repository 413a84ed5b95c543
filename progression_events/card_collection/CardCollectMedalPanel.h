#pragma once
// The badge dialog of the profile screen's badge list: which collection gives the badge the player
// tapped and does not own. It is loaded from the resources ("UIManager/BadgeEquip/CardCollectMedalPanel"),
// one live instance at a time; closing destroys it.

#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace engine {
class Button;
class Image;
class TextGraphic;
} // namespace engine

class CardCollectMedalPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/BadgeEquip/CardCollectMedalPanel";

    /// Opens the dialog for badgeId (no second one while one lives); callback runs on equip of an
    /// owned badge and may be empty.
    static void ShowView(const std::function<void()>& callback, std::int32_t badgeId);
    /// The live dialog, or none.
    static CardCollectMedalPanel* Current() { return mInstance.Get(); }
    /// Forgets the live dialog (a new process has none).
    static void Reset() { mInstance = {}; }

    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

    engine::Ref<engine::TextGraphic> text_title;
    engine::Ref<engine::TextGraphic> text_tips;
    engine::Ref<engine::Button> btn_equip;
    engine::Ref<engine::Image> img_icon;

private:
    /// Title, tip and icon of the badge.
    void Fill();
    void OnEquip();
    /// The tip rises and fades in, then fades out.
    void PlayTip();

    std::function<void()> _callback;
    std::int32_t _badgeId = 0;
    static inline engine::Ref<CardCollectMedalPanel> mInstance;
};

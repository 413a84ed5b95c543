#pragma once
// CardCollectStarsPanel (".../CardsCollect/Prefabs/CardCollectStarsPanel"): the star exchange: the
// stars banked from duplicates and three boxes bought with them, each greyed while the stars fall short
// of its price, each previewed on a tap of its picture.

#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class TextGraphic;
} // namespace engine
class AwardTip;

class CardCollectStarsPanel : public DialogBase {
public:
    static constexpr const char* kScreen = "CardCollectStarsPanel";

    CardCollectStarsPanel() = default;
    CardCollectStarsPanel(const CardCollectStarsPanel& other) : DialogBase(other) {}

    static void ShowView(bool = false, bool = false, bool = false);

    void Refresh();
    void PreviewBox(std::size_t box);
    void BuyBox(std::size_t box);

    engine::Ref<engine::TextGraphic> txt_haveStarCount;
    std::array<engine::Ref<engine::GameObject>, 3> img_box;
    std::array<engine::Ref<engine::TextGraphic>, 3> txt_starCount;
    std::array<engine::Ref<engine::GameObject>, 3> btn_exchange;
    std::array<engine::Ref<AwardTip>, 3> m_AwardTip;
    engine::Ref<engine::GameObject> Go_tips;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    /// The price of box i; none when the list lacks it (the box stays greyed).
    std::optional<std::int32_t> Price(std::size_t box) const;
    void PlayMissingStars();
};

#pragma once
// CardCollectItem: the face of one card, in the theme view, the bag opening and the enlarged view: the
// card picture, its caption and name plate, silver or gold frames, up to four stars or the five-star
// mark, and the mark of a card not yet seen. A tap on its outer frame asks the theme view to enlarge it.

#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class TextGraphic;
} // namespace engine
namespace CardsCollect {
struct CollectCard;
}

class CardCollectItem : public ItemBase {
public:
    CardCollectItem() = default;
    CardCollectItem(const CardCollectItem& other) : ItemBase(other) {}

    /// Fills the face for card index (1-based) of a theme; isFlip leaves the new mark to the flip.
    void SetTheme(std::int32_t themeid, std::int32_t index, const CardsCollect::CollectCard& card, bool isFlip);
    void SetNew(bool isNew);
    std::int32_t GetIndex() const { return _index; }
    std::int32_t GetStarCount() const { return _starCount; }

    engine::Ref<engine::Image> img_card;
    engine::Ref<engine::TextGraphic> txt_cardName;
    engine::Ref<engine::Image> img_name;
    engine::Ref<engine::Image> img_kuang1;
    engine::Ref<engine::Image> img_kuang2;
    engine::Ref<engine::GameObject> img_new;
    engine::Ref<engine::GameObject> Star4;
    engine::Ref<engine::GameObject> Star5;

protected:
    void OnItemAwake() override;

private:
    /// Finds the parts once; the face may be filled before its object was first shown.
    void Bind();

    bool m_Bound = false;
    std::int32_t _index = 0;
    std::int32_t _starCount = 0;
};

/// Shows the first `stars` children of starRow and hides the others.
void ShowStars(engine::GameObject& starRow, std::int32_t stars);

#pragma once
// CardCollectOpenPanel (the package's ".../CardsCollect/Prefabs/CardCollectOpenPanel"): opens the owned
// card bags one after another. A bag flies in; a tap draws its cards (recorded and saved, the bag taken,
// at that moment), which leave the bag into a row and flip; a second tap turns duplicates into star
// badges flying to the star box; then the next bag, or, when none is left, the theme completion dialog
// when a theme is due, the collection's refresh, the caller's callback (once) and the close.

#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class SkeletonGraphic;
class TextGraphic;
class Transform;
} // namespace engine
class FlipCardItem;

class CardCollectOpenPanel : public DialogBase {
public:
    static constexpr const char* kScreen = "CardCollectOpenPanel";

    CardCollectOpenPanel() = default;
    CardCollectOpenPanel(const CardCollectOpenPanel& other) : DialogBase(other) {}

    /// Opens the screen with the bag to open first, where it flies in from (zero: the default place)
    /// and what runs once at the end; false when the registry gives no screen (one is open already, or
    /// the template is missing).
    static bool ShowView(std::int32_t cardBagId, const engine::Vector3& startPos, std::function<void()> callback);
    /// The same starting with the first owned bag.
    static bool ShowView(std::function<void()> callback);

    /// A tap: opens the bag while that is allowed, else claims the cards while that is allowed.
    void OnTap();

    bool CanOpen() const { return canOpen; }
    bool CanClaim() const { return canClaim; }
    std::int64_t CardBagId() const { return _cardBagId; }
    const std::vector<std::int32_t>& CardsResult() const { return cardsResultList; }
    const std::vector<engine::Ref<FlipCardItem>>& Cards() const { return list_card; }

    engine::Ref<engine::GameObject> bg_mask;
    engine::Ref<engine::Transform> Panel;
    engine::Ref<engine::TextGraphic> txt_title;
    engine::Ref<engine::TextGraphic> txt_tips;
    engine::Ref<engine::SkeletonGraphic> skeleton_cardBag;
    engine::Ref<engine::GameObject> FlipCardItemTemplate;
    engine::Ref<engine::GameObject> Go_box;
    engine::Ref<engine::GameObject> Go_star;
    engine::Ref<engine::GameObject> Go_boxEff;
    engine::Ref<engine::Transform> pool_cards;
    engine::Ref<engine::Transform> pool_stars;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    /// The lowest owned bag; unchanged when none is owned.
    void SetCardBagId();
    void EnterAni();
    void OpenCardBag();
    void CardMove();
    void PlayFlapCardAni();
    void ClaimCard();
    /// A duplicate card shrinks away and its star badge flies to the star box.
    void FlyStar(const engine::Ref<FlipCardItem>& card);
    /// The new cards shrink back to the pool; the end of the bag follows.
    void NewCardsLeave();
    /// The star box comes in, glows and goes; then the end of the bag, or first the new cards leave.
    void PlayStarBox(bool allDuplicates);
    void CheckNextCarBag();
    void OpenNext();
    /// The end of the last bag: the due dialog, the refresh, the callback once, the close.
    void Finish();
    /// A card object: one from the pool, else a copy of the template.
    FlipCardItem* TakeCard();
    engine::GameObject* TakeStar();
    /// The bag's card slot attachment of the drawn card at position: "j" for gold, "y" for silver; ""
    /// without one.
    std::string Attachment(std::size_t position);
    void SetSlotAttachment(const char* slot, std::size_t position, const char* error);
    void RunCloseCallback();

    engine::Vector2 _startPos;
    std::function<void()> _closeCallback;
    engine::Ref<engine::Transform> trans_card;
    bool canOpen = false;
    std::vector<engine::Ref<FlipCardItem>> list_card;
    std::int32_t cardCount = 0;
    bool canClaim = false;
    std::int64_t _cardBagId = 0;
    std::vector<std::int32_t> cardsResultList;
    std::int32_t _moveIndex = 0;
    bool isCkeck = false;
    bool m_Finished = false;
};

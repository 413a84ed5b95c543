/*
 * Draws a queued passenger and plays its boarding. RefreshItem takes colour and hidden state from
 * trashConfig, which has to be filled in first, and paints the parts. Each PlayCollectAnm takes a
 * share: Value drops by a fraction and elemIndex advances by the matching number of parts, so the
 * two record the same progress in different units. A rope has to be attached with SetRopeTexture
 * before a step for its start to follow the parts. EndCollectAnm tidies up after a step whose
 * tweens were stopped.
 */
#include "car_playtest/pieces/TrashItem.h"

#include "car_playtest/pieces/PieceResources.h"
#include "car_playtest/pieces/RopeTexture.h"
#include "car_playtest/rules/BoardingRules.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace {

// Rounds times parts per round, 6 * 4 = 24, is how far a reveal reaches; a part beyond that would
// keep its hidden look.
constexpr int kRevealRounds = 6;
constexpr int kPartsPerRound = 4;
constexpr float kRevealWait = 0.03f;
const engine::Vector3 kRopeStartOffset{0.0f, -0.3f, -0.1f};

} // namespace

TrashElement::TrashElement(engine::GameObject& part) : transform(&part)
{
    for (engine::SpriteRenderer* renderer : part.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprites.emplace_back(renderer);
    }
}

void TrashElement::SetColor(BlockColor color, bool isHidden)
{
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const std::string path = isHidden ? CarRules::HiddenTrashSpritePath(k) : CarRules::TrashSpritePath(color, k);
        if (const std::shared_ptr<const engine::Sprite> sprite = PieceResources::Sprite(path); sprite && sprites[i]) {
            sprites[i]->SetSprite(sprite);
        }
    }
}

void TrashElement::SetActive(bool active) { PieceResources::SetActive(transform, active); }

engine::Vector3 TrashElement::Position() const
{
    // A part whose object is gone reports the origin.
    return transform ? transform->GetTransform().Position() : engine::Vector3{};
}

// The parts, question mark and rope are not copied, since they refer to the source's objects;
// InitializeElements finds the copy's own.
TrashItem::TrashItem(const TrashItem& other)
    : BlockItemBase(other),
      trashConfig(other.trashConfig),
      Value(other.Value),
      SortIndex(other.SortIndex),
      isHidden(other.isHidden),
      isDone(other.isDone),
      elemIndex(other.elemIndex)
{}

void TrashItem::Awake()
{
    InitializeElements();
    Value = 1.0f;
}

void TrashItem::InitializeElements()
{
    engine::GameObject& root = GetGameObject();
    if (!questionSprite) {
        questionSprite = PieceResources::Child(root, "Question");
    }
    // Filled only once, so Awake and RefreshItem can both call this in either order. A missing
    // number is skipped, which moves the later parts down one index.
    if (elems.empty()) {
        for (int i = 1; i <= CarRules::kPassengerParts; ++i) {
            if (engine::GameObject* part = root.Find("Items/" + std::to_string(i))) {
                elems.emplace_back(*part);
            }
        }
    }
}

void TrashItem::RefreshItem()
{
    InitializeElements();
    blockColor = trashConfig.Color;
    isHidden = trashConfig.IsHidden;
    for (TrashElement& part : elems) {
        part.SetColor(blockColor, isHidden);
    }
    PieceResources::SetActive(questionSprite, isHidden);
}

void TrashItem::SetTrashState(int /*state*/, bool done)
{
    if (!isDone) {
        isDone = done;
    }
}

void TrashItem::ClearHidden()
{
    if (!isHidden) {
        return;
    }
    // Cleared before the routine starts, so a second call during the reveal does not start
    // another.
    isHidden = false;
    StartRoutine(AnimateTrash());
    PieceResources::SetActive(questionSprite, false);
}

engine::Routine TrashItem::AnimateTrash()
{
    for (int round = 0; round < kRevealRounds; ++round) {
        // Round 2, for example, repaints indices 8 to 11; the size test covers a figure with fewer
        // parts.
        for (int i = round * kPartsPerRound; i < (round + 1) * kPartsPerRound; ++i) {
            if (static_cast<std::size_t>(i) < elems.size()) {
                elems[static_cast<std::size_t>(i)].SetColor(blockColor, false);
            }
        }
        co_await engine::WaitForSeconds(kRevealWait);
    }
    co_await engine::NextFrame();
}

void TrashItem::SetRopeTexture(RopeTexture& rope)
{
    ropeTexture = &rope;
    // Once all parts are taken there is no next one, and the rope stays where it is.
    if (elemIndex >= 0 && static_cast<std::size_t>(elemIndex) < elems.size()) {
        rope.GetTransform().SetPosition(elems[static_cast<std::size_t>(elemIndex)].Position() + kRopeStartOffset);
    }
}

void TrashItem::PlayCollectAnm(int sortIndex, float addValue, float startPositionY, float duration, float delayTime,
                               std::function<void()> callback)
{
    // Lowered first, because the target height below uses what is left after this step.
    Value -= addValue;
    engine::Transform& transform = GetTransform();
    // At place 0, taking 0.5 from a Value of 1 gives startPositionY - 0.5 * kPassengerPitch: the
    // passenger sinks by the share that boarded. A negative sortIndex ignores Value and counts
    // from the present height.
    const float targetY = sortIndex < 0 ? transform.LocalPosition().y - CarRules::kPassengerPitch
                                        : startPositionY + CarRules::kPassengerPitch * static_cast<float>(sortIndex) +
                                              CarRules::kPassengerPitch * (Value - 1.0f);
    engine::Tweens::LocalMoveY(transform, targetY, duration)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delayTime)
        .OnComplete([callback = std::move(callback)] {
            if (callback) {
                callback();
            }
        });

    const int n = CarRules::BoardingPartCount(addValue);
    const int first = elemIndex;
    // Advances at once, not as the parts vanish, so the next step begins after this one's parts
    // and EndCollectAnm knows how many to hide. From 6, a share of 4 takes parts 6 to 9 and leaves
    // 10.
    elemIndex += n;
    // A share too small for a part still slides and still calls back.
    if (n <= 0) {
        return;
    }
    const float partTime = duration / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const int p = first + i;
        // Parts take equal turns: 4 parts over 0.4 s start at 0, 0.1, 0.2 and 0.3 s after the
        // delay.
        const float start = partTime * static_cast<float>(i) + delayTime;
        // The rope's start heads for the part after this one, so the figure's last part has no
        // such move.
        if (p + 1 < static_cast<int>(elems.size()) && ropeTexture) {
            const engine::Ref<RopeTexture> rope = ropeTexture;
            engine::Tweens::MoveX(rope->GetTransform(), elems[static_cast<std::size_t>(p + 1)].Position().x, partTime)
                .SetEase(engine::Ease::Linear)
                .SetDelay(start)
                .OnUpdate([rope] {
                    if (rope) {
                        // Moving the start moves the rope's local space with it, so the end must
                        // be worked out again to stay on the car.
                        rope->OnStartPosChange();
                    }
                });
        }
        // A scale tween of the passenger that changes nothing serves as the part's timer.
        const engine::Ref<TrashItem> self(this);
        // The part vanishes when its turn starts, as the tween lasts exactly until then. The
        // passenger may be gone by that time, hence the test of self.
        engine::Tweens::Scale(transform, 1.0f, start).OnComplete([self, p] {
            if (self && p >= 0 && static_cast<std::size_t>(p) < self->elems.size()) {
                self->elems[static_cast<std::size_t>(p)].SetActive(false);
            }
        });
    }
}

void TrashItem::EndCollectAnm()
{
    // Runs from part 0, not just over the last share; hiding a part again changes nothing.
    for (int p = 0; p < elemIndex && static_cast<std::size_t>(p) < elems.size(); ++p) {
        elems[static_cast<std::size_t>(p)].SetActive(false);
    }
}

void TrashItem::ReleaseRope()
{
    if (ropeTexture) {
        // Goes through the rope's own reset, so its segments return to the pool instead of being
        // destroyed with it.
        ropeTexture->DestroyByReset();
    }
}

#pragma once
// RopeSegmentSystem: the pool of rope segments, one queue of idle segment sprites per colour, kept for
// the whole run of the app (its object survives scene loads). Ropes take segments from it and give
// them back when they shrink or go; a segment is made only when its colour's queue has none alive.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <deque>
#include <map>
#include <memory>

namespace engine {
class SpriteRenderer;
struct Sprite;
} // namespace engine

class RopeSegmentSystem : public engine::Component {
public:
    RopeSegmentSystem() = default;
    RopeSegmentSystem(const RopeSegmentSystem& other) : engine::Component(other) {}

    /// The pool: the one there is, else one found in the scene, else a new object "RopeSegmentSystem".
    static RopeSegmentSystem& Instance();

    std::map<int, std::deque<engine::Ref<engine::SpriteRenderer>>> mSegmentPools;
    std::shared_ptr<const engine::Sprite> mSegmentSprite;

    /// An idle segment of the colour, shown (made when none is left).
    engine::SpriteRenderer* GetSegment(int type);
    /// Hides a segment and keeps it under the pool for the next rope of its colour.
    void PutSegment(int type, engine::SpriteRenderer* segment);
    /// A new segment "RopeSegment_{type}" in the colour's car colour.
    engine::SpriteRenderer* CreateSegment(int type);
    /// Destroys the idle segments of one colour, or of every colour.
    void ClearPool(int type);
    void ClearAllPools();
    /// Loads the segment sprite ("Sprites/Segment/b") when it is not loaded.
    void InitRes();
    void ReleaseRes();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<RopeSegmentSystem> s_Instance;
};

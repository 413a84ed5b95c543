#pragma once
// A tween made of tweens and callbacks placed on one timeline.

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

/// A timeline of tweens, callbacks and pauses. Tweens join it before it starts, and only fresh ones
/// (created and not yet stepped); from then on the sequence owns and plays them. Its time runs linear
/// unless SetEase warps it (an ease that overshoots is held at the ends). At the same moment, parts run in
/// the order they were added; a later part that animates the same value wins.
class Sequence final : public FluentTween<Sequence> {
public:
    /// Places the tween at the current end.
    Sequence& Append(Tween& tween);
    /// Places the tween at the start of the tween added last (with Append, Join or Insert).
    Sequence& Join(Tween& tween);
    /// Places the tween at the given time from the sequence's start.
    Sequence& Insert(float atSeconds, Tween& tween);
    /// Places a callback at the current end.
    Sequence& AppendCallback(TweenCallback callback);
    /// Places a callback at the given time.
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);
    /// Lengthens the sequence by a pause.
    Sequence& AppendInterval(float seconds);

private:
    friend class Tween;
    friend class TweenManager;

    /// One part of the timeline.
    struct Item {
        double start = 0.0;
        std::shared_ptr<Tween> tween;
    };

    explicit Sequence(TweenManager& manager);

    bool Add(double start, Tween& tween, bool isTween);
    void ChildChanged();
    void RenderChildrenSilently(double from, double to);

    double CycleDuration() const override;
    void Startup() override;
    bool Render(const CyclePoint& point, bool silent) override;
    bool EnterStart() override;
    double InnerNextEvent() const override;
    void ResetForReplay() override;
    void FireNestedKill() override;

    std::vector<Item> m_Items;
    double m_Duration = 0.0;
    double m_LastTweenStart = 0.0;
    int m_Cycle = -1;
    double m_Inner = kBefore;
};

} // namespace engine

#pragma once
// Base of every tween: delay, loops, ease, time mode, target, callbacks, and the exact-time walk.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

#include <functional>
#include <memory>

namespace engine {

class Sequence;
class TweenManager;

/// How a looping tween begins its next cycle.
enum class LoopType {
    Restart,     ///< from the start again
    Yoyo,        ///< backwards, then forwards again
    Incremental, ///< from where the last cycle ended, adding the change again (sequences restart)
};

/// A callback of a tween.
using TweenCallback = std::function<void()>;

/// A running animation. The TweenManager owns top-level tweens and a Sequence owns the tweens added to
/// it; callers keep a TweenHandle. The reference the factories return is for configuring at once.
///
/// Timing is exact: time left over when a part ends carries into what follows, a duration of 0 ends at
/// the first step, and one large step that passes whole cycles or nested tweens still shows each end
/// state and fires each callback once, in time order (ties in the order they were added).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Sets the ease; a tween that sets none uses kDefaultEase, a sequence runs linear time.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);
    /// Waits this long before starting (once, not before every loop). Only before the tween starts.
    Tween& SetDelay(float seconds);
    /// Plays `loops` cycles (-1: without end). Only before the tween starts.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on unscaled time (the game's time scale does not slow it) when ignore is true.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// Sets the object the tween belongs to: kill-by-target finds it, and it ends quietly with it.
    Tween& SetTarget(TweenTarget target);

    /// Called once, when the delay has passed and the tween reads its start values.
    Tween& OnStart(TweenCallback callback);
    /// Called after every step that moved the tween.
    Tween& OnUpdate(TweenCallback callback);
    /// Called at the end of every cycle.
    Tween& OnStepComplete(TweenCallback callback);
    /// Called when the last cycle ends.
    Tween& OnComplete(TweenCallback callback);
    /// End of life: called after completion or when killed; not when the tween dies with its target.
    Tween& OnKill(TweenCallback callback);

    /// True until the tween completes or is killed (for a nested tween: while its sequence is).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// True once the tween ran to its end.
    bool IsComplete() const;
    /// True when the tween was added to a sequence.
    bool IsNested() const;
    /// The object the tween belongs to.
    const TweenTarget& Target() const;
    /// Seconds of play without the delay (all loops when includeLoops); infinity for endless loops.
    double Duration(bool includeLoops = true) const;
    /// Seconds waited before the start.
    double Delay() const;
    /// Seconds played so far, the delay included.
    double Elapsed() const;
    /// Number of cycles, -1 for endless.
    int Loops() const;
    /// The ease.
    Ease GetEase() const;
    /// True when the tween runs on unscaled time.
    bool IgnoresTimeScale() const;

    /// Stops the tween; with complete, first jumps to the end (end states and callbacks, in order).
    /// A nested tween follows its sequence and ignores this.
    void Kill(bool complete = false);
    /// Jumps to the end, firing what is left in order, then ends (an endless tween ends its cycle).
    void Complete();
    /// Holds the tween where it is.
    void Pause();
    /// Resumes a paused tween.
    void Play();

protected:
    explicit Tween(TweenManager& manager);

    /// Local position before the tween was first reached.
    static constexpr double kBefore = -1.0;
    /// Times closer than this count as equal, so that frame sums such as 60 x 1/60 land on their ends.
    static constexpr double kTimeEpsilon = 1e-6;

    /// Where one cycle of a tween stands.
    struct CyclePoint {
        int cycle = 0;
        double fraction = 0.0;
    };

    /// Length of one cycle.
    virtual double CycleDuration() const = 0;
    /// Reads the start values, once, when the tween first starts.
    virtual void Startup() = 0;
    /// Shows the given point; a silent render fires nothing. False when the top-level tween died in a
    /// callback.
    virtual bool Render(const CyclePoint& point, bool silent) = 0;
    /// Runs what happens the moment the tween starts, before any time passed in it; false when the
    /// top-level tween died in a callback.
    virtual bool EnterStart();
    /// Next event of the tween's contents after its current position, in local time (infinity: none).
    virtual double InnerNextEvent() const;
    /// Forgets how far the tween got, so that its parent can play it again.
    virtual void ResetForReplay();
    /// Fires the end-of-life callbacks of nested tweens.
    virtual void FireNestedKill();
    /// Infinite loops become one when the tween joins a sequence.
    void ClampLoopsForNesting();

    /// Where in its cycles local position y lies.
    CyclePoint Locate(double y) const;
    /// Delay plus all cycles; infinity for endless loops.
    double Span() const;
    /// Number of cycles after the caps, -1 for endless.
    int EffectiveLoops() const;
    /// Moves forward to local position y, assuming no event lies strictly between; false when the
    /// top-level tween died in a callback.
    bool Step(double y);
    /// Shows local position y without firing anything.
    void RenderAt(double y);
    /// Next event (start, end of a cycle, nested event) after the current position, in local time.
    double NextEvent() const;
    /// Calls the callback; false when the top-level tween died meanwhile.
    bool Fire(const TweenCallback& callback);
    /// The top-level tween this one belongs to.
    const Tween& Root() const;
    Tween& Root();
    /// True while the top-level tween is active.
    bool RootAlive() const;

    TweenManager& Manager() const;
    double Position() const;
    bool Started() const;
    Sequence* Parent() const;
    LoopType GetLoopType() const;
    double Overshoot() const;
    double Period() const;

private:
    friend class Sequence;
    friend class TweenManager;

    enum class Life { Active, Completed, Killed };

    /// What a tween made in a callback during a step is owed of that step: the time left after the
    /// callback, on its maker's clock and as a share of the frame.
    struct Handover {
        bool pending = false;
        bool makerUnscaled = false;
        double left = 0.0;
        double fraction = 0.0;
    };

    /// Top level: moves to local position x with every event in order.
    void RunTo(double x);
    /// Top level: advances by dt seconds.
    void Advance(double dt);
    /// Ends the tween; fires end-of-life callbacks unless quietly.
    void Die(Life how, bool quietly);

    TweenManager* m_Manager;
    Sequence* m_Parent = nullptr;
    TweenTarget m_Target;
    Ease m_Ease;
    double m_Overshoot = kDefaultOvershoot;
    double m_Period = 0.0;
    double m_Delay = 0.0;
    int m_Loops = 1;
    int m_LoopCap = -1;
    LoopType m_LoopType = LoopType::Restart;
    bool m_IgnoreTimeScale = false;
    bool m_Paused = false;
    bool m_Started = false;
    bool m_InRun = false;
    bool m_CompleteRequested = false;
    Life m_Life = Life::Active;
    double m_Position = kBefore;
    Handover m_Handover;
    TweenCallback m_OnStart;
    TweenCallback m_OnUpdate;
    TweenCallback m_OnStepComplete;
    TweenCallback m_OnComplete;
    TweenCallback m_OnKill;
};

/// Gives a kind of tween setters that return the kind itself, so that its own calls can follow them.
template <class Self>
class FluentTween : public Tween {
public:
    Self& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f)
    {
        Tween::SetEase(ease, overshootOrAmplitude, period);
        return Me();
    }
    Self& SetDelay(float seconds)
    {
        Tween::SetDelay(seconds);
        return Me();
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart)
    {
        Tween::SetLoops(loops, type);
        return Me();
    }
    Self& SetIgnoreTimeScale(bool ignore = true)
    {
        Tween::SetIgnoreTimeScale(ignore);
        return Me();
    }
    Self& SetTarget(TweenTarget target)
    {
        Tween::SetTarget(std::move(target));
        return Me();
    }
    Self& OnStart(TweenCallback callback)
    {
        Tween::OnStart(std::move(callback));
        return Me();
    }
    Self& OnUpdate(TweenCallback callback)
    {
        Tween::OnUpdate(std::move(callback));
        return Me();
    }
    Self& OnStepComplete(TweenCallback callback)
    {
        Tween::OnStepComplete(std::move(callback));
        return Me();
    }
    Self& OnComplete(TweenCallback callback)
    {
        Tween::OnComplete(std::move(callback));
        return Me();
    }
    Self& OnKill(TweenCallback callback)
    {
        Tween::OnKill(std::move(callback));
        return Me();
    }

protected:
    using Tween::Tween;

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

} // namespace engine

#pragma once
// A tween of one value: reads its start when it starts, then writes eased values towards its end.

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

/// What a Tweener animates: it reads the start value once and writes the value for a progress.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    /// Reads the start value, once, when the tween starts.
    virtual void Capture() = 0;
    /// Writes the value at eased progress (0 the start, 1 the end), after `laps` whole changes (the
    /// cycles an incremental loop has already added).
    virtual void Apply(double eased, int laps) = 0;
};

/// start + change x amount; overload it for value types without + and * float.
template <class T>
T TweenInterpolate(const T& start, const T& change, double amount)
{
    return start + change * static_cast<float>(amount);
}

/// A value read through a getter and written through a setter.
template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(const T&)> setter, T end)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_End(std::move(end))
    {}

    void Capture() override
    {
        m_Start = m_Getter ? m_Getter() : T{};
        m_Change = m_End - m_Start;
    }

    void Apply(double eased, int laps) override
    {
        if (!m_Setter) {
            return;
        }
        // The last point is written exactly, so a finished tween holds its end value bit for bit.
        if (laps == 0 && eased == 1.0) {
            m_Setter(m_End);
            return;
        }
        m_Setter(TweenInterpolate(m_Start, m_Change, laps + eased));
    }

private:
    std::function<T()> m_Getter;
    std::function<void(const T&)> m_Setter;
    T m_End;
    T m_Start{};
    T m_Change{};
};

/// A tween of one value, or of nothing (a timed callback), made by the TweenManager's factories.
class Tweener final : public FluentTween<Tweener> {
private:
    friend class TweenManager;

    Tweener(TweenManager& manager, double duration, std::unique_ptr<TweenPlugin> plugin);

    double CycleDuration() const override;
    void Startup() override;
    bool Render(const CyclePoint& point, bool silent) override;

    double m_Duration;
    std::unique_ptr<TweenPlugin> m_Plugin;
    bool m_Captured = false;
};

} // namespace engine

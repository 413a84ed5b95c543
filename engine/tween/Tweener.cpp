/*
 * Turns a cycle's fraction into eased progress and hands it to the plugin, which must have
 * captured its start value first.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

namespace engine {

Tweener::Tweener(TweenManager& manager, double duration, std::unique_ptr<TweenPlugin> plugin)
    : FluentTween<Tweener>(manager), m_Duration(std::max(0.0, duration)), m_Plugin(std::move(plugin))
{}

double Tweener::CycleDuration() const { return m_Duration; }

void Tweener::Startup()
{
    if (m_Plugin) {
        m_Plugin->Capture();
        m_Captured = true;
    }
}

bool Tweener::Render(const CyclePoint& point, bool /*silent*/)
{
    // A target that is gone is left alone; the tween's timing and callbacks go on.
    if (!m_Plugin || !Target().IsAlive()) {
        return true;
    }
    if (!m_Captured) {
        Startup();
    }
    // Odd Yoyo cycles play in reverse: in cycle 1, fraction 0.25 is eased as 0.75.
    const bool backward = GetLoopType() == LoopType::Yoyo && point.cycle % 2 == 1;
    const double eased =
        EvaluateEase(GetEase(), backward ? 1.0 - point.fraction : point.fraction, Overshoot(), Period());
    // With laps 2 and eased 0.5, a ValuePlugin whose change is 10 writes start + 25.
    const int laps = GetLoopType() == LoopType::Incremental ? point.cycle : 0;
    m_Plugin->Apply(eased, laps);
    return true;
}

} // namespace engine

#include "engine/tween/TweenPlugins.h"

namespace engine {

RotatePlugin::RotatePlugin(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                           Vector3 euler, RotateMode mode)
    : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_Euler(euler), m_Mode(mode) {}

void RotatePlugin::Capture() {
    m_Start = m_Getter();
    m_StartEuler = m_Start.EulerAngles();
}

void RotatePlugin::Apply(double eased, int laps) {
    const float amount = static_cast<float>(eased + laps);
    switch (m_Mode) {
    case RotateMode::Fast:
        m_Setter(Quaternion::Slerp(m_Start, Quaternion::Euler(m_Euler), static_cast<float>(eased)));
        return;
    case RotateMode::FastBeyond360:
        m_Setter(Quaternion::Euler(m_StartEuler + (m_Euler - m_StartEuler) * amount));
        return;
    case RotateMode::WorldAxisAdd:
        m_Setter(Quaternion::Euler(m_Euler * amount) * m_Start);
        return;
    case RotateMode::LocalAxisAdd:
        m_Setter(m_Start * Quaternion::Euler(m_Euler * amount));
        return;
    }
}

} // namespace engine

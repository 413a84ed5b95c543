#pragma once

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>

namespace engine {
class SkeletonGraphic;
class TemplateReader;
} // namespace engine

// The vacuum cleaner's skeletal show in the HUD: played once over a world point that it keeps following
// while the camera moves, it opens and closes the suction window through its animation's events
// "start" and "finish", and its bone "Select" is the nozzle the cells fly to. A skeleton that cannot
// play still opens the window at once and closes it after the fallback window, and an animation that
// ends without an event raises the missing ones at its end, so a suction never hangs.
class VacuumPerformanceView : public engine::Component {
public:
    static constexpr const char* AnimName = "animation";
    static constexpr const char* SuckStartEventName = "start";
    static constexpr const char* SuckFinishEventName = "finish";
    static constexpr const char* SelectBoneName = "Select";
    static constexpr float FallbackSuckWindowDuration = 1.5f;
    static constexpr float SuckLiftOff = 0.5f;

    VacuumPerformanceView() = default;
    VacuumPerformanceView(const VacuumPerformanceView& other) : engine::Component(other) {}
    ~VacuumPerformanceView() override;

    void Play(const engine::Vector3& anchorWorldPos);
    void Stop();
    engine::Vector3 SelectSuckTargetWorld() const;
    float SuckWindowDuration() const { return _suckWindowDuration; }
    bool IsPlaying() const { return _isPlaying; }

    engine::Event<> SuckStarted;
    engine::Event<> SuckFinished;

    static void ReadTemplate(engine::TemplateReader&, VacuumPerformanceView&) {}

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::SkeletonGraphic* Graphic();
    float ReadWindow() const;
    void RemoveHandlers();
    void RaiseStart();
    void RaiseFinish();
    void OnAnimationComplete();
    engine::Vector3 AnchorFallback() const;

    float _suckWindowDuration = FallbackSuckWindowDuration;
    bool _isPlaying = false;
    engine::Ref<engine::SkeletonGraphic> _graphic;
    engine::Vector3 _anchorWorldPos;
    std::uint64_t _eventListener = 0;
    std::uint64_t _completeListener = 0;
    bool _startRaised = false;
    bool _finishRaised = false;
    engine::TweenHandle _fallback;
};

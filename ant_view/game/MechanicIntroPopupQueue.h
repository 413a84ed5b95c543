#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/MechanicIntroScan.h"
#include "engine/arch/Event.h"
#include "engine/tween/TweenHandle.h"

#include <deque>
#include <memory>

// At each level load, one pop-up per mechanic of the level that the saved seen-mask does not hold yet,
// in the model's intro order, one after the other with a 0.4 s pause; they wait for a prop-unlock
// pop-up of the same load to close first. While pop-ups are queued or showing, no tap reaches the level.
class MechanicIntroPopupQueue {
public:
    static constexpr float AdvanceDelaySeconds = 0.4f;

    MechanicIntroPopupQueue();
    ~MechanicIntroPopupQueue();
    MechanicIntroPopupQueue(const MechanicIntroPopupQueue&) = delete;
    MechanicIntroPopupQueue& operator=(const MechanicIntroPopupQueue&) = delete;

    void OnLevelLoaded(const AntLevelConfig& level, bool propPopupShown);
    bool IsBlockingInput() const;
    void Dispose();

    std::size_t Queued() const { return _queue.size(); }
    bool IsShowing() const { return _showing; }
    bool IsWaitingPropPopup() const { return _waitingPropPopup; }

private:
    void OnPropPopupClosed();
    void ScheduleAdvance();
    void ShowNext();

    std::deque<MechanicIntroKind> _queue;
    bool _waitingPropPopup = false;
    bool _showing = false;
    engine::TweenHandle _advanceTween;
    engine::EventHandle _onPropPopupClosed;
    bool m_Disposed = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

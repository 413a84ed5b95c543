/*
 * Shows a level's unseen mechanic intros one at a time. A level load fills the queue and either
 * shows the first entry or waits for the prop pop-up's close event. From then on a panel's close
 * callback starts a delayed call, and that call shows the next entry until the queue is empty.
 */
#include "ant_view/game/MechanicIntroPopupQueue.h"

#include "ant_view/game/MechanicIntroTable.h"
#include "ant_view/game/MechanicUnlockPanel.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "foundation/ui_root/UIManager.h"
#include "services/EncryptSet.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

MechanicIntroPopupQueue::MechanicIntroPopupQueue()
{
    _onPropPopupClosed = AppArchitecture::Interface().RegisterEvent<EvtPlayAddPropAni>(
        [this](const EvtPlayAddPropAni&) { OnPropPopupClosed(); });
}

MechanicIntroPopupQueue::~MechanicIntroPopupQueue()
{
    _onPropPopupClosed.Unsubscribe();
    _advanceTween.Kill();
}

void MechanicIntroPopupQueue::OnLevelLoaded(const AntLevelConfig& level, bool propPopupShown)
{
    // A pause left over from the previous level would otherwise call ShowNext in the middle of the
    // new level's queue.
    _advanceTween.Kill();
    _queue.clear();
    _waitingPropPopup = false;
    _showing = false;
    const int mask = EncryptSet::GetInt(MechanicIntroTable::MaskKey, 0);
    for (MechanicIntroKind kind : MechanicIntroScan::ScanUnseen(level, mask)) {
        _queue.push_back(kind);
    }
    if (_queue.empty()) {
        return;
    }
    if (propPopupShown) {
        _waitingPropPopup = true;
    } else {
        ShowNext();
    }
}

void MechanicIntroPopupQueue::OnPropPopupClosed()
{
    // The event counts only while the queue waits for it; at other times it must not start an
    // extra advance.
    if (!_waitingPropPopup) {
        return;
    }
    _waitingPropPopup = false;
    ScheduleAdvance();
}

void MechanicIntroPopupQueue::ScheduleAdvance()
{
    if (m_Disposed) {
        return;
    }
    _advanceTween.Kill();
    // Stays true through the pause, so input remains blocked even after the last entry has left
    // the queue; ShowNext clears it once nothing is left to show.
    _showing = true;
    _advanceTween = engine::Tweens::DelayedCall(AdvanceDelaySeconds, [this] {
        // Emptied first, because ShowNext kills _advanceTween, which at this moment is the very
        // call that is running.
        _advanceTween = {};
        ShowNext();
    });
}

void MechanicIntroPopupQueue::ShowNext()
{
    _advanceTween.Kill();
    // The loop serves panels that fail to load: such an entry is dropped and the next one is tried
    // at once, without the pause.
    while (!_queue.empty()) {
        const MechanicIntroKind kind = _queue.front();
        _queue.pop_front();
        MechanicUnlockPanel* panel =
            UIManager::Instance().ShowUI<MechanicUnlockPanel>(MechanicUnlockPanel::kTemplatePath);
        if (panel == nullptr) {
            engine::Log::Warning(
                "[MechanicIntro] MechanicUnlockPanel 加载失败(GameUI/MechanicUnlockPanel),本条教学跳过");
            continue;
        }
        _showing = true;
        panel->SetMechanic(kind);
        // The pop-up may close after the queue is gone (a scene end destroys both).
        const std::weak_ptr<bool> alive = m_Alive;
        panel->SetCloseCallback([this, alive] {
            if (!alive.expired()) {
                ScheduleAdvance();
            }
        });
        return;
    }
    _showing = false;
}

bool MechanicIntroPopupQueue::IsBlockingInput() const { return _waitingPropPopup || _showing || !_queue.empty(); }

void MechanicIntroPopupQueue::Dispose()
{
    m_Disposed = true;
    // Expires the weak pointers held by close callbacks, so a panel closed later does nothing.
    m_Alive.reset();
    _onPropPopupClosed.Unsubscribe();
    _advanceTween.Kill();
    _queue.clear();
    _waitingPropPopup = false;
    _showing = false;
}

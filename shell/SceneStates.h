#pragma once
// The three scene states of the application object. The launch state runs the boot and then enters the
// first level or goes home; the home state loads "HomeScene" and opens the home screen; the game state
// loads "AntGameScene". The state class GameScene is not the scene enumeration ::GameScene.

#include "engine/arch/Event.h"
#include "engine/arch/StateMachine.h"
#include "shell/AppMain.h"

#include <cstdint>
#include <vector>

namespace AppStates {

/// The base of the scene states: the machine and the owner.
class SceneStateBase : public engine::IState {
public:
    SceneStateBase(engine::StateMachine<SceneState>& fsm, AppMain& owner) : mFSM(fsm), mOwner(owner) {}
    AppArchitecture& GetArchitecture() const;

protected:
    engine::StateMachine<SceneState>& mFSM;
    AppMain& mOwner;
    std::vector<engine::ScopedSubscription> m_Handlers;
};

/// The boot; never entered again once the machine has started.
class LaunchScene : public SceneStateBase {
public:
    using SceneStateBase::SceneStateBase;
    /// Only while no state is current.
    bool Condition() override;
    void Enter() override;
    void Exit() override;
};

/// Home: "HomeScene" and the home screen.
class HomeScene : public SceneStateBase {
public:
    using SceneStateBase::SceneStateBase;
    void Enter() override;
    void Exit() override;
    /// How often the home state was entered in this process.
    std::int32_t ShowFlag() const { return mShowFlag; }

private:
    std::int32_t mShowFlag = 0;
};

/// The puzzle: "AntGameScene".
class GameScene : public SceneStateBase {
public:
    using SceneStateBase::SceneStateBase;
    void Enter() override;
    void Exit() override;
};

} // namespace AppStates

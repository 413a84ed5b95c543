#pragma once
// The application object: the one scene object above the scenes. Its creation builds the application
// architecture (the six systems, before any boot step) and the scene-state machine over launch, home
// and game; its first frame enters the launch state, which runs the boot sequence.

#include "engine/arch/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>

class AppArchitecture;

/// The scene states.
enum class SceneState : std::int32_t { Launch = 0, Home = 1, Game = 2 };
std::string_view EnumName(SceneState state);

class AppMain : public engine::Component {
public:
    static constexpr const char* kObjectName = "AppMain";

    /// Creates "AppMain" (kept across scene loads) with its component, once.
    static void Init();
    /// The one instance, or null.
    static AppMain* Instance() { return mInstance.Get(); }
    /// Sends EvtLaunchFinish when the application object exists; debugMode is not used.
    static void OnLaunchLoadFinish(bool enterGame, bool debugMode);

    AppArchitecture& GetArchitecture() const;
    engine::StateMachine<SceneState>& Procedure() { return m_Procedure; }
    const engine::StateMachine<SceneState>& Procedure() const { return m_Procedure; }
    /// The current scene state (Launch before the first frame).
    SceneState CurrentState() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitProcedure();

    engine::StateMachine<SceneState> m_Procedure;
    static inline engine::Ref<AppMain> mInstance;
};

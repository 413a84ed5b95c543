#pragma once
// Application: owns the scene graph and the engine's services, and runs the frame. Tick(dt) is the one
// frame function, in this order, which the game's timings assume:
//   1. main-thread action queue (results of HTTP and other threads), then scene loads asked for
//      since the last frame (old roots destroyed, new ones built and awoken);
//   2. fixed steps of 0.02 s of scaled time: FixedUpdate, then FixedStep hooks (2D physics);
//   3. input: the raw input takes the queued events, then the current event system dispatches
//      pointer events, then a release of the primary pointer reaches the 2D collider under it as the
//      main camera sees it (physics/ColliderPointerEvents.h);
//   4. Start of components enabled since the last frame, then Update of every active component,
//      both in ascending ExecutionOrder and then creation order;
//   5. routines resumed by elapsed time, next frame, conditions or finished operations (the timer
//      facility and delayed calls are routines), and delayed Destroy calls that came due;
//   6. animation: the tweens, then the animation clock's members, then the audio kit's real time;
//   7. LateUpdate;
//   8. the render driver (headless by default);
//   9. routines waiting for the end of the frame;
//  10. deferred destruction: OnDisable and OnDestroy, then the objects are freed.
// Frame hooks are for the game's own additions; the hooks of a phase run after the engine's own work
// of that phase, in (order, registration) order.

#include "engine/arch/Event.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class AnimationClock;
class AudioKit;
class InputState;
class RenderDriver;
class TweenManager;

/// Where an Application reads resources and keeps the player's data.
struct ApplicationOptions {
    /// The resources folder ("resources" by default).
    std::filesystem::path resourcesDir = "resources";
    /// The player's data folder; empty means $XDG_DATA_HOME/antgame or ~/.local/share/antgame.
    std::filesystem::path dataDir;
    /// Also write the log to this file when set.
    std::filesystem::path logFile;
    /// Files shipped beside the resources for tools to read and write (the level editor's files);
    /// empty means "StreamingAssets" under the data folder.
    std::filesystem::path streamingAssetsDir;
};

/// Points in the frame where other engine parts plug their work in.
enum class FramePhase { ActionQueue, FixedStep, Input, Update, Routines, Animation, LateUpdate, Render, EndOfFrame };

/// Every order a frame hook is added at, in one place: hooks of a phase run in ascending order.
namespace FrameHookOrder {
/// The game's own hooks (2D physics steps among them).
inline constexpr int Default = 0;
} // namespace FrameHookOrder

/// Names a frame hook for RemoveFrameHook.
struct FrameHookHandle {
    std::uint64_t id = 0;
};

/// Builds the root objects of a scene.
using SceneBuilder = std::function<void()>;

/// The running program: scene graph, engine services, frame loop, scenes, focus and quit.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The running application, or null.
    static Application* Instance();

    /// Runs one frame of deltaSeconds real time (see the order above).
    void Tick(float deltaSeconds);

    const std::filesystem::path& ResourcesDir() const { return m_Options.resourcesDir; }
    /// The player's data folder (created at start).
    const std::filesystem::path& DataDir() const { return m_Options.dataDir; }
    /// The streaming-assets folder (not created here: its writers make what they need).
    const std::filesystem::path& StreamingAssetsDir() const { return m_Options.streamingAssetsDir; }

    // ----- focus, pause, quit -----
    /// Tells every active component and FocusChanged listener that focus was lost or regained.
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return m_HasFocus; }
    /// Tells every active component and PauseChanged listener that the app was paused or resumed.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_Paused; }
    /// Asks the main loop to stop after this frame.
    void Quit() { m_QuitRequested = true; }
    bool QuitRequested() const { return m_QuitRequested; }
    /// OnApplicationQuit to active components, Quitting listeners, then every object destroyed.
    /// Runs once; the destructor calls it when nobody did.
    void Shutdown();
    Event<bool> FocusChanged;
    Event<bool> PauseChanged;
    Event<> Quitting;

    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    bool RunInBackground() const { return m_RunInBackground; }
    void SetRunInBackground(bool value) { m_RunInBackground = value; }

    // ----- the engine's services, built with the application and run by Tick -----
    /// The tween facility (step 6, first).
    TweenManager& GetTweenManager() { return *m_Tweens; }
    /// Skeletons, particle systems and clip animations (step 6, after the tweens).
    AnimationClock& GetAnimationClock() { return *m_AnimationClock; }
    /// The audio kit; real time passes in it at step 6, after the animation clock. The recording
    /// stand-in with the clip table by default.
    AudioKit& GetAudioKit() { return *m_AudioKit; }
    /// Plays through another kit (a device's, or a test's); null goes back to a fresh recording one.
    void SetAudioKit(std::unique_ptr<AudioKit> kit);
    /// The frame's raw input (step 3, before the event system).
    InputState& GetInput() { return *m_Input; }
    /// Draws every frame at step 8; null goes back to a fresh headless driver.
    void SetRenderDriver(std::shared_ptr<RenderDriver> driver);
    RenderDriver& GetRenderDriver() { return *m_RenderDriver; }

    /// State of type T that lives and dies with this application, for the parts that keep some per
    /// run (device state, the game's buses): made on first use, destroyed after the application's
    /// objects, the last made first.
    template <class T>
    T& Attachment();

    // ----- frame hooks -----
    /// Runs hook at the phase every frame (FixedStep: every fixed step, with the fixed delta).
    FrameHookHandle AddFrameHook(FramePhase phase, std::function<void(float)> hook,
                                 int order = FrameHookOrder::Default);
    void RemoveFrameHook(FrameHookHandle handle);

    // ----- scenes -----
    /// Registers the builder of a scene by name (replacing an earlier one).
    void RegisterScene(std::string name, SceneBuilder builder);
    /// True for a registered scene or a scene template "Scenes/<name>".
    bool HasScene(const std::string& name) const;
    /// Replaces the scene at the start of the next frame: roots not kept across loads are destroyed,
    /// the new roots built. The operation completes then, with success unless the scene is unknown.
    AsyncOperation LoadScene(std::string name);
    /// A scene load was asked for and is made at the start of the next frame: this frame's screens were
    /// closed for it, so the screen keeps showing the last picture (the render drivers hold it).
    bool SceneLoadPending() const { return !m_PendingLoads.empty(); }
    const std::string& ActiveSceneName() const { return m_ActiveScene; }
    /// Before a load destroys the old roots (argument: the new scene).
    Event<const std::string&> SceneUnloading;
    /// After a load built the new roots (argument: the scene).
    Event<const std::string&> SceneLoaded;

    // ----- scene graph -----
    /// The roots in order.
    std::vector<GameObject*> RootObjects() const;
    /// The first T on an object active in the hierarchy (or on any object when includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    /// Every T, depth first over the roots.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    RoutineScheduler& Routines() { return m_Routines; }

    /// Marks an object (and its subtree) for destruction at the end of the frame.
    void Destroy(GameObject& object);
    /// Marks a component for destruction at the end of the frame.
    void Destroy(Component& component);
    /// Destroys after delaySeconds of scaled time.
    void DestroyAfter(GameObject& object, float delaySeconds);
    void DestroyAfter(Component& component, float delaySeconds);

private:
    friend class GameObject;
    friend class Component;

    struct Hook {
        std::uint64_t id;
        FramePhase phase;
        int order;
        std::function<void(float)> run;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
    };
    struct DelayedDestroy {
        double remaining;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    struct PendingLoad {
        std::string name;
        AsyncOperation operation;
    };
    struct Attached {
        std::type_index type;
        std::shared_ptr<void> state;
    };

    void RunHooks(FramePhase phase, float delta);
    void ProcessSceneLoads();
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void RunDelayedDestroys();
    void FlushDestroyed();
    void TearDown(GameObject& object);
    // The two halves of a component's tear-down: an object's components are all disabled before any
    // is destroyed.
    void DisableForTearDown(Component& component);
    void DestroyForTearDown(Component& component);
    void MarkDestroying(GameObject& object);
    // Frees an object already marked for destruction at the end of this frame.
    void QueueDestroy(GameObject& object) { m_DestroyQueue.push_back({Ref<GameObject>(&object), {}}); }
    // Enabled components by (order, serial). A removal clears its slot rather than shifting the list,
    // so tearing down a scene of many thousand components stays linear; the list is closed up once half
    // of it is empty.
    struct BehaviourSlot {
        int order;
        std::uint64_t serial;
        Component* component; // null once removed
    };
    struct BehaviourList {
        std::vector<BehaviourSlot> slots;
        std::size_t holes = 0;
        void Add(Component& component);
        void Remove(const Component& component);
        std::vector<Component*> Active() const;
    };
    // The frame calls a component may be found to leave to the base (bits of m_SkippedFrameCalls).
    static constexpr std::uint8_t kUpdateCall = 1;
    static constexpr std::uint8_t kLateUpdateCall = 2;
    static constexpr std::uint8_t kFixedUpdateCall = 4;
    // The base's frame call ran: that call is not made on the component again.
    static void SkipFrameCall(Component& component, std::uint8_t call);

    // Called by GameObject and Component.
    void OnComponentEnabled(Component& component);
    void OnComponentDisabled(Component& component);
    ChildList& Roots() { return m_Roots; }

    ApplicationOptions m_Options;
    std::unique_ptr<InputState> m_Input;
    std::unique_ptr<TweenManager> m_Tweens;
    std::unique_ptr<AnimationClock> m_AnimationClock;
    std::unique_ptr<AudioKit> m_AudioKit;
    std::shared_ptr<RenderDriver> m_RenderDriver;
    std::vector<Attached> m_Attachments;
    ChildList m_Roots;
    BehaviourList m_Behaviours; // every enabled component
    // The enabled components whose frame calls may do something: the rest are not visited every frame.
    BehaviourList m_Updates;
    BehaviourList m_LateUpdates;
    BehaviourList m_FixedUpdates;
    std::vector<Component*> m_PendingStart; // enabled, not yet started; null once disabled again
    std::vector<PendingDestroy> m_DestroyQueue;
    std::vector<DelayedDestroy> m_DelayedDestroys;
    std::vector<Hook> m_Hooks;
    std::uint64_t m_NextHookId = 1;
    RoutineScheduler m_Routines;
    std::map<std::string, SceneBuilder> m_SceneBuilders;
    std::vector<PendingLoad> m_PendingLoads;
    std::string m_ActiveScene;
    double m_FixedAccumulator = 0.0;
    std::uint64_t m_NextSerial = 1;
    int m_TargetFrameRate = 60;
    bool m_RunInBackground = false;
    bool m_HasFocus = true;
    bool m_Paused = false;
    bool m_QuitRequested = false;
    bool m_ShutDown = false;
};

/// Application::Instance()->Destroy(object), or after a delay of scaled seconds.
void Destroy(GameObject& object, float delaySeconds = 0.0f);
/// Application::Instance()->Destroy(component), or after a delay of scaled seconds.
void Destroy(Component& component, float delaySeconds = 0.0f);

template <class T>
T& Application::Attachment()
{
    for (const Attached& attached : m_Attachments) {
        if (attached.type == std::type_index(typeid(T))) {
            return *static_cast<T*>(attached.state.get());
        }
    }
    auto state = std::make_shared<T>();
    T& result = *state;
    m_Attachments.push_back({std::type_index(typeid(T)), std::move(state)});
    return result;
}

template <class T>
T* Application::FindObjectOfType(bool includeInactive) const
{
    for (const auto& root : m_Roots.Compact()) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Application::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> found;
    for (const auto& root : m_Roots.Compact()) {
        for (T* item : root->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(item);
        }
    }
    return found;
}

} // namespace engine

/*
 * Drives one run of the program: Tick takes a frame through a fixed order of steps, from the
 * results of other threads to deferred destruction. Components enter ordered lists when enabled
 * and leave them when disabled; the frame calls walk a snapshot of their list and test the
 * component's flags again at its turn, since an earlier call may have changed them. Destroy only
 * marks and queues, and FlushDestroyed runs the last hooks and frees the objects, at the end of a
 * frame, in a scene load and at shutdown.
 */
#include "engine/core/Application.h"

#include "engine/anim/AnimationClock.h"
#include "engine/audio/Audio.h"
#include "engine/core/HookCall.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDriver.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace engine {

namespace {

// Set by the constructor and cleared as the destructor's last act, so hooks that run during
// Shutdown still reach the application through Instance().
Application* g_Instance = nullptr;

std::filesystem::path DefaultDataDir()
{
    // An empty variable is passed over like an unset one. With only HOME=/home/u set, the result
    // is /home/u/.local/share/antgame.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "antgame";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "antgame";
    }
    return std::filesystem::temp_directory_path() / "antgame";
}

} // namespace

// Component ordering lives here because Application owns the lists.
namespace {
// Sort key of a component: lower order first, then lower serial, so (0, 9) comes before (1, 2),
// and (1, 2) before (1, 5). Serials must differ between components, because BehaviourList takes
// equal keys for the same component.
struct OrderKey {
    int order;
    std::uint64_t serial;
    bool operator<(const OrderKey& o) const { return order != o.order ? order < o.order : serial < o.serial; }
};
} // namespace

Application::Application(ApplicationOptions options) : m_Options(std::move(options))
{
    if (g_Instance != nullptr) {
        Log::Error("A second Application was created while one is running");
    }
    assert(g_Instance == nullptr);
    g_Instance = this;
    if (m_Options.dataDir.empty()) {
        m_Options.dataDir = DefaultDataDir();
    }
    if (m_Options.streamingAssetsDir.empty()) {
        m_Options.streamingAssetsDir = m_Options.dataDir / "StreamingAssets";
    }
    // The overload with an error code does not throw for a folder that cannot be made, so the run
    // goes on after a warning.
    std::error_code ec;
    std::filesystem::create_directories(m_Options.dataDir, ec);
    if (ec) {
        Log::Warning("Cannot create the data folder " + m_Options.dataDir.string() + ": " + ec.message());
    }
    if (!m_Options.logFile.empty()) {
        Log::OpenFile(m_Options.logFile);
    }
    Time::Reset();
    MainThread::SetMainThread();
    MainThread::Clear();
    // Must come before the audio kit is made, because NewDefaultKit reads its clip table through
    // Resources.
    Resources::SetRoot(m_Options.resourcesDir);
    PlayerPrefs::Open(m_Options.dataDir / PlayerPrefs::kFileName);
    m_Input = std::make_unique<InputState>();
    m_Tweens = std::make_unique<TweenManager>();
    m_AnimationClock = std::make_unique<AnimationClock>();
    m_AudioKit = Audio::NewDefaultKit();
    m_RenderDriver = std::make_shared<HeadlessRenderDriver>();
}

Application::~Application()
{
    Shutdown();
    // What the run kept goes after its objects, the last made first; then the services.
    while (!m_Attachments.empty()) {
        // Moved out and popped before it is released at the end of the loop body, so a destructor
        // that reaches the attachments no longer finds its own entry.
        const std::shared_ptr<void> state = std::move(m_Attachments.back().state);
        m_Attachments.pop_back();
    }
    m_RenderDriver.reset();
    m_AudioKit.reset();
    m_AnimationClock.reset();
    m_Tweens.reset();
    m_Input.reset();
    PlayerPrefs::Close();
    if (!m_Options.logFile.empty()) {
        Log::CloseFile();
    }
    g_Instance = nullptr;
}

Application* Application::Instance() { return g_Instance; }

void Application::Tick(float deltaSeconds)
{
    Time::BeginFrame(deltaSeconds);
    const float dt = Time::DeltaTime();

    // 1. Results of other threads, then scene loads asked for since the last frame.
    MainThread::RunPending();
    // These hooks run ahead of ProcessSceneLoads, so a LoadScene call made in one is carried out
    // in the same frame. A call made in a later step waits for the next Tick.
    RunHooks(FramePhase::ActionQueue, dt);
    ProcessSceneLoads();

    // 2. Fixed steps (physics).
    RunFixedSteps();

    // 3. Input: the raw input takes the queued events, then pointer events are dispatched.
    m_Input->BeginFrame();
    EventSystem::DispatchCurrent();
    ColliderPointerEvents::DispatchReleases();
    RunHooks(FramePhase::Input, dt);

    // 4. Start, then Update.
    RunStarts();
    // Takes only components that have started, so one enabled during an Update waits for RunStarts
    // of the next frame before it gets its own first Update.
    RunUpdates();
    RunHooks(FramePhase::Update, dt);

    // 5. Routines and delayed calls, after every Update.
    m_Routines.RunFrameStep();
    RunDelayedDestroys();
    RunHooks(FramePhase::Routines, dt);

    // 6. Tweens, then the animation clock, then real time in the audio kit.
    m_Tweens->Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    m_AnimationClock->Tick(Time::DeltaTime(), Time::UnscaledDeltaTime());
    m_AudioKit->Update(Time::UnscaledDeltaTime());
    RunHooks(FramePhase::Animation, dt);

    // 7. LateUpdate.
    RunLateUpdates();
    RunHooks(FramePhase::LateUpdate, dt);

    // 8. Drawing.
    m_RenderDriver->RenderFrame(*this);
    RunHooks(FramePhase::Render, dt);

    // 9. Routines waiting for the end of the frame.
    m_Routines.RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame, dt);

    // 10. Deferred destruction.
    FlushDestroyed();
}

void Application::RunHooks(FramePhase phase, float delta)
{
    std::vector<const Hook*> due;
    for (const Hook& hook : m_Hooks) {
        if (hook.phase == phase) {
            due.push_back(&hook);
        }
    }
    if (due.empty()) {
        return;
    }
    // Copy the callables: a hook may add or remove hooks.
    std::vector<std::pair<std::uint64_t, std::function<void(float)>>> calls;
    calls.reserve(due.size());
    for (const Hook* hook : due) {
        calls.emplace_back(hook->id, hook->run);
    }
    for (auto& [id, run] : calls) {
        // The id is looked up again before each call, so a hook removed by an earlier one in this
        // round does not run. A hook added during the round is not among the copies and first runs
        // when the phase next comes up.
        const bool stillThere =
            std::any_of(m_Hooks.begin(), m_Hooks.end(), [id = id](const Hook& h) { return h.id == id; });
        if (stillThere && run) {
            run(delta);
        }
    }
}

void Application::SetAudioKit(std::unique_ptr<AudioKit> kit)
{
    // The assignment destroys the kit in use, so references to it must not be kept across this
    // call.
    m_AudioKit = kit ? std::move(kit) : Audio::NewDefaultKit();
}

void Application::SetRenderDriver(std::shared_ptr<RenderDriver> driver)
{
    m_RenderDriver = driver ? std::move(driver) : std::make_shared<HeadlessRenderDriver>();
}

FrameHookHandle Application::AddFrameHook(FramePhase phase, std::function<void(float)> hook, int order)
{
    const std::uint64_t id = m_NextHookId++;
    Hook entry{id, phase, order, std::move(hook)};
    // The upper bound puts a new hook behind those of equal order, so equal orders run in the
    // order they were added: with orders 0, 0, 5 in the list, another 0 goes in at index 2.
    const auto at = std::upper_bound(m_Hooks.begin(), m_Hooks.end(), entry,
                                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    m_Hooks.insert(at, std::move(entry));
    return FrameHookHandle{id};
}

void Application::RemoveFrameHook(FrameHookHandle handle)
{
    std::erase_if(m_Hooks, [&](const Hook& h) { return h.id == handle.id; });
}

// ----- components -----

void Application::BehaviourList::Add(Component& component)
{
    // Order and serial must not change while the component is listed, since Remove finds the slot
    // by searching for the same key.
    const OrderKey key{component.m_Order, component.m_Serial};
    const auto at = std::lower_bound(slots.begin(), slots.end(), key, [](const BehaviourSlot& s, const OrderKey& k) {
        return OrderKey{s.order, s.serial} < k;
    });
    // An equal key is the component's own slot, left empty by Remove. Filling it again spares
    // shifting the vector when a component is switched off and on; if the slot is still filled,
    // nothing changes.
    if (at != slots.end() && at->order == key.order && at->serial == key.serial) {
        if (at->component == nullptr) {
            at->component = &component;
            --holes;
        }
    } else {
        slots.insert(at, BehaviourSlot{key.order, key.serial, &component});
    }
}

void Application::BehaviourList::Remove(const Component& component)
{
    const OrderKey key{component.m_Order, component.m_Serial};
    const auto at = std::lower_bound(slots.begin(), slots.end(), key, [](const BehaviourSlot& s, const OrderKey& k) {
        return OrderKey{s.order, s.serial} < k;
    });
    // A component that is not in this list fails the test and nothing happens. OnComponentDisabled
    // relies on that, because it does not check which calls the component skips.
    if (at != slots.end() && at->component == &component) {
        // The slot keeps its key, so the list stays sorted and can still be searched. Empty slots
        // are erased only once they are more than half: of 5 slots, 2 holes stay (4 > 5 is false),
        // and the third triggers the clean-up (6 > 5).
        at->component = nullptr;
        ++holes;
        if (holes * 2 > slots.size()) {
            std::erase_if(slots, [](const BehaviourSlot& s) { return s.component == nullptr; });
            holes = 0;
        }
    }
}

std::vector<Component*> Application::BehaviourList::Active() const
{
    // A copy, so calls made while walking it may add, remove or compact slots. The pointers stay
    // usable through a pass because Destroy leaves the freeing to FlushDestroyed.
    std::vector<Component*> active;
    active.reserve(slots.size() - holes);
    for (const BehaviourSlot& slot : slots) {
        if (slot.component != nullptr) {
            active.push_back(slot.component);
        }
    }
    return active;
}

void Application::OnComponentEnabled(Component& component)
{
    if (component.m_IsTransform) {
        return;
    }
    // This list takes in components whatever calls they skip, because focus, pause and quit go
    // through it. The three lists below leave out a component that skips their call.
    m_Behaviours.Add(component);
    const std::uint8_t skipped = component.m_SkippedFrameCalls;
    if ((skipped & kUpdateCall) == 0) {
        m_Updates.Add(component);
    }
    if ((skipped & kLateUpdateCall) == 0) {
        m_LateUpdates.Add(component);
    }
    if ((skipped & kFixedUpdateCall) == 0) {
        m_FixedUpdates.Add(component);
    }
    // A component is enabled at most once between two disables (the callers test m_EnabledNow), and a
    // disable clears its entry, so it is never listed twice; RunStarts skips a started one anyway.
    // No search here: building a large template enables hundreds of components in one frame.
    if (!component.m_Started) {
        // The index lets OnComponentDisabled clear the entry without a search. It stays right
        // because entries are set to null and not erased while they wait.
        component.m_PendingStartSlot = m_PendingStart.size();
        m_PendingStart.push_back(&component);
    }
}

void Application::OnComponentDisabled(Component& component)
{
    m_Behaviours.Remove(component);
    m_Updates.Remove(component);
    m_LateUpdates.Remove(component);
    m_FixedUpdates.Remove(component);
    const std::size_t slot = component.m_PendingStartSlot;
    // The pointer is compared as well as the index, so another component's entry is not cleared by
    // a stale number. SIZE_MAX fails the range test and so stands for not waiting.
    if (slot < m_PendingStart.size() && m_PendingStart[slot] == &component) {
        m_PendingStart[slot] = nullptr;
    }
    component.m_PendingStartSlot = SIZE_MAX;
}

void Application::SkipFrameCall(Component& component, std::uint8_t call)
{
    // The bit is kept for later enables, where OnComponentEnabled reads it, so a component that is
    // not enabled now needs nothing more. Nothing here clears it again.
    component.m_SkippedFrameCalls |= call;
    Application* app = Instance();
    if (app == nullptr || !component.m_EnabledNow) {
        return;
    }
    // Pass one call at a time: a value other than the update and late update constants, a
    // combination included, selects the fixed update list.
    BehaviourList& list = call == kUpdateCall       ? app->m_Updates
                          : call == kLateUpdateCall ? app->m_LateUpdates
                                                    : app->m_FixedUpdates;
    list.Remove(component);
}

void Application::RunStarts()
{
    if (m_PendingStart.empty()) {
        return;
    }
    std::vector<Component*> batch;
    // Components enabled by a Start below go into the emptied list and get their own Start in the
    // next frame.
    batch.swap(m_PendingStart);
    std::erase(batch, nullptr);
    for (Component* c : batch) {
        c->m_PendingStartSlot = SIZE_MAX;
    }
    // Sorted by keys copied side by side: a level of many thousand objects enables them in one frame,
    // and comparing through the pointers would reach into every component many times over.
    std::vector<std::pair<OrderKey, Component*>> keyed;
    keyed.reserve(batch.size());
    for (Component* c : batch) {
        keyed.emplace_back(OrderKey{c->m_Order, c->m_Serial}, c);
    }
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(keyed.begin(), keyed.end(), byKey)) {
        std::sort(keyed.begin(), keyed.end(), byKey);
    }
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        batch[i] = keyed[i].second;
    }
    for (Component* c : batch) {
        // An earlier Start of this batch may have disabled or destroyed this component. One that
        // was disabled and enabled again meanwhile starts here and is also queued for the next
        // frame, where m_Started makes the loop pass over it.
        if (c->m_EnabledNow && !c->m_Started && !c->IsDestroying()) {
            // Set before the call, so a Start that disables and enables its own component does not
            // queue it a second time.
            c->m_Started = true;
            detail::CallHook(*c, "Start", [c] { c->Start(); });
        }
    }
}

void Application::RunFixedSteps()
{
    const double fixed = static_cast<double>(Time::FixedDeltaTime());
    // Time short of a full step is carried over: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps about 0.01, and the next frame of 0.05 then runs three. The step must be
    // above zero for the loop to end.
    m_FixedAccumulator += static_cast<double>(Time::DeltaTime());
    // The small tolerance lets a sum that rounding left just short of a step count as a full one.
    // The accumulator may then drop slightly below zero, which the next frame's time makes up for.
    while (m_FixedAccumulator + 1e-7 >= fixed) {
        m_FixedAccumulator -= fixed;
        for (Component* c : m_FixedUpdates.Active()) {
            // Fixed steps come before RunStarts in a frame, so a newly enabled component fails the
            // m_Started test and gets its first FixedUpdate in a later frame.
            if (c->m_EnabledNow && c->m_Started && !c->IsDestroying()) {
                detail::CallHook(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
            }
        }
        RunHooks(FramePhase::FixedStep, Time::FixedDeltaTime());
    }
}

void Application::RunUpdates()
{
    for (Component* c : m_Updates.Active()) {
        if (c->m_EnabledNow && c->m_Started && !c->IsDestroying()) {
            detail::CallHook(*c, "Update", [c] { c->Update(); });
        }
    }
}

void Application::RunLateUpdates()
{
    for (Component* c : m_LateUpdates.Active()) {
        if (c->m_EnabledNow && c->m_Started && !c->IsDestroying()) {
            detail::CallHook(*c, "LateUpdate", [c] { c->LateUpdate(); });
        }
    }
}

// ----- destruction -----

void Application::MarkDestroying(GameObject& object)
{
    std::vector<GameObject*> subtree;
    object.CollectSubtree(subtree);
    // The whole subtree is marked at once although it lives on until FlushDestroyed, so the frame
    // calls skip it and its routines stop within the current frame.
    for (GameObject* node : subtree) {
        node->m_Destroying = true;
        for (const auto& c : node->m_Components) {
            c->m_Destroying = true;
            m_Routines.StopAll(*c);
        }
    }
}

void Application::Destroy(GameObject& object)
{
    // Also true for a child of an object already marked, so a subtree is not queued again piece by
    // piece.
    if (object.IsDestroying()) {
        return;
    }
    MarkDestroying(object);
    object.GetTransform().OnHierarchyChanged();
    m_DestroyQueue.push_back({Ref<GameObject>(object), {}});
}

void Application::Destroy(Component& component)
{
    if (component.m_IsTransform) {
        Log::Warning("The transform of \"" + component.Name() + "\" cannot be destroyed; destroy the object instead");
        return;
    }
    if (component.IsDestroying()) {
        return;
    }
    component.m_Destroying = true;
    m_Routines.StopAll(component);
    if (GameObject* object = component.GameObjectOrNull()) {
        object->GetTransform().OnHierarchyChanged();
    }
    m_DestroyQueue.push_back({{}, Ref<Component>(component)});
}

void Application::DestroyAfter(GameObject& object, float delaySeconds)
{
    m_DelayedDestroys.push_back({static_cast<double>(delaySeconds), Ref<GameObject>(object), {}});
}

void Application::DestroyAfter(Component& component, float delaySeconds)
{
    m_DelayedDestroys.push_back({static_cast<double>(delaySeconds), {}, Ref<Component>(component)});
}

void Application::RunDelayedDestroys()
{
    if (m_DelayedDestroys.empty()) {
        return;
    }
    const double dt = static_cast<double>(Time::DeltaTime());
    std::vector<DelayedDestroy> due;
    for (DelayedDestroy& entry : m_DelayedDestroys) {
        // An entry queued earlier in this frame loses this frame's time too: a delay of 0.1 asked
        // for in an Update with a step of 0.02 has 0.08 left after this line.
        entry.remaining -= dt;
        // The tolerance keeps a rounding remainder from costing an extra frame. The erase below
        // must use the same limit, or an entry could be both destroyed and kept.
        if (entry.remaining <= 1e-5) {
            due.push_back(entry);
        }
    }
    std::erase_if(m_DelayedDestroys, [](const DelayedDestroy& e) { return e.remaining <= 1e-5; });
    for (DelayedDestroy& entry : due) {
        // A target that is already gone gives null for both refs, and its entry is dropped without
        // effect.
        if (GameObject* object = entry.object.Get()) {
            Destroy(*object);
        } else if (Component* component = entry.component.Get()) {
            Destroy(*component);
        }
    }
}

void Application::DisableForTearDown(Component& c)
{
    m_Routines.StopAll(c);
    if (c.m_EnabledNow) {
        // The flag is cleared and the lists are left before OnDisable runs, so the hook finds its
        // component already disabled, and a second tear-down does not call it again.
        c.m_EnabledNow = false;
        OnComponentDisabled(c);
        detail::CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void Application::DestroyForTearDown(Component& c)
{
    // OnDestroy is only for a component that was awoken. Clearing the flag first keeps it to one
    // call, even when both the component and its object were queued.
    if (c.m_Awoken && !c.m_IsTransform) {
        c.m_Awoken = false;
        detail::CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
}

void Application::TearDown(GameObject& object)
{
    std::vector<GameObject*> subtree;
    object.CollectSubtree(subtree);
    // Children before parents; each object's components disabled, then destroyed. By index: a hook
    // may add a component, which is torn down with the rest.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* node = *it;
        node->m_ActiveInHierarchy = false;
        for (std::size_t i = 0; i < node->m_Components.size(); ++i) {
            DisableForTearDown(*node->m_Components[i]);
        }
        // A second pass, so disabling is done for the object's components before the first
        // OnDestroy among them runs.
        for (std::size_t i = 0; i < node->m_Components.size(); ++i) {
            DestroyForTearDown(*node->m_Components[i]);
        }
    }
}

void Application::FlushDestroyed()
{
    // Hooks run below may call Destroy, which fills the emptied queue again. The loop goes on
    // until a round adds nothing, so the queue is empty on return.
    while (!m_DestroyQueue.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(m_DestroyQueue);
        for (PendingDestroy& entry : batch) {
            if (GameObject* object = entry.object.Get()) {
                TearDown(*object);
                // Asked again because the hooks run by TearDown may have ended the object in the
                // meantime.
                if (entry.object) {
                    // Taken out of its siblings before it is freed, so the object's destructor
                    // runs while that list no longer holds it.
                    std::unique_ptr<GameObject> owned = entry.object->DetachFromSiblings();
                    owned.reset();
                }
            } else if (Component* component = entry.component.Get()) {
                DisableForTearDown(*component);
                DestroyForTearDown(*component);
                if (entry.component) {
                    auto& list = component->m_GameObject->m_Components;
                    const auto it = std::find_if(list.begin(), list.end(),
                                                 [component](const auto& p) { return p.get() == component; });
                    if (it != list.end()) {
                        // Moved out and its entry erased before the component is freed, so its
                        // destructor does not meet a half-removed entry in the object's list.
                        std::unique_ptr<Component> owned = std::move(*it);
                        list.erase(it);
                        owned.reset();
                    }
                }
            }
        }
    }
}

// ----- scenes -----

void Application::RegisterScene(std::string name, SceneBuilder builder)
{
    m_SceneBuilders[std::move(name)] = std::move(builder);
}

bool Application::HasScene(const std::string& name) const
{
    return m_SceneBuilders.count(name) > 0 || Templates::Exists("Scenes/" + name);
}

AsyncOperation Application::LoadScene(std::string name)
{
    AsyncOperation operation;
    // Only queued, so the scene is not torn down beneath the hook that asked for the change.
    // ProcessSceneLoads completes the operation later.
    m_PendingLoads.push_back({std::move(name), operation});
    return operation;
}

void Application::ProcessSceneLoads()
{
    if (m_PendingLoads.empty()) {
        return;
    }
    std::vector<PendingLoad> loads;
    // A load asked for by a builder or a listener below goes into the emptied list and waits for
    // the next Tick.
    loads.swap(m_PendingLoads);
    for (PendingLoad& load : loads) {
        const auto builder = m_SceneBuilders.find(load.name);
        const std::string templatePath = "Scenes/" + load.name;
        // A registered builder wins over a template of the same name.
        const bool fromTemplate = builder == m_SceneBuilders.end() && Templates::Exists(templatePath);
        if (builder == m_SceneBuilders.end() && !fromTemplate) {
            Log::Warning("Scene \"" + load.name + "\" is neither registered nor a template under Scenes/");
            load.operation.Complete(false);
            continue;
        }
        // Listeners get the name of the scene about to load, while the old objects still exist and
        // m_ActiveScene still holds the previous name.
        SceneUnloading.Invoke(load.name);
        for (GameObject* root : RootObjects()) {
            if (!root->IsKeptAcrossLoads()) {
                Destroy(*root);
            }
        }
        // Flushed here and not at the end of the frame, so the old scene's objects have had their
        // last hooks before the new scene is built.
        FlushDestroyed();
        bool ok = true;
        if (fromTemplate) {
            ok = Templates::InstantiateScene(templatePath);
        } else {
            // Copied, so a builder that registers its own name anew does not replace the function
            // while it runs.
            const SceneBuilder build = builder->second;
            try {
                build();
            } catch (const std::exception& e) {
                Log::Error("Building scene \"" + load.name + "\" failed: " + e.what());
                ok = false;
            }
        }
        // Reached after a failed build as well: the scene still becomes the active one and
        // SceneLoaded still fires, and only the operation's result tells of the failure.
        m_ActiveScene = load.name;
        Time::MarkSceneLoaded();
        load.operation.Complete(ok);
        SceneLoaded.Invoke(load.name);
    }
}

std::vector<GameObject*> Application::RootObjects() const
{
    std::vector<GameObject*> roots;
    roots.reserve(m_Roots.Count());
    for (const auto& root : m_Roots.Compact()) {
        roots.push_back(root.get());
    }
    return roots;
}

// ----- focus and quit -----

void Application::SetFocus(bool hasFocus)
{
    if (m_HasFocus == hasFocus) {
        return;
    }
    // Stored before the calls, so a hook that sets the same focus again returns at the test above.
    // Components hear of the change before the listeners of FocusChanged.
    m_HasFocus = hasFocus;
    for (Component* c : m_Behaviours.Active()) {
        // There is no test for m_Started, so a component that is enabled but still waiting for its
        // Start is told too.
        if (c->m_EnabledNow) {
            detail::CallHook(*c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
        }
    }
    FocusChanged.Invoke(hasFocus);
}

void Application::SetPaused(bool paused)
{
    if (m_Paused == paused) {
        return;
    }
    m_Paused = paused;
    for (Component* c : m_Behaviours.Active()) {
        if (c->m_EnabledNow) {
            detail::CallHook(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
        }
    }
    PauseChanged.Invoke(paused);
}

void Application::Shutdown()
{
    if (m_ShutDown) {
        return;
    }
    // Set first, so a hook that calls Shutdown again returns at once, as does the destructor's
    // call after an explicit one.
    m_ShutDown = true;
    // The quit hooks and the Quitting listeners run before anything is destroyed, so they still
    // find the scene's objects.
    for (Component* c : m_Behaviours.Active()) {
        if (c->m_EnabledNow) {
            detail::CallHook(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
    Quitting.Invoke();
    // Unlike a scene load, this also takes the objects that are kept across loads.
    for (GameObject* root : RootObjects()) {
        Destroy(*root);
    }
    FlushDestroyed();
    m_Routines.StopEverything();
    // Cleared after the flush, because hooks run by the tear-down may still queue loads and
    // delayed destroys.
    m_PendingLoads.clear();
    m_DelayedDestroys.clear();
    MainThread::Clear();
}

void Destroy(GameObject& object, float delaySeconds)
{
    if (Application* app = Application::Instance()) {
        // A delay of zero or less queues the object now, and it goes at the next FlushDestroyed.
        // Without an application the call does nothing.
        if (delaySeconds > 0.0f) {
            app->DestroyAfter(object, delaySeconds);
        } else {
            app->Destroy(object);
        }
    }
}

void Destroy(Component& component, float delaySeconds)
{
    if (Application* app = Application::Instance()) {
        if (delaySeconds > 0.0f) {
            app->DestroyAfter(component, delaySeconds);
        } else {
            app->Destroy(component);
        }
    }
}

} // namespace engine

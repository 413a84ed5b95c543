/*
 * Carries out what a component does to itself while it runs: take a serial number, switch on and
 * off, and start or stop routines. Two flags drive the switching: m_Enabled is what was asked for,
 * m_EnabledNow whether an OnEnable is still waiting for its OnDisable. The application keeps the
 * lists and the routines, so the methods that need it look it up on each call and cope with there
 * being none.
 */
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/HookCall.h"
#include "engine/log/Log.h"

#include <atomic>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_NextSerial{1};
}

namespace detail {

std::uint32_t ClassNumberOf(const std::type_info& type)
{
    // Never reset (not even between tests): attached components keep their numbers.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::uint32_t> numbers;
    const std::lock_guard lock(mutex);
    // The size is read before the insertion, so the first class gets 1 and 0 stays free for a
    // component not yet attached; a class already in the map keeps its number.
    return numbers.try_emplace(std::type_index(type), static_cast<std::uint32_t>(numbers.size() + 1)).first->second;
}

} // namespace detail

Component::Component() : m_Serial(g_NextSerial.fetch_add(1)) {}

Component::Component(const Component& other)
    : Object(other), m_Serial(g_NextSerial.fetch_add(1)), m_Enabled(other.m_Enabled)
{}

Component::~Component()
{
    // Normally the frame has already disabled it and ended its routines; this keeps the
    // application's lists free of a component freed some other way.
    if (Application* app = Application::Instance()) {
        // Only the application is told: the derived part is already gone, so an OnDisable call
        // would reach the empty base version.
        if (m_EnabledNow) {
            app->OnComponentDisabled(*this);
        }
        app->Routines().StopAll(*this);
    }
}

void Component::Update() { Application::SkipFrameCall(*this, Application::kUpdateCall); }
void Component::LateUpdate() { Application::SkipFrameCall(*this, Application::kLateUpdateCall); }
void Component::FixedUpdate() { Application::SkipFrameCall(*this, Application::kFixedUpdateCall); }

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }

const std::string& Component::Name() const
{
    static const std::string none;
    return m_GameObject != nullptr ? m_GameObject->Name() : none;
}

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled) {
        return;
    }
    // Stored even when no hook can run now; activation of the object reads it later.
    m_Enabled = enabled;
    Application* app = Application::Instance();
    if (m_IsTransform || app == nullptr || m_GameObject == nullptr || !m_GameObject->ActiveInHierarchy() || !m_Awoken ||
        IsDestroying()) {
        return;
    }
    if (enabled && !m_EnabledNow) {
        // Set before the hook, so that an OnEnable that switches the component off again gets its
        // OnDisable.
        m_EnabledNow = true;
        app->OnComponentEnabled(*this);
        detail::CallHook(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!enabled && m_EnabledNow) {
        m_EnabledNow = false;
        app->OnComponentDisabled(*this);
        detail::CallHook(*this, "OnDisable", [this] { OnDisable(); });
    } else {
        // A component that switches itself off in Awake ends here, as its OnEnable has not run
        // yet.
        return;
    }
    if (m_GameObject != nullptr) {
        m_GameObject->GetTransform().OnHierarchyChanged();
    }
}

bool Component::IsActiveAndEnabled() const { return m_EnabledNow && !IsDestroying(); }

RoutineHandle Component::StartRoutine(Routine routine)
{
    Application* app = Application::Instance();
    if (app == nullptr || m_GameObject == nullptr) {
        Log::Warning("A routine cannot start without a running application");
        return {};
    }
    if (IsDestroying() || !m_GameObject->ActiveInHierarchy()) {
        Log::Warning("Routine of \"" + Name() + "\" not started: the object is inactive or being destroyed");
        return {};
    }
    return app->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (Application* app = Application::Instance()) {
        app->Routines().Stop(handle);
    }
}

void Component::StopAllRoutines()
{
    if (Application* app = Application::Instance()) {
        app->Routines().StopAll(*this);
    }
}

} // namespace engine

/*
 * Takes one gravity value from a JSON setting and drives a list of spaces from the application's
 * fixed-step hook. Spaces are held through Ref, and entries that no longer resolve are dropped at
 * the start of the next step. The hook captures this object, so the constructor registers it and
 * the destructor must remove it.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include "engine/json/JsonMath.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Physics2DSpace.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kSettings = "App/Physics2D";

} // namespace

Physics2DWorld::Physics2DWorld()
{
    const std::optional<std::string> text = Resources::TryLoadText(kSettings);
    const std::optional<Json> settings = text ? TryParseJson(*text) : std::nullopt;
    if (text && !settings) {
        Log::Warning(std::string("[Physics2D] ") + kSettings + " is not JSON, keeping the gravity (0, -981)");
    }
    if (settings) {
        if (const Json* gravity = FindMember(*settings, "gravity")) {
            Vector2 read;
            std::string error;
            // Reads into a local first, so a value that fails halfway cannot leave m_Gravity
            // partly overwritten.
            if (JsonTraits<Vector2>::Read(*gravity, read, error)) {
                m_Gravity = read;
            } else {
                Log::Warning(std::string("[Physics2D] ") + kSettings + ": gravity does not read (" + error +
                             "), keeping (0, -981)");
            }
        }
    }
    if (Application* app = Application::Instance()) {
        m_Hook = app->AddFrameHook(FramePhase::FixedStep, [this](float dt) { Step(dt); });
    }
}

Physics2DWorld::~Physics2DWorld()
{
    if (Application* app = Application::Instance()) {
        app->RemoveFrameHook(m_Hook);
    }
}

Physics2DWorld* Physics2DWorld::Get()
{
    Application* app = Application::Instance();
    return app != nullptr ? &app->Attachment<Physics2DWorld>() : nullptr;
}

void Physics2DWorld::Add(Physics2DSpace& space)
{
    // Compares addresses, so adding the same space twice still steps it once per fixed step.
    if (std::none_of(m_Spaces.begin(), m_Spaces.end(),
                     [&](const Ref<Physics2DSpace>& s) { return s.Get() == &space; })) {
        m_Spaces.emplace_back(&space);
    }
}

void Physics2DWorld::Step(float dt)
{
    m_Spaces.erase(std::remove_if(m_Spaces.begin(), m_Spaces.end(), [](const Ref<Physics2DSpace>& s) { return !s; }),
                   m_Spaces.end());
    // A handler may make or destroy a space while another steps.
    const std::vector<Ref<Physics2DSpace>> spaces = m_Spaces;
    for (const Ref<Physics2DSpace>& space : spaces) {
        // Tested just before each step rather than when copying the list, because an earlier
        // space's handlers may have destroyed or disabled this one. A space added meanwhile waits
        // for the next fixed step.
        if (space && space->IsActiveAndEnabled() && !space->IsDestroying()) {
            space->Step(dt);
        }
    }
}

} // namespace engine

/*
 * Boots an Application for a test and moves it on by hand. The constructor sets process-wide state
 * (time zone, clock, random seed, template cache, screen) before it creates the application, and
 * the destructor undoes the clock and zone after the application is gone. Frames run through
 * Step(frames, deltaSeconds), which the other stepping calls and LoadScene reach in the end. Since
 * that state is global, two drivers alive at once would overwrite each other's.
 */
#include "engine/testing/Driver.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/resources/Templates.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace engine::testing {

namespace {

std::filesystem::path MakeTempRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "antgame-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp creates the folder and writes its name over the X's in place, hence the writable
    // copy with its own terminating zero.
    if (::mkdtemp(buffer.data()) == nullptr) {
        Log::Error("Cannot create a temporary folder for the test driver");
        return std::filesystem::temp_directory_path() / "antgame-test";
    }
    return std::filesystem::path(buffer.data());
}

} // namespace

Driver::Driver(DriverOptions options) : m_Options(std::move(options))
{
    m_TempRoot = MakeTempRoot();
    m_DataDir = m_Options.dataDir.empty() ? m_TempRoot / "data" : m_Options.dataDir;
    m_ResourcesDir = m_Options.resourcesDir.empty() ? m_TempRoot / "resources" : m_Options.resourcesDir;
    std::error_code ec;
    std::filesystem::create_directories(m_ResourcesDir, ec);

    if (!m_Options.timeZone.empty()) {
        // The old value is copied before SetTimeZone replaces it, and an unset TZ is remembered
        // apart from an empty one, as the two are restored differently.
        const char* old = std::getenv("TZ");
        m_HadTimeZone = old != nullptr;
        m_OldTimeZone = old != nullptr ? old : "";
        Clock::SetTimeZone(m_Options.timeZone);
    }
    Clock::SetUnixMilliseconds(m_Options.startUnixMilliseconds);
    Random::InitState(m_Options.randomSeed);
    Templates::ClearCache();
    PreparePlayerSide();

    ApplicationOptions app;
    app.resourcesDir = m_ResourcesDir;
    app.dataDir = m_DataDir;
    m_App = std::make_unique<Application>(app);
}

Driver::Driver(std::filesystem::path resourcesDir)
    : Driver([&resourcesDir] {
          DriverOptions options;
          options.resourcesDir = std::move(resourcesDir);
          return options;
      }())
{}

Driver::~Driver()
{
    // The application goes first, so its shutdown still sees the test's clock, zone and data
    // folder.
    m_App.reset();
    Templates::ClearCache();
    Clock::UseSystemClock();
    if (!m_Options.timeZone.empty()) {
        if (m_HadTimeZone) {
            Clock::SetTimeZone(m_OldTimeZone);
        } else {
            ::unsetenv("TZ");
            ::tzset();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(m_TempRoot, ec);
}

void Driver::Step(int frames) { Step(frames, m_Options.frameSeconds); }

void Driver::Step(int frames, float deltaSeconds)
{
    for (int i = 0; i < frames; ++i) {
        if (m_Options.clockFollowsFrames) {
            // The clock moves before the tick, so the frame already sees its new time.
            Clock::AdvanceSeconds(deltaSeconds);
        }
        m_App->Tick(deltaSeconds);
    }
}

void Driver::StepSeconds(float seconds)
{
    // Taking 1e-4 off keeps a rounding error from adding a frame: 0.1 s at 1/60 is about 6 and
    // gives 6 frames, 0.11 s is 6.6 and gives 7.
    const int frames = Mathf::CeilToInt(static_cast<float>(seconds / m_Options.frameSeconds - 1e-4));
    Step(frames < 1 ? 1 : frames);
}

bool Driver::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Step(1);
    }
    // One more check, so a condition met by the last frame still counts.
    return done();
}

bool Driver::LoadScene(const std::string& name, int maxFrames)
{
    const AsyncOperation operation = m_App->LoadScene(name);
    StepUntil([&operation] { return operation.IsDone(); }, maxFrames);
    return operation.Succeeded();
}

GameObject* Driver::Find(std::string_view path) const
{
    if (path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Without a slash, npos + 1 would wrap to 0 and return the whole path as the rest.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots may share a name, so the search goes on when the rest of the path is not under the
    // first match.
    for (GameObject* root : m_App->RootObjects()) {
        if (root->Name() != rootName) {
            continue;
        }
        GameObject* found = rest.empty() ? root : root->Find(rest);
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

bool Driver::IsActive(std::string_view path) const
{
    const GameObject* object = Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

} // namespace engine::testing

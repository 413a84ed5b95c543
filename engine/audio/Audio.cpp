#include "engine/audio/Audio.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine::Audio {
namespace {

// Runs after the tweens and the animation clock in the same phase.
constexpr int kAudioHookOrder = 20;

struct Holder {
    std::unique_ptr<AudioKit> kit;
};

// The kit of the running application, owned by its frame hook (see Tweens::Manager).
struct Binding {
    Application* app = nullptr;
    std::weak_ptr<Holder> holder;
};
Binding g_Binding;

std::unique_ptr<AudioKit> MakeRecordingKit(bool readTable)
{
    auto kit = std::make_unique<RecordingAudioKit>();
    if (readTable) {
        if (const std::optional<std::string> text = Resources::TryLoadText(kClipTablePath)) {
            const JsonParseResult table = ParseJson(*text);
            if (!table) {
                Log::Warning("[Audio] the clip table " + std::string(kClipTablePath) + " is not JSON: " + table.error);
            } else {
                kit->LoadClips(table.value);
            }
        }
    }
    return kit;
}

Holder& Current()
{
    Application* app = Application::Instance();
    if (app == nullptr) {
        static Holder detached{MakeRecordingKit(false)};
        return detached;
    }
    if (g_Binding.app == app) {
        if (const std::shared_ptr<Holder> holder = g_Binding.holder.lock()) {
            return *holder;
        }
    }
    auto holder = std::make_shared<Holder>(Holder{MakeRecordingKit(true)});
    app->AddFrameHook(
        FramePhase::Animation, [holder](float) { holder->kit->Update(Time::UnscaledDeltaTime()); }, kAudioHookOrder);
    g_Binding = {app, holder};
    return *holder;
}

} // namespace

AudioKit& Kit() { return *Current().kit; }

RecordingAudioKit* Recording() { return dynamic_cast<RecordingAudioKit*>(Current().kit.get()); }

void SetKit(std::unique_ptr<AudioKit> kit) { Current().kit = kit ? std::move(kit) : MakeRecordingKit(true); }

} // namespace engine::Audio

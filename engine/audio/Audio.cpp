/*
 * Picks the audio kit in use: the running application's, or one process-wide recording kit when
 * there is no application. The choice is made anew on each call, so a reference from Kit() must
 * not be kept across SetKit or the application's end.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine::Audio {
namespace {

std::unique_ptr<RecordingAudioKit> MakeRecordingKit(bool readTable)
{
    auto kit = std::make_unique<RecordingAudioKit>();
    // A table that TryLoadText does not find is passed over without a word, while one that is not
    // JSON is logged. Either way the kit comes back without clips.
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

// Without an application: one recording kit that no frame advances.
std::unique_ptr<AudioKit>& Detached()
{
    static std::unique_ptr<AudioKit> kit = [] {
        Log::Warning("[Audio] no application is running; sounds are recorded and never advance");
        return std::unique_ptr<AudioKit>(MakeRecordingKit(false));
    }();
    return kit;
}

} // namespace

std::unique_ptr<AudioKit> NewDefaultKit() { return MakeRecordingKit(true); }

AudioKit& Kit()
{
    if (Application* app = Application::Instance()) {
        return app->GetAudioKit();
    }
    return *Detached();
}

RecordingAudioKit* Recording() { return dynamic_cast<RecordingAudioKit*>(&Kit()); }

void SetKit(std::unique_ptr<AudioKit> kit)
{
    if (Application* app = Application::Instance()) {
        app->SetAudioKit(std::move(kit));
        return;
    }
    // The first use of Detached() builds its default kit and logs its warning even when that kit
    // is replaced right here.
    Detached() = kit ? std::move(kit) : std::unique_ptr<AudioKit>(MakeRecordingKit(false));
}

} // namespace engine::Audio

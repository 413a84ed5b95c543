/*
 * Simulates playback by bookkeeping: the clip table gives lengths, Update adds elapsed time to the
 * music and the sounds, and what does not loop ends once its time reaches its length. Requests go
 * into one list, including plays of a missing clip, so that tests can check what was asked.
 * PlayMusic, StopMusic and Update all end a track through EndMusic, which runs its onEnd, and that
 * callback may call back into the kit. A play copies the clip's length, so later table changes do
 * not touch what is already playing.
 */
#include "engine/audio/RecordingAudioKit.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

AudioRequest Request(AudioRequestKind kind)
{
    AudioRequest request;
    request.kind = kind;
    return request;
}

void WarnMissing(std::string_view clip)
{
    Log::Warning("[Audio] the clip \"" + std::string(clip) + "\" is not in the clip table");
}

} // namespace

// A negative length becomes 0. A clip of length 0 that does not loop ends at the next Update, even
// one that passes no time.
void RecordingAudioKit::SetClip(std::string path, double seconds) { m_Clips[std::move(path)] = std::max(0.0, seconds); }

bool RecordingAudioKit::LoadClips(const Json& table)
{
    const Json* clips = FindMember(table, "clips");
    if (clips == nullptr || !clips->is_object()) {
        Log::Warning("[Audio] the clip table has no \"clips\" object");
        return false;
    }
    // Entries are gathered apart from m_Clips, so one bad length rejects the whole table without a
    // partial load. The merge below replaces clips of the same path and keeps those the new table
    // does not list.
    std::map<std::string, double, std::less<>> read;
    for (const auto& [path, seconds] : clips->items()) {
        if (!seconds.is_number() || seconds.get<double>() < 0.0) {
            Log::Warning("[Audio] the clip table gives \"" + path + "\" no length in seconds");
            return false;
        }
        read[path] = seconds.get<double>();
    }
    for (auto& [path, seconds] : read) {
        m_Clips[path] = seconds;
    }
    return true;
}

bool RecordingAudioKit::HasClip(std::string_view path) const { return m_Clips.find(path) != m_Clips.end(); }

bool RecordingAudioKit::PlayMusic(std::string_view clip, bool loop, float volume, std::function<void()> onStart,
                                  std::function<void()> onEnd)
{
    const auto found = m_Clips.find(clip);
    const bool loaded = found != m_Clips.end();
    AudioRequest request = Request(AudioRequestKind::PlayMusic);
    request.clip = std::string(clip);
    request.loop = loop;
    request.volume = volume;
    request.loaded = loaded;
    // Recorded before EndMusic runs the old track's onEnd, so requests made by that callback stand
    // after this one in the list.
    Record(std::move(request));
    if (!loaded) {
        WarnMissing(clip);
        return false;
    }
    const double length = found->second;
    EndMusic();
    if (m_HasMusic) {
        // The old track's end started another one; this request replaces that too.
        EndMusic();
    }
    m_Music = Music{std::string(clip), loop, length, 0.0, false, std::move(onEnd)};
    m_HasMusic = true;
    // Runs once the new track is in place, so the callback sees it playing and may stop or replace
    // it. The result is true even then.
    if (onStart) {
        onStart();
    }
    return true;
}

void RecordingAudioKit::PauseMusic()
{
    AudioRequest request = Request(AudioRequestKind::PauseMusic);
    request.clip = m_Music.clip;
    Record(std::move(request));
    // With no track this marks only the empty Music, and the next PlayMusic overwrites it with an
    // unpaused one.
    m_Music.paused = true;
}

void RecordingAudioKit::ResumeMusic()
{
    AudioRequest request = Request(AudioRequestKind::ResumeMusic);
    request.clip = m_Music.clip;
    Record(std::move(request));
    m_Music.paused = false;
}

void RecordingAudioKit::StopMusic()
{
    AudioRequest request = Request(AudioRequestKind::StopMusic);
    request.clip = m_Music.clip;
    Record(std::move(request));
    EndMusic();
}

bool RecordingAudioKit::IsMusicPlaying() const { return m_HasMusic && !m_Music.paused; }

SoundHandle RecordingAudioKit::PlaySound(std::string_view clip, bool loop, bool unique, float volume)
{
    const auto found = m_Clips.find(clip);
    const bool loaded = found != m_Clips.end();
    SoundHandle handle;
    if (loaded) {
        // Ids count up from 1 and are not reused, so the handle of an ended sound does not match a
        // later one, and 0 stays free for the empty handle.
        handle.id = m_NextSound++;
        if (unique) {
            // Reached only for a loaded clip. The sounds dropped here leave no StopSound request
            // in the list.
            std::erase_if(m_Sounds, [&](const Sound& sound) { return sound.clip == clip; });
        }
        m_Sounds.push_back({handle, std::string(clip), loop, found->second, 0.0});
    } else {
        WarnMissing(clip);
    }
    AudioRequest request = Request(AudioRequestKind::PlaySound);
    request.clip = std::string(clip);
    request.loop = loop;
    request.unique = unique;
    request.volume = volume;
    request.loaded = loaded;
    request.sound = handle;
    Record(std::move(request));
    return handle;
}

void RecordingAudioKit::StopSound(SoundHandle sound)
{
    // Looked up before the sound is removed, so the request can name its clip. For a sound that
    // already ended the name stays empty, and the request is recorded all the same.
    std::string clip;
    for (const Sound& playing : m_Sounds) {
        if (playing.handle == sound) {
            clip = playing.clip;
        }
    }
    AudioRequest request = Request(AudioRequestKind::StopSound);
    request.clip = clip;
    request.sound = sound;
    Record(std::move(request));
    std::erase_if(m_Sounds, [&](const Sound& playing) { return playing.handle == sound; });
}

void RecordingAudioKit::StopAllSounds()
{
    AudioRequest request = Request(AudioRequestKind::StopAllSounds);
    Record(std::move(request));
    m_Sounds.clear();
}

bool RecordingAudioKit::IsSoundPlaying(SoundHandle sound) const
{
    return sound && std::any_of(m_Sounds.begin(), m_Sounds.end(), [&](const Sound& s) { return s.handle == sound; });
}

float RecordingAudioKit::MusicVolume() const { return m_MusicVolume; }

void RecordingAudioKit::SetMusicVolume(float volume)
{
    // The clamped value is what gets stored and recorded: asking for 1.5 gives a request with
    // volume 1.
    m_MusicVolume = std::clamp(volume, 0.f, 1.f);
    AudioRequest request = Request(AudioRequestKind::SetMusicVolume);
    request.volume = m_MusicVolume;
    Record(std::move(request));
}

float RecordingAudioKit::SoundVolume() const { return m_SoundVolume; }

void RecordingAudioKit::SetSoundVolume(float volume)
{
    m_SoundVolume = std::clamp(volume, 0.f, 1.f);
    AudioRequest request = Request(AudioRequestKind::SetSoundVolume);
    request.volume = m_SoundVolume;
    Record(std::move(request));
}

void RecordingAudioKit::Haptic(HapticImpact impact)
{
    AudioRequest request = Request(AudioRequestKind::Haptic);
    request.impact = impact;
    Record(std::move(request));
}

void RecordingAudioKit::Update(double unscaledDt)
{
    // A negative step counts as 0, so played time does not run backwards.
    const double dt = std::max(0.0, unscaledDt);
    for (Sound& sound : m_Sounds) {
        sound.played += dt;
    }
    std::erase_if(m_Sounds, [](const Sound& sound) { return !sound.loop && sound.played >= sound.length; });
    if (m_HasMusic && !m_Music.paused) {
        m_Music.played += dt;
        if (!m_Music.loop && m_Music.played >= m_Music.length) {
            // An onEnd that starts another track leaves it at 0 seconds played; it gets nothing of
            // this step's time.
            EndMusic();
        } else if (m_Music.length > 0.0) {
            // Wraps a looping track: with length 10, 9.8 seconds played and a step of 0.5, 10.3
            // becomes 0.3. Length 0 is kept out because fmod by zero gives NaN.
            m_Music.played = std::fmod(m_Music.played, m_Music.length);
        }
    }
}

const std::string& RecordingAudioKit::MusicClip() const { return m_Music.clip; }

std::vector<std::string> RecordingAudioKit::PlayingSoundClips() const
{
    std::vector<std::string> clips;
    for (const Sound& sound : m_Sounds) {
        clips.push_back(sound.clip);
    }
    return clips;
}

const std::vector<AudioRequest>& RecordingAudioKit::Requests() const { return m_Requests; }

int RecordingAudioKit::CountOf(AudioRequestKind kind, std::string_view clip) const
{
    return static_cast<int>(std::count_if(m_Requests.begin(), m_Requests.end(), [&](const AudioRequest& request) {
        return request.kind == kind && (clip.empty() || request.clip == clip);
    }));
}

void RecordingAudioKit::ClearRequests() { m_Requests.clear(); }

void RecordingAudioKit::EndMusic()
{
    if (!m_HasMusic) {
        return;
    }
    // Taken out before the reset below would destroy it. Since m_HasMusic is cleared before the
    // call, an onEnd that calls StopMusic finds no track and does not run itself again.
    std::function<void()> onEnd = std::move(m_Music.onEnd);
    m_HasMusic = false;
    m_Music = Music{};
    // Last, because the callback may start the next track.
    if (onEnd) {
        onEnd();
    }
}

void RecordingAudioKit::Record(AudioRequest request) { m_Requests.push_back(std::move(request)); }

} // namespace engine

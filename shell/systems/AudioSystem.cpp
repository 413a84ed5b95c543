/*
 * Holds the three switches and turns audio events into calls on the engine's audio kit. OnInit
 * reads the saved switches first and then subscribes, so the first event already meets the
 * player's choice. Requests to play, stop a sound or vibrate are dropped while their switch is
 * off. A switch event that changes a value saves all three at once and, for music and sounds, acts
 * on what is playing.
 */
#include "shell/systems/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Parse.h"
#include "foundation/tools/StringTools.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"

#include <memory>

namespace {

std::string AudioPath(const std::string& clipName) { return "Audio/" + clipName; }

} // namespace

void AudioSystem::OnInit()
{
    LoadSettings();
    AppArchitecture& a = AppArchitecture::Interface();
    // Answers with all four flags in one event, so the asker needs no pointer to this system.
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioSettingQuery>([this](const EvtAudioSettingQuery&) {
        AppArchitecture::Interface().SendEvent(EvtAudioSettings{mIsMusicOn, mIsSoundOn, mIsVibrateOn, mIsMusicPlaying});
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioMusicSwitch>([this](const EvtAudioMusicSwitch& e) {
        // A repeated value ends here, so it neither writes the store nor pauses or resumes the
        // music again.
        if (e.IsOn == mIsMusicOn) {
            return;
        }
        mIsMusicOn = e.IsOn;
        SaveSettings();
        // Music that never started is not started here: the switch's dialog asks for it.
        if (mIsMusicPlaying) {
            if (e.IsOn) {
                engine::Audio::Kit().ResumeMusic();
            } else {
                engine::Audio::Kit().PauseMusic();
            }
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioSoundSwitch>([this](const EvtAudioSoundSwitch& e) {
        if (e.IsOn == mIsSoundOn) {
            return;
        }
        mIsSoundOn = e.IsOn;
        SaveSettings();
        if (!e.IsOn) {
            // Switching sounds back on restarts nothing; only later requests are heard.
            engine::Audio::Kit().StopAllSounds();
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioVibrateSwitch>([this](const EvtAudioVibrateSwitch& e) {
        if (e.IsOn != mIsVibrateOn) {
            mIsVibrateOn = e.IsOn;
            SaveSettings();
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioPlayMusic>([this](const EvtAudioPlayMusic& e) {
        if (!mIsMusicOn) {
            return;
        }
        // mIsMusicPlaying is changed only by the two callbacks given here, not by the pause and
        // resume of the music switch, and it decides whether that switch touches the music at all.
        engine::Audio::Kit().PlayMusic(
            AudioPath(e.ClipName), true, engine::kDefaultAudioVolume, [this] { mIsMusicPlaying = true; },
            [this] { mIsMusicPlaying = false; });
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioPlaySound>([this](const EvtAudioPlaySound& e) {
        if (!mIsSoundOn) {
            return;
        }
        engine::AudioKit& kit = engine::Audio::Kit();
        // A unique sound replaces its predecessor of the same name. The old handle is erased
        // before the new play, so a play that yields no handle leaves no stopped one behind.
        if (e.IsUnique) {
            if (auto found = mAudioPlayerMap.find(e.ClipName); found != mAudioPlayerMap.end()) {
                kit.StopSound(found->second);
                mAudioPlayerMap.erase(found);
            }
        }
        const engine::SoundHandle sound =
            kit.PlaySound(AudioPath(e.ClipName), false, e.IsUnique, engine::kDefaultAudioVolume);
        if (sound) {
            // One handle is kept per name, the latest: after two plays of "Touch" that are not
            // unique, a stop request reaches the second.
            mAudioPlayerMap[e.ClipName] = sound;
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioStopSound>([this](const EvtAudioStopSound& e) {
        // Nothing needs stopping here while the switch is off: switching off stopped the sounds,
        // and new ones are refused.
        if (!mIsSoundOn) {
            return;
        }
        if (auto found = mAudioPlayerMap.find(e.ClipName); found != mAudioPlayerMap.end()) {
            engine::Audio::Kit().StopSound(found->second);
            mAudioPlayerMap.erase(found);
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtAudioVibrate>([this](const EvtAudioVibrate& e) {
        if (mIsVibrateOn) {
            engine::Audio::Kit().Haptic(e.Feedback);
        }
    }));
}

void AudioSystem::LoadSettings()
{
    // Set before the early returns below, so an empty save or one with a wrong number of parts
    // leaves all three on.
    mIsMusicOn = mIsSoundOn = mIsVibrateOn = true;
    const std::string saved = engine::PlayerPrefs::GetString(kSaveKey, "");
    if (saved.empty()) {
        return;
    }
    const auto parts = StringTools::getListFromString<std::string>(saved, '|');
    if (parts.size() != 3) {
        return;
    }
    const auto on = [](const std::string& part) {
        std::int32_t value = 0;
        // Any number other than 1 means off: "1|0|x" gives music on, sound off and vibration on.
        return !engine::TryParseInt(part, value) || value == 1;
    };
    mIsMusicOn = on(parts[0]);
    mIsSoundOn = on(parts[1]);
    mIsVibrateOn = on(parts[2]);
}

void AudioSystem::SaveSettings() const
{
    const auto digit = [](bool on) { return on ? "1" : "0"; };
    // The order is the format: LoadSettings reads the parts by position. Music on, sound off and
    // vibration on is written as "1|0|1".
    engine::PlayerPrefs::SetString(kSaveKey, std::string(digit(mIsMusicOn)) + "|" + digit(mIsSoundOn) + "|" +
                                                 digit(mIsVibrateOn));
    engine::PlayerPrefs::Save();
}

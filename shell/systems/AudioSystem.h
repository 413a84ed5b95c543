#pragma once
// The third system: the player's three sound switches (music, sound effects, vibration), saved as
// "AudioSettings" "m|s|v" directly in the preference store and flushed at once; it plays music and
// sounds by clip name ("Audio/" + name) through the engine's audio kit and triggers haptic impacts.
// Everything reaches it as events, which AudioUtil sends.

#include "engine/arch/Architecture.h"
#include "engine/arch/Event.h"
#include "engine/audio/AudioKit.h"

#include <map>
#include <string>
#include <vector>

/// The switches as other parts read them.
class IAudioSystem : public engine::ISystem {
public:
    virtual bool IsMusicOn() const = 0;
    virtual bool IsSoundOn() const = 0;
    virtual bool IsVibrateOn() const = 0;
    virtual bool IsMusicPlaying() const = 0;
};

class AudioSystem : public IAudioSystem {
public:
    static constexpr const char* kSaveKey = "AudioSettings";

    void Init() override { OnInit(); }
    /// LoadSettings, then the eight handlers.
    void OnInit();
    bool IsMusicOn() const override { return mIsMusicOn; }
    bool IsSoundOn() const override { return mIsSoundOn; }
    bool IsVibrateOn() const override { return mIsVibrateOn; }
    bool IsMusicPlaying() const override { return mIsMusicPlaying; }

    /// All on, then the saved "m|s|v" when it has exactly three parts (a part that is no number is on).
    void LoadSettings();
    /// Writes "m|s|v" and flushes the store.
    void SaveSettings() const;

private:
    bool mIsMusicOn = true;
    bool mIsSoundOn = true;
    bool mIsVibrateOn = true;
    bool mIsMusicPlaying = false;
    std::map<std::string, engine::SoundHandle> mAudioPlayerMap;
    std::vector<engine::ScopedSubscription> m_Handlers;
};

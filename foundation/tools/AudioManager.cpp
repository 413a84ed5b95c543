/*
 * Passes sound requests straight to AudioUtil through one stateless instance built on first use.
 */
#include "foundation/tools/AudioManager.h"

#include "shell/AudioUtil.h"

AudioManager& AudioManager::Instance()
{
    static AudioManager mInstance;
    return mInstance;
}

void AudioManager::Play(const std::string& audio, bool isUnique) { AudioUtil::PlaySound(audio, isUnique); }

#include "shell/AudioUtil.h"

#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"

void AudioUtil::PlaySound(const std::string& clipName, bool isUnique)
{
    AppArchitecture::Interface().SendEvent(EvtAudioPlaySound{clipName, isUnique});
}

void AudioUtil::SoundButtonClick()
{
    PlaySound("ButtonClick", false);
}

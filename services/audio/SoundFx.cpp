/*
 * Plays one clip through the audio kit, then waits in a routine for it to end and hands the object
 * back to the pool named by its PooledObject marker. The sound handle and the routine handle carry
 * the state between the calls.
 */
#include "services/audio/SoundFx.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "services/audio/AudioService.h"
#include "services/audio/ObjectPool.h"

namespace Kestrel::Audio {

void SoundFx::Play(const std::optional<AudioClip>& clip)
{
    if (!clip) {
        return;
    }
    // The stored 0 to 100 becomes 0 to 1: 80 gives 0.8.
    const float volume = static_cast<float>(AudioService::Instance().GetVolumeValue(AudioType::SoundFx)) / 100.0f;
    audioSource = engine::Audio::Kit().PlaySound(clip->path, false, false, volume);
    // A wait left from an earlier Play would otherwise return the player while the new clip runs.
    if (m_Return) {
        StopRoutine(m_Return);
    }
    m_Return = StartRoutine(ReturnWhenDone());
}

engine::Routine SoundFx::ReturnWhenDone()
{
    while (IsPlaying()) {
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.1f);
    // Cleared first, so that a later Play does not stop a routine that has already ended.
    m_Return = {};
    KillSoundFx();
}

void SoundFx::Stop() { engine::Audio::Kit().StopSound(audioSource); }

bool SoundFx::IsPlaying() const { return audioSource && engine::Audio::Kit().IsSoundPlaying(audioSource); }

void SoundFx::KillSoundFx()
{
    if (PooledObject* pooled = GetGameObject().GetComponent<PooledObject>(); pooled != nullptr && pooled->Pool) {
        pooled->Pool->ReturnObject(GetGameObject());
    }
}

} // namespace Kestrel::Audio

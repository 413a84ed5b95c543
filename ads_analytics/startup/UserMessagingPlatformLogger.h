#pragma once
// The optional second starter: runs the device's consent flow at its start, and may start the advert
// SDKs for the platform side. Nothing in the game creates it; it works when placed in a scene.

#include "foundation/tools/MonoSingleton.h"

/// Scene-object singleton without state.
class UserMessagingPlatformLogger : public Kestrel::Tools::MonoSingleton<UserMessagingPlatformLogger> {
public:
    /// The device bridge's consent flow, debug off.
    void Init();
    /// The advert start-up of ThridManager (once per process, whoever asks).
    void InitAds();

protected:
    void Start() override { Init(); }
};

#pragma once
// The boot controller, the boot scene's object: its wake-up applies the start-up settings, creates the
// application object and keeps itself across scene loads. When the launch state enters it runs the
// boot sequence, one step per frame behind the loading panel; it flushes the business-event queue at
// the end of loading, on focus loss and at quit (only once loading has finished), checks the app
// version against the stored one and unloads unused resources.
//
// Every step runs guarded: a step that fails outright logs an error naming it, and the sequence goes
// on so that the bar completes.

#include "foundation/tools/MonoSingleton.h"

#include "engine/core/Routine.h"

#include <functional>
#include <string>

enum class ENUM_PLATFORM : int { EM_PLATFORM_PC_EDITOR = 0, EM_PLATFORM_ANDROID = 1, EM_PLATFORM_IOS = 2 };

class GameController : public Kestrel::Tools::MonoSingleton<GameController> {
public:
    /// The stored app version code seen at the last start (through EncryptSet).
    static constexpr const char* kVersionCodeKey = "version_code";
    /// The object of the boot scene.
    static constexpr const char* kObjectName = "GameController";

    /// Runs in the background, 60 frames a second, platform Android; watches the store's problems.
    void Init();
    /// Starts the boot sequence (once per process).
    void StartLoad();
    /// Starts the end of loading.
    void FinishLoad();
    /// A changed app version code is stored and clears the stored remote configuration.
    void CheckAppInstall();
    /// At the end of the frame, unloads unused resources (the controller's instance, when there is one).
    static void UnloadUnusedAssets();
    /// A warning line, only in debug mode.
    static void LogScreenOutPut(const std::string& text);

    bool loadFinished() const { return m_LoadFinished; }
    ENUM_PLATFORM EM_PLATFORM = ENUM_PLATFORM::EM_PLATFORM_PC_EDITOR;
    /// Boot steps run so far (0 .. 13).
    int StepsRun() const { return m_StepsRun; }

    /// Tests: what step 2 waits on (by default the default asset package's initialisation).
    static inline std::function<engine::Routine()> s_DefaultPackageInit;
    /// Tests: called inside each step's guard before its work, with the step number.
    static inline std::function<void(int)> s_BeforeStep;

protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    engine::Routine BeginLoad();
    engine::Routine EndLoad();
    engine::Routine Collect();
    /// Runs step's work, logging a failure that names it.
    void RunStep(int step, const char* name, const std::function<void()>& work);

    bool m_LoadFinished = false;
    bool m_LoadStarted = false;
    int m_StepsRun = 0;
};

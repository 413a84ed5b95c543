/*
 * Boots the game in fourteen numbered steps spread over frames, then submits waiting reports at
 * the end of loading, on loss of focus and at quit. Awake prepares the platform settings and
 * creates AppMain, whose launch state calls StartLoad. BeginLoad passes each step through RunStep,
 * which logs a failure and lets the boot go on, and the last step starts EndLoad. That routine
 * completes the loading panel and sets the flag that the focus and quit handlers check before
 * submitting.
 */
#include "shell/boot/GameController.h"

#include "ads_analytics/analytics/ThirdReporter.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "ads_analytics/reporting/ReportingAtQuit.h"
#include "ads_analytics/startup/ThridManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "events/RequestActivityManager.h"
#include "foundation/pools/PoolManager.h"
#include "home/AreasDataManager.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "home/TaskManager.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "rewards/DialogSequnce.h"
#include "services/EncryptSet.h"
#include "services/GameData.h"
#include "services/HttpUtils.h"
#include "services/ModelManager.h"
#include "services/NativeUtils.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/content/OfflineAssetsManager.h"
#include "shell/AppMain.h"
#include "shell/ui/LoadingUIPanel.h"

#include <exception>

namespace {

/// Waits to the end of the next frame, so that each boot step has a frame of its own.
engine::Routine NextStepFrame()
{
    // Waiting for the end of the frame alone could finish within the current frame and let two
    // steps share it.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
}

} // namespace

void GameController::Awake()
{
    // Comes before AppMain, so the platform value and the watch on the encrypted store are in
    // place when the architecture is built.
    Init();
    AppMain::Init();
    GetGameObject().DontDestroyOnLoad();
}

void GameController::Init()
{
    if (engine::Application* app = engine::Application::Instance()) {
        app->SetRunInBackground(true);
        app->SetTargetFrameRate(60);
    }
    EM_PLATFORM = ENUM_PLATFORM::EM_PLATFORM_ANDROID;
    EncryptSet::WatchStoreProblems();
}

void GameController::StartLoad()
{
    if (m_LoadStarted) {
        return;
    }
    // Set before the routine starts, so a second call finds it set even while the first step is
    // running.
    m_LoadStarted = true;
    StartRoutine(BeginLoad());
}

void GameController::FinishLoad() { StartRoutine(EndLoad()); }

// Takes synchronous work only; an exception from the hook or the work is logged and goes no
// further. If step 6 throws, the log names "boot step 6 (LoadConfigs)", m_StepsRun still becomes 6
// and step 7 follows, so the count means steps attempted, not steps that succeeded.
void GameController::RunStep(int step, const char* name, const std::function<void()>& work)
{
    try {
        // Inside the try on purpose: a hook that throws makes its step fail without running the
        // work.
        if (s_BeforeStep) {
            s_BeforeStep(step);
        }
        work();
    } catch (const std::exception& error) {
        engine::Log::Error("LoadRes: boot step " + std::to_string(step) + " (" + name + ") failed: " + error.what());
    } catch (...) {
        engine::Log::Error("LoadRes: boot step " + std::to_string(step) + " (" + name + ") failed");
    }
    m_StepsRun = step;
}

engine::Routine GameController::BeginLoad()
{
    RunStep(0, "LoadingUIPanel", [] { LoadingUIPanel::Instance().ShowLoadingUIPanel(); });
    co_await NextStepFrame();
    RunStep(1, "ThridManager", [] { tallowplay::ThridManager::Instance().OnInit(); });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:ThridManager Completed!");
    // The one step that waits: until the package is up or has failed (the failure is logged there).
    bool packageStarted = false;
    // RunStep cannot await, so the work only raises a flag and the waiting happens below. If the
    // hook throws, the flag stays false and the package wait is skipped.
    RunStep(2, "InitDefaultPackage", [&packageStarted] { packageStarted = true; });
    if (packageStarted) {
        if (s_DefaultPackageInit) {
            co_await s_DefaultPackageInit();
        } else {
            co_await OfflineAssetsManager::Instance().InitDefaultPackage();
        }
    }
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:InitDefaultPackage Completed!");
    RunStep(3, "I18n.Init", [] { I18n::Init(); });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:I18n.Init Completed!");
    RunStep(4, "RemoteConfig.Init", [this] {
        // Must come before RemoteConfig::Init: after an update it clears the old values, and in
        // the reverse order it would clear what Init had just set up.
        CheckAppInstall();
        RemoteConfig::Init();
    });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:RemoteConfig.Init Completed!");
    RunStep(5, "UserData.InitRedPoint", [] { UserData::InitRedPoint(); });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:Data Init Completed!");
    RunStep(6, "LoadConfigs", [] {
        ModelManager::LoadLevelConfigs();
        ModelManager::LoadOtherConfigs();
    });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:LoadConfigs Completed!");
    RunStep(7, "UserData.Init", [] { UserData::Init(); });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:UserData.LoadAllData Completed!");
    // The work is empty, but the step still calls the hook, records its number and takes a frame.
    // Step 11 does the same.
    RunStep(8, "UserData.LoadAllData", [] {});
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:HotUpdate Initialize!");
    RunStep(9, "InitAllActivity", [] { RequestActivityManager::Instance().InitAllActivity(); });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:Activity Initialize!");
    RunStep(10, "EnergyController", [] {
        AreasDataManager::Instance().OnInit();
        TaskManager::Instance().InitTaskFromLocal();
        EnergyController::Instance().EnterGameInitEnergy();
    });
    co_await NextStepFrame();
    engine::Log::Info("LoadRes:EnergyController Completed!");
    RunStep(11, "EnergyController", [] {});
    co_await NextStepFrame();
    RunStep(12, "ReportGameStart", [] {
        // Reads the user data, so it has to stay behind step 7, which initialises it.
        corvane::ThirdReporter::ReportGameStart(UserData::GetReportUserData(), true);
        DialogSequnce::Instance().GroupDialogs();
        HttpUtils::BaseRequest();
    });
    co_await NextStepFrame();
    RunStep(13, "FinishLoad", [this] {
        // FinishLoad follows in the same guarded work, so the loading panel is completed only
        // after PreLoad has returned.
        PoolManager::Instance().PreLoad();
        FinishLoad();
    });
}

engine::Routine GameController::EndLoad()
{
    LoadingUIPanel::Instance().SetComplete();
    co_await engine::EndOfFrame();
    // From here on, losing focus or quitting submits the waiting reports; earlier in the boot they
    // are left alone.
    m_LoadFinished = true;
    BussinessEventTrack::Instance().SubmitAllWaitReportList();
}

void GameController::CheckAppInstall()
{
    try {
        const std::int32_t installed = NativeUtils::AppVersionCode();
        // A missing entry reads as 0, so a first start counts as a change. With 41 stored and 42
        // installed, 42 is written and the remote configuration cleared; the next start finds 42
        // on both sides and skips this.
        if (installed != EncryptSet::GetInt(kVersionCodeKey, 0)) {
            EncryptSet::SetInt(kVersionCodeKey, installed);
            // The first start after an installation or an update runs on the built-in configuration.
            RemoteConfig::Clear();
        }
    } catch (const std::exception& error) {
        // The failure ends here instead of in RunStep, so RemoteConfig::Init still runs in the
        // same step.
        engine::Log::Warning(error.what());
    }
}

void GameController::UnloadUnusedAssets()
{
    // Checked first, so that Instance() is not asked for when there is no controller.
    if (bCheckExist()) {
        Instance().StartRoutine(Instance().Collect());
    }
}

engine::Routine GameController::Collect()
{
    // Nothing is cached beyond what the scene graph frees; the collection waits for the frame's end.
    co_await engine::EndOfFrame();
}

void GameController::LogScreenOutPut(const std::string& text)
{
    if (GameData::DebugMode()) {
        engine::Log::Warning(text);
    }
}

void GameController::OnApplicationFocus(bool hasFocus)
{
    // Acts on losing focus, not on gaining it, because a process in the background may be ended
    // without a quit call.
    if (!hasFocus && m_LoadFinished) {
        BussinessEventTrack::Instance().SubmitAllWaitReportList();
    }
}

void GameController::OnApplicationQuit()
{
    // The flag guards the submission only; the wait for replies below also runs when the game
    // quits during the boot.
    if (m_LoadFinished) {
        BussinessEventTrack::Instance().SubmitAllWaitReportList();
    }
    // The replies to what was just posted (and to an income record under way) are taken before the
    // process ends, at most 1 s: a post left without its reply is sent again at the next start.
    ReportingAtQuit::AwaitReplies(std::chrono::milliseconds(1000));
}

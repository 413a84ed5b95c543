/*
 * Returns process-wide state to its starting values between runs, and registers the component
 * types that templates and scenes refer to by name. The reset works directly on statics, in
 * groups: hooks, then profile and services, reporting, the shell and its screens, and last the
 * plain singletons. Objects owned by the running application are left out, so it has to be gone
 * before the reset. Registration only hands over to one function for each engine part or game
 * folder and does not depend on the reset.
 */
#include "shell/GameState.h"

#include "ads_analytics/analytics/GameBaseEventLogger.h"
#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/ReportingCheckpoint.h"
#include "ant_view/AntViewComponents.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/pixel/AntKeySpriteCache.h"
#include "car_editor/BlockLevelEditorMain.h"
#include "car_editor/generator/LevelAutoGenerator.h"
#include "car_playtest/CarPlaytestComponents.h"
#include "debug/DebugComponents.h"
#include "debug/DebugOptionsOverlay.h"
#include "events/ActivityViewManager.h"
#include "events/RequestActivityManager.h"
#include "foundation/FoundationComponents.h"
#include "foundation/tools/Singleton.h"
#include "foundation/tools/SpritesTool.h"
#include "home/HomeComponents.h"
#include "home/LoadingAdUIPanel.h"
#include "home/WorkflowHelper.h"
#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/PopIconUtil.h"
#include "rewards/RewardsComponents.h"
#include "rewards/UIParticalHelper.h"
#include "services/AppConfig.h"
#include "services/AppInfo.h"
#include "services/ConfigConstants.h"
#include "services/CustomPrefs.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/HttpUtils.h"
#include "services/ModelManager.h"
#include "services/NativeUtils.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/content/HotUpdateAssetsManager.h"
#include "services/content/StreamingAssetsHelper.h"
#include "shell/AppArchitecture.h"
#include "shell/ShellComponents.h"
#include "shell/boot/GameController.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelConfigEncryptor.h"
#include "shell/level/SlotConfigManager.h"
#include "shop/DiscountGiftPanel.h"
#include "shop/PurchaseShop.h"
#include "shop/ShopComponents.h"
#include "shop/WatchAdRemoveAdView.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/assets/AssetPackages.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/resources/Templates.h"
#include "engine/ui/UiComponents.h"

// A new static, cache or hook that outlives a scene needs a line here, or its value leaks into the
// next run. AppMain's instance reference needs none, because AppMain clears it in OnDestroy. The
// architecture is left empty by this function; the next AppMain builds its systems again in Awake.
void ResetGameState()
{
    // Hooks and listeners that tools and tests install.
    ReportingCheckpoint::Hook = nullptr;
    WorkflowHelper::s_RunOverride = nullptr;
    // Null sends boot step 2 back to OfflineAssetsManager. A replacement left here would be
    // awaited by the next boot in its place.
    GameController::s_DefaultPackageInit = nullptr;
    // RunStep skips the hook when it is null. A callback left behind could still refer to objects
    // of the finished run.
    GameController::s_BeforeStep = nullptr;
    GameplayNodeRouter::SetCurrent(nullptr);
    RequestActivityManager::s_Trace = nullptr;
    IntersitalAdController::Reset();
    DeviceFunction::SetDeviceCommonInfo(nullptr);
    // A literal default, like the other plain assignments in this function: if the starting value
    // changes where it is defined, change it here too, or later runs differ from the first.
    LevelAutoGenerator::SetExitSearch(LevelAutoGenerator::ExitSearch::FloodFromExits);

    // Tuning values, globals and caches of the profile and its services.
    GameConfig::ResetStatics();
    DecorateConfig::ResetStatics();
    GameData::ResetStatics();
    UserData::ResetForNewRun();
    ModelManager::UnloadAll();
    RemoteConfig::ResetStatics();
    DateTools::ResetStatics();
    EncryptSet::ResetStatics();
    ResetCustomPrefs();
    NativeUtils::ResetStatics();
    HttpUtils::ResetForTests();
    HotUpdateAssetsManager::ResetForTests();
    engine::assets::AssetPackages::Destroy(); // the packages a boot initialised, so the next boot loads them anew
    StreamingAssetsHelper::ClearCache();
    AppInfo::Reload();
    AppConfig::Reload();

    // The reporting layer.
    AdReportUtil::isInitGift = false;
    // The gift flag above goes back to false together with the event logger, so the next run
    // starts its reporting from the beginning.
    GameBaseEventLogger::ResetForNewRun();

    // The shell, the screens and their caches.
    AppArchitecture::Reset();
    SlotConfigManager::ClearCache();
    LevelConfigEncryptor::ResetStatics();
    LoadingAdUIPanel::Reset();
    PurchaseShop::Reset();
    DiscountGiftPanel::Reset();
    WatchAdRemoveAdView::ResetStatics();
    HonorPassPannel::Clear();
    HonorPassManager::ResetStatics();
    ActivityViewManager::Reset();
    CardCollectMedalPanel::Reset();
    PopIconUtil::Delay = 0.0f;
    UIParticalHelper::Reset();
    CommomRewardPopTip::Clear();
    DebugOptionsOverlay::Clear();
    SpritesTool::Clear();
    AntKeySpriteCache::Clear();
    AntAssets::ClearCache();
    engine::Templates::ClearCache();

    // Last, as their destructors may still reach the state above: the plain singletons, each made
    // anew in its place.
    Kestrel::Tools::ResetSingletons();
}

// Must run before the first template or scene is loaded, since their components are looked up by
// registered name. A new component type belongs in its folder's function; only a new folder needs
// a line here.
void RegisterGameComponents()
{
    engine::RegisterUiComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterPhysicsComponents();
    RegisterFoundationComponents();
    // Also covers two component types from the ant view folder that the HUD template carries.
    RegisterShellComponents();
    RegisterHomeComponents();
    RegisterRewardsComponents();
    RegisterShopComponents();
    RegisterAntViewComponents();
    RegisterCarPlaytestComponents();
    RegisterCarEditorComponents();
    RegisterDebugComponents();
}

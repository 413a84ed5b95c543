/*
 * Opens an asset package in a coroutine: it finds or creates the package, makes it the default,
 * starts offline initialisation, waits for that and reports the outcome. InitDefaultPackage awaits
 * the same routine under the fixed name. Success under that name is what sets
 * m_DefaultPackageInitCompleted.
 */
#include "services/content/OfflineAssetsManager.h"

#include "services/content/GameDecryptionServices.h"

#include "engine/assets/AssetPackages.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"

engine::Routine OfflineAssetsManager::InitDefaultPackage(std::optional<HotUpdateAssetsConfig> hotUpdateConfig,
                                                         std::function<void(bool)>)
{
    co_await InitPackage(DefaultPackageName, std::move(hotUpdateConfig), {});
}

// The parameters are taken by value so that they live in the coroutine's frame and stay valid
// after the co_await suspends.
engine::Routine OfflineAssetsManager::InitPackage(std::string packageName,
                                                  std::optional<HotUpdateAssetsConfig> hotUpdateConfig,
                                                  std::function<void(bool)> callback)
{
    namespace assets = engine::assets;
    assets::ResourcePackage* package = assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr) {
        package = assets::AssetPackages::CreatePackage(packageName);
    }
    // This exit comes before the callback, which is therefore not called.
    if (package == nullptr) {
        co_return;
    }
    engine::Log::Info("InitPackage: " + packageName + " start");
    // Set before initialisation, so the package stays the default even when that fails.
    assets::AssetPackages::SetDefaultPackage(package);
    if (!hotUpdateConfig) {
        // Read for completeness; this routine always opens the package offline.
        hotUpdateConfig = GameServiceHotUpdateConfig();
    }
    const std::shared_ptr<assets::PackageOperation> operation =
        package->InitializeAsync(assets::OfflinePlayModeParameters(std::make_shared<GameDecryptionServices>()));
    co_await operation->Task();
    engine::Log::Info(engine::Format("InitPackage: {0} {1}", packageName, assets::StatusName(operation->Status())));
    const bool succeeded = operation->Status() == assets::EOperationStatus::Succeed;
    if (!succeeded) {
        engine::Log::Error("InitPackage: " + packageName + " error: " + operation->Error());
    } else if (packageName == DefaultPackageName) {
        // Set before the callback runs, so a callback that reads DefaultPackageInitCompleted
        // already sees true.
        m_DefaultPackageInitCompleted = true;
    }
    if (callback) {
        callback(succeeded);
    }
}

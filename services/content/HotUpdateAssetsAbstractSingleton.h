#pragma once
// The base of the event managers whose screens come from the packaged asset set: the package they load
// from, whether its assets are ready, and their template loader. Readiness follows the packaged set's
// initialisation (CheckHotUpdateAssetsVersion); the update-success notification (165) would also set
// it, but in this system nothing sends it.

#include "services/content/HotUpdateAssetsConfig.h"
#include "services/content/HotUpdateAssetsManager.h"
#include "services/content/OfflineAssetsManager.h"

#include "foundation/logging/LogTools.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/Singleton.h"

#include <any>
#include <optional>
#include <string>

/// Plain singleton base of an event manager T.
template <class T>
class HotUpdateAssetsAbstractSingleton : public Kestrel::Tools::Singleton<T> {
public:
    bool HotUpdateIsReady = false;
    std::string PackageName = "DefaultPackage";
    /// Where the manager's templates live in the package; none unless the manager sets it.
    std::optional<std::string> PackagePath;

    /// The manager calls this from its own initialisation.
    void OnInit() override
    {
        Kestrel::Tools::Singleton<T>::OnInit();
        PackageName = OfflineAssetsManager::DefaultPackageName;
        NotificationController::Instance().RegisterNotify(
            NotifyConst::OnEachPackageUpdateSuccess,
            NotificationDelegate::Of(this, &HotUpdateAssetsAbstractSingleton::OnEachPackageUpdateSuccess));
    }

    /// Ready when the notification carries the record of this manager's package.
    virtual void OnEachPackageUpdateSuccess(const Notification& notific)
    {
        if (notific.param.empty()) {
            return;
        }
        const auto* record = std::any_cast<HotUpdatePackageConfig>(&notific.param.front());
        if (record != nullptr && record->packageName == PackageName) {
            HotUpdateIsReady = true;
            LogTools::LogGreen("OnEachPackageUpdateSuccess", record->ToString());
        }
    }

    /// Ready exactly when the packaged set initialised; the version is not consulted.
    void CheckHotUpdateAssetsVersion(const std::string& /*targetVersion*/)
    {
        HotUpdateIsReady = OfflineAssetsManager::Instance().DefaultPackageInitCompleted();
    }

    /// Queues the package in the remote update queue while not ready.
    void AddUpdateQueue(const std::string& targetVersion)
    {
        if (!HotUpdateIsReady) {
            HotUpdateAssetsManager::AddUpdateQueue(PackageName, targetVersion);
        }
    }

    /// The template PackagePath + "Prefabs/" + prefabName of the package; none while not ready.
    std::shared_ptr<const engine::assets::ObjectTemplate> LoadPrefabSync(const std::string& prefabName)
    {
        if (!HotUpdateIsReady) {
            return nullptr;
        }
        bool isReady = false;
        return HotUpdateAssetsManager::LoadPrefabSync(PackageName, PackagePath.value_or("") + "Prefabs/" + prefabName,
                                                      isReady);
    }

protected:
    HotUpdateAssetsAbstractSingleton() = default;
};

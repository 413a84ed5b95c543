#pragma once
// Opens the packaged asset set "DefaultPackage" once at boot, in offline play, through the asset-package
// library with the game's decryption hook. The boot waits for the routine and goes on whatever the
// result; a failure leaves the flag false (and every event manager then reports its assets not ready).

#include "services/content/HotUpdateAssetsConfig.h"

#include "engine/core/Routine.h"
#include "foundation/tools/Singleton.h"

#include <functional>
#include <string>

/// Plain lazily created singleton.
class OfflineAssetsManager : public Kestrel::Tools::Singleton<OfflineAssetsManager> {
public:
    static constexpr const char* DefaultPackageName = "DefaultPackage";

    /// True once the package named DefaultPackageName initialised successfully; never set back.
    bool DefaultPackageInitCompleted() const { return m_DefaultPackageInitCompleted; }

    /// InitPackage(DefaultPackageName, hotUpdateConfig, no callback) to its end; callback is ignored.
    engine::Routine InitDefaultPackage(std::optional<HotUpdateAssetsConfig> hotUpdateConfig = std::nullopt,
                                       std::function<void(bool)> callback = {});
    /// Gets or creates the package, makes it the default one and initialises it offline; callback (when
    /// given) receives whether that succeeded. A package that cannot be created ends the routine at once.
    engine::Routine InitPackage(std::string packageName, std::optional<HotUpdateAssetsConfig> hotUpdateConfig,
                                std::function<void(bool)> callback);

    /// Back to the state of a new process (tests).
    void Reset() { m_DefaultPackageInitCompleted = false; }

private:
    friend class Kestrel::Tools::Singleton<OfflineAssetsManager>;
    OfflineAssetsManager() = default;

    bool m_DefaultPackageInitCompleted = false;
};

#pragma once
// Whether adverts were removed by a purchase: the int "RemovedAd" through EncryptSet equals 1.

#include "foundation/tools/Singleton.h"

/// The purchased ad removal.
class RemoveAdManager : public Kestrel::Tools::Singleton<RemoveAdManager> {
public:
    /// True when the saved flag equals 1.
    bool IsAdRemoved() const;
    /// Setting true saves 1; setting false does nothing (the removal cannot be taken back).
    void SetIsAdRemoved(bool removed);

    static constexpr const char* kRemovedAdKey = "RemovedAd";

private:
    friend class Kestrel::Tools::Singleton<RemoveAdManager>;
    RemoveAdManager() = default;
};

#pragma once
// The reporting layer's plain singletons: one instance per running application (created on first use
// under a lock, gone with the application, so that nothing of one run's transfers reaches the next),
// or one for the process when no application runs.

#include "engine/core/Application.h"

#include <memory>
#include <mutex>

namespace CinderwellNetwork {

template <class T>
class CinderwellSingleton {
public:
    CinderwellSingleton(const CinderwellSingleton&) = delete;
    CinderwellSingleton& operator=(const CinderwellSingleton&) = delete;
    virtual ~CinderwellSingleton() = default;

    static T& Instance()
    {
        const std::lock_guard lock(s_Lock);
        std::unique_ptr<T>& slot = Slot();
        if (!slot) {
            slot.reset(new T());
            slot->OnStart();
        }
        return *slot;
    }

    /// Hook run once the instance exists; empty in the base.
    virtual void OnStart() {}

protected:
    CinderwellSingleton() = default;

private:
    struct Holder {
        std::unique_ptr<T> instance;
    };

    static std::unique_ptr<T>& Slot()
    {
        if (engine::Application* app = engine::Application::Instance()) {
            return app->Attachment<Holder>().instance;
        }
        static Holder detached;
        return detached.instance;
    }

    static inline std::mutex s_Lock;
};

} // namespace CinderwellNetwork

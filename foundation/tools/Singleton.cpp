#include "foundation/tools/Singleton.h"

#include <vector>

namespace Kestrel::Tools {

namespace {

std::mutex& RenewLock()
{
    static std::mutex lock;
    return lock;
}

// How to renew each singleton made so far, oldest first.
std::vector<void (*)()>& Renewals()
{
    static std::vector<void (*)()> renewals;
    return renewals;
}

} // namespace

void detail::RememberSingleton(void (*renew)())
{
    const std::lock_guard lock(RenewLock());
    Renewals().push_back(renew);
}

void ResetSingletons()
{
    // A copy: a destructor or constructor that reaches a singleton made for the first time adds one.
    std::vector<void (*)()> renewals;
    {
        const std::lock_guard lock(RenewLock());
        renewals = Renewals();
    }
    for (auto renew = renewals.rbegin(); renew != renewals.rend(); ++renew) {
        (*renew)();
    }
}

} // namespace Kestrel::Tools

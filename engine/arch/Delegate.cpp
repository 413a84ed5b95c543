/*
 * Hands out delegate identity tokens atomically from 1, as 0 means none.
 */
#include "engine/arch/Delegate.h"

namespace engine::detail {

std::uint64_t NextDelegateToken()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

} // namespace engine::detail

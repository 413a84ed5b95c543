#pragma once
// The reporting clients as the app quits: the posts still waiting for their replies (the business
// batch sent at quit, an income record) get a short time for them, so that a record the server has
// taken is not sent again at the next start. A post that has no reply by then stays stored in flight
// and goes again at the next start (delivery stays at least once).

#include <chrono>
#include <cstddef>

namespace ReportingAtQuit {

/// Posts of the income tracker and the business queue whose results have not been handled yet.
std::size_t PostsInFlight();
/// Handles the replies as they come in (through the main-thread queue) until no post waits or the
/// limit of real time has passed; true when none waits.
bool AwaitReplies(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));

} // namespace ReportingAtQuit

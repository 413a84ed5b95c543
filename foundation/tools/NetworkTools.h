#pragma once
// Whether the device can reach the internet, asked before an event screen talks to the server.

namespace NetworkTools {

/// True when the engine reports the internet reachable by mobile data or a local network; no server
/// is contacted.
bool CheckNetworkConnectState();

} // namespace NetworkTools

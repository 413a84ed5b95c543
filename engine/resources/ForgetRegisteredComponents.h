#pragma once
// For many runs in one process (tests): the component registry as a new process has it.

namespace engine {

/// Every registered component type is unknown again until it registers anew; the names already
/// handed to components stay valid.
void ForgetRegisteredComponents();

} // namespace engine

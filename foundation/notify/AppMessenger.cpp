#include "foundation/notify/AppMessenger.h"

#include "engine/core/Application.h"

namespace {

// What the running application keeps for the messenger.
struct AppMessages {
    engine::Messenger messenger;
};

} // namespace

engine::Messenger& AppMessenger::Instance()
{
    if (engine::Application* app = engine::Application::Instance()) {
        return app->Attachment<AppMessages>().messenger;
    }
    // Tools that run without an application get one messenger of their own.
    static engine::Messenger detached;
    return detached;
}

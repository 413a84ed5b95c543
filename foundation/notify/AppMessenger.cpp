#include "foundation/notify/AppMessenger.h"

#include "engine/core/Application.h"

namespace {

struct Holder {
    engine::Messenger messenger;
    const engine::Application* owner = nullptr;
    engine::ScopedSubscription quitting;
};

Holder& TheHolder()
{
    static Holder holder;
    return holder;
}

} // namespace

engine::Messenger& AppMessenger::Instance()
{
    Holder& holder = TheHolder();
    engine::Application* app = engine::Application::Instance();
    if (app != holder.owner) {
        // Listeners of an application that has ended must not hear the next one.
        holder.messenger.Clear();
        holder.owner = app;
        holder.quitting = app != nullptr ? engine::ScopedSubscription(app->Quitting.Subscribe([] {
            TheHolder().messenger.Clear();
            TheHolder().owner = nullptr;
        }))
                                         : engine::ScopedSubscription();
    }
    return holder.messenger;
}

/*
 * Registers two scene builders that each instantiate a template, attach the matching controller
 * and add an event system. The controllers can wire their buttons through BindTestButton, which
 * reports a missing button and carries on.
 */
#include "ads_analytics/adverts/AdvertTestScenes.h"

#include "ads_analytics/adverts/Demo.h"
#include "ads_analytics/adverts/ThirdPartDemo.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace {

// A scene of the test template with its controller and an event system.
template <class Controller>
void BuildScene(const char* templatePath)
{
    engine::GameObject* root = engine::Instantiate(templatePath, nullptr);
    // Without the template nothing else is created, so no event system is left in an empty scene.
    if (root == nullptr) {
        engine::Log::Error(std::string("AdvertTestScenes: no template ") + templatePath);
        return;
    }
    root->AddComponent<Controller>();
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
}

} // namespace

void BindTestButton(engine::GameObject& root, const char* child, std::function<void()> onClick,
                    std::vector<engine::ScopedSubscription>& clicks)
{
    engine::GameObject* object = root.Find(child);
    // A missing child and a child without a Button component lead to the same warning.
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::Log::Warning(std::string("AdvertTestScenes: no button ") + child);
        return;
    }
    // The subscription goes into the caller's list, so the caller decides how long the click
    // handler stays connected.
    clicks.emplace_back(button->OnClick().Subscribe(std::move(onClick)));
}

void RegisterAdvertTestScenes(engine::Application& app)
{
    app.RegisterScene("Demo", [] { BuildScene<Demo>("UIManager/AdDemo/Demo"); });
    app.RegisterScene("ThirdPartDemo", [] { BuildScene<ThirdPartDemo>("UIManager/AdDemo/ThirdPartDemo"); });
}

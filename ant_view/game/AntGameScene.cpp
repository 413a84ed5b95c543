/*
 * Fills the scene template and hooks it to the application under its name. Register only stores
 * the builder; Build runs when the scene is opened through it.
 */
#include "ant_view/game/AntGameScene.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"

namespace AntGameScene {

void Build()
{
    std::string error;
    engine::GameObject* root = engine::Templates::Instantiate(TemplatePath, nullptr, &error);
    if (root == nullptr) {
        engine::Log::Error(std::string("[Ant] ") + TemplatePath + ": " + error);
        return;
    }
    // A template lacking this object or its renderer keeps its own look; the rest of the scene
    // stands.
    if (engine::GameObject* background = root->Find("Background")) {
        if (auto* renderer = background->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSprite(AntAssets::LoadSprite(BackgroundSpritePath));
        }
    }
}

void Register(engine::Application& app)
{
    app.RegisterScene(Name, [] { Build(); });
}

} // namespace AntGameScene

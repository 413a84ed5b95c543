/*
 * Keeps one shared red-dot tree and passes calls on to it. CreateTree has to run first: until then
 * inserts, listeners and count changes are silently dropped.
 */
#include "home/RedPointManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "home/NodeNames.h"
#include "services/GameData.h"

void RedPointManager::CreateTree()
{
    // A second call keeps the existing tree along with its counts and listeners.
    if (redTree) {
        return;
    }
    redTree = std::make_unique<RedPointTree>();
    for (const std::string& path : NodeNames::NodeList()) {
        redTree->InsertNode(path);
    }
}

void RedPointManager::InsertNode(std::string_view nodeName)
{
    if (redTree) {
        redTree->InsertNode(nodeName);
    }
}

void RedPointManager::SetCallBack(std::string_view nodeName, std::function<void(int)> cb)
{
    if (redTree) {
        redTree->SetCallBack(nodeName, std::move(cb));
    }
}

void RedPointManager::ChangeRedPointCount(std::string_view nodeName, int num)
{
    // A change made outside the home scene is discarded, not held back for later.
    if (redTree && GameData::CurScene == GameScene::Home) {
        redTree->ChangeRedPointCount(nodeName, num);
    }
}

void RedPointManager::ShowRedPoint(engine::GameObject* go, int count)
{
    if (go != nullptr) {
        go->SetActive(count > 0);
    }
}

void RedPointManager::ShowText(engine::Label* txt, int count)
{
    if (txt != nullptr) {
        txt->SetText(std::to_string(count));
    }
}

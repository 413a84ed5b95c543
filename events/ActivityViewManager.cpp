/*
 * Builds event panels under the UI root and tears them down. The two Instantiate functions only
 * build the object; Register then looks for the panel on it and either records it or passes it to
 * DiscardWithoutPanel.
 */
#include "events/ActivityViewManager.h"

#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "services/content/HotUpdateAssetsManager.h"

#include <vector>

namespace {

engine::GameObject* UiRoot()
{
    engine::RectTransform* root = UIManager::Instance().Root();
    return root != nullptr ? &root->GetGameObject() : nullptr;
}

} // namespace

engine::GameObject* ActivityViewManager::InstantiateResource(std::string_view res)
{
    // Checked first so that a missing template is logged by name and gives null, which Register
    // passes on.
    if (!engine::Templates::Exists(res)) {
        engine::Log::Warning("加载预制体失败：" + std::string(res));
        return nullptr;
    }
    return engine::Templates::Instantiate(res, UiRoot());
}

engine::GameObject* ActivityViewManager::InstantiatePackaged(std::string_view packageName, std::string_view res)
{
    bool isReady = false;
    const auto description = HotUpdateAssetsManager::LoadPrefabSync(packageName, res, isReady);
    if (!description) {
        return nullptr;
    }
    return engine::Templates::InstantiateJson(description->description, UiRoot(), res);
}

// The instance already stands under the UI root by now, so it has to be destroyed or it would stay
// there with no entry to close it by.
void ActivityViewManager::DiscardWithoutPanel(engine::GameObject& instance, const std::string& type)
{
    engine::Log::Warning("[ActivityViewManager] " + instance.Name() + " has no panel of type " + type +
                         "; nothing is registered");
    engine::Destroy(instance);
}

void ActivityViewManager::CloseAll()
{
    // Destroying a panel calls back into the registry; the walk goes over a copy.
    const std::vector<engine::Ref<DialogBase>> open = [] {
        std::vector<engine::Ref<DialogBase>> panels;
        for (const auto& [type, panel] : mViewDict) {
            panels.push_back(panel);
        }
        return panels;
    }();
    for (const engine::Ref<DialogBase>& panel : open) {
        // Destroying an earlier panel may have taken this one with it, so each reference is
        // checked again.
        if (DialogBase* alive = panel.Get()) {
            engine::Destroy(alive->GetGameObject());
        }
    }
    // Drops entries still left, since GetView would find a dead one and return null instead of
    // building a new panel.
    mViewDict.clear();
}

#pragma once
// The fixture of the level-run screen tests: the services fixture's headless application with the
// profile booted, the screen components registered, the architecture built, the UI root made, every
// static piece of the level run and its stand-ins reset, and helpers to start a level on the scripted
// gameplay node and to fill the advert stand-in.

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Label.h"
#include "foundation/ui_root/UIManager.h"
#include "home/FightPopManager.h"
#include "home/LoadingAdUIPanel.h"
#include "rewards/PopIconUtil.h"
#include "shell/AppArchitecture.h"
#include "shell/GameState.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/testing/FakeGameplayNode.h"
#include "shop/PurchaseShop.h"
#include "tests/shell/level/LevelFixture.h"

#include <string>

namespace levelrun_test {

inline void ResetLevelRunStatics()
{
    GameRuntimeManager::Instance().ResetForNewRun();
    IntersitalAdController::Reset();
    PurchaseShop::Reset();
    LoadingAdUIPanel::Instance().Reset();
    FightPopManager::Instance().Reset();
    PopIconUtil::Delay = 0.0f;
}

class LevelRunTest : public services_test::ServicesFixture {
protected:
    LevelRunTest()
    {
        level_test::ResetLevelState();
        engine::Templates::ClearCache();
        RegisterGameComponents();
        AppArchitecture::Reset();
        AppArchitecture::Build();
        BootProfile();
        ResetLevelRunStatics();
        UIManager::Instance();
    }
    ~LevelRunTest() override
    {
        ResetLevelRunStatics();
        AppArchitecture::Reset();
        level_test::ResetLevelState();
    }

    /// A scripted node on a fresh object (as "AntGameScene" would have), then level 1 set up for it.
    FakeGameplayNode& StartLevel(const std::string& script = "")
    {
        auto parsed = FakeGameplayNode::ParseScript(script);
        FakeGameplayNode& node =
            engine::GameObject::Create(FakeGameplayNode::kObjectName).AddComponent<FakeGameplayNode>();
        node.SetScript(parsed.value_or(FakeGameplayNode::Script{}));
        GameRuntimeManager::Instance().EnterGamePlay(false);
        driver->Step(1);
        return node;
    }

    /// The advert front started on the mediation stand-in, its adverts loaded.
    void FillAdverts()
    {
        AdMediationManager::Instance().Init();
        driver->Step(2);
    }

    /// Whether the object at the path under the UI root is there and shown.
    static std::string UnderRoot(const std::string& path) { return "UIManager/UIRootCanvas/Root/" + path; }
    std::string Label(const std::string& path) { return driver->ReadLabel(UnderRoot(path)).value_or("<no label>"); }
    bool Tap(const std::string& path) { return driver->Tap(UnderRoot(path)); }
    bool Exists(const std::string& path) const
    {
        engine::GameObject* object = driver->Find(UnderRoot(path));
        return object != nullptr && !object->IsDestroying() && object->ActiveInHierarchy();
    }
    /// Steps until the dialog animations (0.3 s) are over.
    void Settle(int frames = 30) { driver->Step(frames, 1.0f / 60.0f); }
};

} // namespace levelrun_test

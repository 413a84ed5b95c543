/*
 * Opens and closes a single tip through static methods that share s_Instance. ShowView loads the
 * screen only when no tip is registered, OnItemAwake wires its buttons, and both buttons and the
 * mask leave through HideView. The reference is cleared when closing finishes or the object is
 * destroyed.
 */
#include "home/MoreFlowerTip.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"

void MoreFlowerTip::ShowView()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            engine::Log::Error(std::string("[MoreFlowerTip] ") + kPath + " did not load");
            return;
        }
        s_Instance = &screen->GetOrAddComponent<MoreFlowerTip>();
    }
    s_Instance->ShowEx();
}

void MoreFlowerTip::HideView(std::function<void()> then)
{
    MoreFlowerTip* tip = s_Instance.Get();
    if (tip == nullptr) {
        return;
    }
    // The reference is cleared before then runs, so a callback that opens the tip again loads a
    // new one. With no open tip, the return above skips then as well.
    tip->Close([then] {
        s_Instance = nullptr;
        if (then) {
            then();
        }
    });
}

void MoreFlowerTip::OnMaskClick() { HideView(nullptr); }

void MoreFlowerTip::OnItemAwake()
{
    s_Instance = this;
    if (engine::GameObject* close = GetGameObject().Find("Frame/BtnClose")) {
        close->GetOrAddComponent<engine::Button>().OnClick().Subscribe([] { HideView(nullptr); });
    }
    if (engine::GameObject* start = GetGameObject().Find("Frame/Bottom/BtnStart")) {
        engine::Button& button = start->GetOrAddComponent<engine::Button>();
        button.OnClick().Subscribe([] { HideView([] { GameRuntimeManager::Instance().EnterGamePlay(true); }); });
        // Past the last level there is nothing to play.
        button.SetInteractable(UserData::PlayLevel() <= UserData::MaxLevel);
    }
}

void MoreFlowerTip::OnItemDestroy()
{
    // Clears the reference only if it still points here, so a late destroy cannot drop a newer
    // tip.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

/*
 * Shows the rate-us dialog and carries the caller's continuation through to its end. ShowView
 * loads the screen on first use, keeps the component in mInstance and hands the continuation to
 * Show, which stores it. Both click handlers copy it into the callback they give to Close; a
 * screen that fails to load runs it directly.
 */
#include "home/VoteUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "foundation/ui_root/UIManager.h"
#include "services/AppInfo.h"
#include "services/UserData.h"

void VoteUIPanel::ShowView(const std::function<void()>& onCallBack)
{
    // Counted before loading, so a request whose screen does not load counts too.
    ++s_ShowCount;
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        VoteUIPanel* dialog = screen != nullptr ? &screen->GetOrAddComponent<VoteUIPanel>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[VoteUIPanel] ") + kPath + " did not load: the win flow goes on");
            if (onCallBack) {
                onCallBack();
            }
            return;
        }
        mInstance = dialog;
    }
    mInstance->Show(onCallBack);
}

void VoteUIPanel::Show(const std::function<void()>& onCallBack)
{
    mCloseCallback = onCallBack;
    GetGameObject().SetActive(true);
    ShowEx();
}

void VoteUIPanel::OnItemAwake()
{
    mInstance = this;
    for (const char* path : {"Frame/ButClose", "Frame/ButNo"}) {
        if (engine::GameObject* object = GetGameObject().Find(path)) {
            if (engine::Button* button = object->GetComponent<engine::Button>()) {
                button->OnClick().Subscribe([this] { OnCloseClick(); });
            }
        }
    }
    if (engine::GameObject* yes = GetGameObject().Find("Frame/ButYes")) {
        if (engine::Button* button = yes->GetComponent<engine::Button>()) {
            button->OnClick().Subscribe([this] { OnYesClick(); });
        }
    }
}

void VoteUIPanel::OnItemDestroy()
{
    // A panel destroyed after another has taken over mInstance must not clear the newer one's
    // reference.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void VoteUIPanel::OnCloseClick()
{
    // Copied out of the field so that the callback does not touch the panel, which may be gone by
    // the time it runs.
    std::function<void()> then = mCloseCallback;
    Close([then] {
        if (then) {
            then();
        }
    });
}

void VoteUIPanel::OnYesClick()
{
    UserData::VoteConfirmVote();
    std::function<void()> then = mCloseCallback;
    Close([then] {
        // The win flow goes on first: opening the store may fail.
        if (then) {
            then();
        }
        UserData::JumpMarketShop(AppInfo::bundleId(), kMarketPackage);
    });
}

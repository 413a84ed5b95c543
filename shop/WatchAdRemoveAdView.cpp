/*
 * Puts the rewarded-advert offer between a request to enter a level and the entry itself. The
 * static gate either runs the caller's continuation at once or hands it to the dialog, which holds
 * it until a button closes the offer. Both buttons end in the same closing step, but the get
 * button reaches it through the callback of the advert panel.
 */
#include "shop/WatchAdRemoveAdView.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "foundation/ui_root/UIManager.h"
#include "home/LoadingAdUIPanel.h"
#include "services/UserData.h"
#include "shop/WatchAdRemoveAdManager.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kTag = "[WatchAdRemoveAdView] ";
constexpr const char* kPlacement = "WatchAdRemoveAd";

} // namespace

void WatchAdRemoveAdView::ShowView(const std::function<void()>& cb)
{
    ++s_ShowCount;
    // Refused requests still raise s_ShowCount, while MarkShow is called from Show alone, so a
    // refusal does not count as an offer.
    const bool due = AdMediationManager::Instance().IsCanShow() && WatchAdRemoveAdManager::Instance().IsCanShow() &&
                     !UserData::IsAdRemoved();
    if (!due) {
        if (cb) {
            cb();
        }
        return;
    }
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        WatchAdRemoveAdView* view = screen != nullptr ? screen->GetComponent<WatchAdRemoveAdView>() : nullptr;
        if (view == nullptr) {
            // Without its dialog the offer cannot be made; the level must still start.
            engine::Log::Error(std::string(kTag) + kPath + " has no WatchAdRemoveAdView");
            if (cb) {
                cb();
            }
            return;
        }
        mInstance = view;
    }
    mInstance->Show(cb);
}

void WatchAdRemoveAdView::Show(std::function<void()> cb)
{
    mCloseCallback = std::move(cb);
    ShowEx();
    WatchAdRemoveAdManager::Instance().MarkShow();
}

void WatchAdRemoveAdView::OnItemAwake()
{
    mInstance = this;
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* get = root.Find("Frame/BtnGet")) {
        if (auto* button = get->GetComponent<engine::Button>()) {
            button->OnClick().Subscribe([this] { OnBtnGetClick(); });
        }
    }
    if (engine::GameObject* close = root.Find("Frame/BtnClose")) {
        if (auto* button = close->GetComponent<engine::Button>()) {
            button->OnClick().Subscribe([this] { OnBtnCloseClick(); });
        }
    }
}

void WatchAdRemoveAdView::OnItemDestroy()
{
    // Guards the shared reference: destroying an older copy must not unregister a newer one.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void WatchAdRemoveAdView::OnBtnGetClick()
{
    if (!Interactable()) {
        return;
    }
    // The dialog may be gone by the time the advert ends, so the callback tests a Ref instead of
    // using this. RemoveAd comes before that test, so the bought time is granted either way.
    const engine::Ref<WatchAdRemoveAdView> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            WatchAdRemoveAdManager::Instance().RemoveAd();
            if (self) {
                self->CloseAndContinue();
            }
        },
        nullptr, kPlacement);
}

void WatchAdRemoveAdView::OnBtnCloseClick()
{
    if (!Interactable()) {
        return;
    }
    CloseAndContinue();
}

void WatchAdRemoveAdView::CloseAndContinue()
{
    // Emptying the member first lets a second call find nothing to run, so the level entry cannot
    // be continued twice.
    std::function<void()> then = std::exchange(mCloseCallback, {});
    Close([then] {
        if (then) {
            then();
        }
    });
}

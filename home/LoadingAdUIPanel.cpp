/*
 * Runs a request for a rewarded video from the ask to its outcome on one shared panel.
 * ShowLoadingUIPanel stores the callbacks and numbers the request, then either asks
 * AdMediationManager for a video at once or starts a countdown that checks again at each step.
 * Outcomes come back through the callbacks made in RequestVideo, possibly after the panel is
 * hidden, so the request number and m_RequestOpen decide whether one still counts. A new request
 * replaces the stored callbacks of the one before.
 */
#include "home/LoadingAdUIPanel.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/GameDebugger.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/tools/AudioManager.h"
#include "services/GameData.h"
#include "services/UserData.h"

#include <memory>

namespace {

constexpr const char* kLogTag = "LoadingAdUIPanel: ";
// The countdown steps by 0.02, which floats do not hold exactly: 250 steps from 5 leave about 4e-6.
constexpr float kRunOut = 1e-4f;

engine::Ref<LoadingAdUIPanel> s_Instance;
// The last number given out, shared by successive panels so that a rebuilt panel does not reuse
// one. The first request gets 1, which leaves 0 in m_Request for a panel that has had none.
std::uint64_t s_NextRequest = 0;

void ReportAccepted(const std::string& placement)
{
    GameDebugger::LogDebug("statics:  reportWatchAd ");
    EventLogger::Instance().LogEventTotal("showVideoAd02", placement);
    BussinessEventTrack::Instance().ReportCustomEvent("showVideoAd02", placement);
    AdReportUtil::ShowVideoEvent("default", true);
}

} // namespace

// Rebuilds a bare panel from the template once a UI root exists, unless it is counting down. A
// reference kept from an earlier call may therefore belong to a destroyed panel; fetch it anew for
// each use.
LoadingAdUIPanel& LoadingAdUIPanel::Instance()
{
    UIManager& ui = UIManager::Instance();
    if (LoadingAdUIPanel* live = s_Instance.Get()) {
        // A panel made before the UI root existed gives way to the real one once it does.
        if (!live->m_Bare || ui.Root() == nullptr || live->IsCountingDown()) {
            return *live;
        }
        engine::Destroy(live->GetGameObject());
        s_Instance = nullptr;
    }
    engine::GameObject* object = ui.Root() != nullptr ? ui.LoadUi(kTemplatePath) : nullptr;
    const bool bare = object == nullptr;
    if (bare) {
        engine::Log::Warning(std::string(kLogTag) + "no template or UI root; the panel has no view");
        object = &engine::GameObject::Create("LoadingAdUIPanel");
    }
    LoadingAdUIPanel& panel = object->GetOrAddComponent<LoadingAdUIPanel>();
    // Has to be set before Init, which reads it to decide whether missing children are worth a
    // warning.
    panel.m_Bare = bare;
    panel.Init(object->GetTransform());
    // Loaded hidden: only a request shows it.
    object->SetActive(false);
    s_Instance = &panel;
    return panel;
}

bool LoadingAdUIPanel::HasInstance() { return static_cast<bool>(s_Instance); }

// Clears the two records only; the panel, its open request and the request numbering carry on.
void LoadingAdUIPanel::Reset()
{
    s_Requests.clear();
    s_NoAdNotices = 0;
}

void LoadingAdUIPanel::Init(engine::Transform& root)
{
    engine::GameObject& self = root.GetGameObject();
    InitTrans(root);
    m_Missing.clear();
    auto find = [&](const std::string& path) {
        engine::GameObject* found = self.Find(path);
        if (found == nullptr) {
            m_Missing.push_back(path);
        }
        return found;
    };
    m_WaittingArea = find("ImageWatting");
    m_NoAdArea = find("ImageNoAdd");
    if (engine::GameObject* text = find("ImageWatting/Text")) {
        m_RebornCountDownTime = text->GetComponent<engine::Label>();
    }
    if (engine::GameObject* progress = find("ImageWatting/ImageProgress")) {
        m_RebornCountDownProgress = progress->GetComponent<engine::Image>();
    }
    if (engine::GameObject* close = find("ImageNoAdd/ButtonClose")) {
        if (engine::Button* button = close->GetComponent<engine::Button>()) {
            button->OnClick().Subscribe([this] {
                AudioManager::Instance().Play("ButtonClick", false);
                CloseUI();
                // Neither success nor fail runs here; the caller that asked to hear of it takes its
                // screen back.
                std::function<void()> closed = std::move(OnClosedWithoutVideo);
                // Emptied before the call, so that closed runs once and may itself start a request
                // with a new handler. The assignment is needed because a moved-from std::function
                // is left in an unspecified state.
                OnClosedWithoutVideo = nullptr;
                if (closed) {
                    closed();
                }
            });
        } else {
            m_Missing.push_back("ImageNoAdd/ButtonClose/<Button>");
        }
    }
    // A bare panel has no children to find, so its gaps are kept in m_Missing but not logged.
    for (const std::string& path : m_Bare ? std::vector<std::string>{} : m_Missing) {
        engine::Log::Warning(std::string(kLogTag) + "template lacks " + path);
    }
    // Made once, so that a repeated Init does not replace an action that may be registered with
    // the UIManager at that moment.
    if (!m_Inited) {
        m_PageAction = PageAction([this] { PageUpdate(); });
        m_Inited = true;
    }
}

void LoadingAdUIPanel::ShowLoadingUIPanel(std::function<void()> success, std::function<void()> fail,
                                          const std::string& placement, std::function<void()> closed)
{
    OnClosedWithoutVideo = std::move(closed);
    // With VideoOpen set, success runs at once: no video is asked for, and the request is neither
    // numbered nor recorded.
    if (GameData::VideoOpen) {
        if (success) {
            CloseUI();
            success();
        }
        return;
    }
    s_Requests.push_back(placement);
    ShowArea(1);
    OnWatchVideoSuccess = std::move(success);
    OnWatchVideoFail = std::move(fail);
    // The new number makes outcomes of the previous request stale. It has to be set before
    // RequestVideo, which copies it into its callbacks.
    m_Request = ++s_NextRequest;
    m_RequestOpen = true;
    Show();
    EventLogger::Instance().LogEventTotal("showVideoAd_try", placement);
    BussinessEventTrack::Instance().ReportCustomEvent("showVideoAd_try", "");

    if (AdMediationManager::Instance().IsCanShow()) {
        if (RequestVideo(placement)) {
            ReportAccepted(placement);
        }
        // Hides the panel whether or not the video was accepted. An accepted request stays open
        // behind the hidden panel until its outcome arrives.
        CloseUI();
        return;
    }
    EventLogger::Instance().LogEventTotal("showVideoAd_notReady", placement);
    BussinessEventTrack::Instance().ReportCustomEvent("showVideoAd_notReady", placement);
    InitCountDown();
}

// The request can end by a result, by a close without reward or by a refusal. Whichever comes
// first clears m_RequestOpen, and the others then do nothing. The callbacks hold a Ref and the
// request number, so they also do nothing once the panel is gone or a newer request has begun.
bool LoadingAdUIPanel::RequestVideo(const std::string& placement)
{
    const std::uint64_t request = m_Request;
    engine::Ref<LoadingAdUIPanel> self(this);
    const bool accepted = AdMediationManager::Instance().ShowVideo(
        [self, request](AdResult result, const std::string& name, const std::string& placementId,
                        const std::string& places) {
            LoadingAdUIPanel* panel = self.Get();
            if (panel == nullptr || panel->m_Request != request || !panel->m_RequestOpen) {
                engine::Log::Info(std::string(kLogTag) +
                                  "a result for no open request is dropped: " + std::string(EnumName(result)));
                return;
            }
            panel->OnAdResult(result, name, placementId, places);
        },
        placement,
        [self, request](bool rewarded) {
            // A rewarded close is ignored here, because the reward is given through the result
            // callback.
            if (LoadingAdUIPanel* panel = self.Get(); panel != nullptr && !rewarded) {
                panel->EndWithoutReward(request, AdResult::AD_Video_Dismiss);
            }
        });
    if (!accepted) {
        // On a refusal fail runs right here, before RequestVideo returns to its caller.
        EndWithoutReward(request, AdResult::AD_Video_Display_Failed);
    }
    return accepted;
}

void LoadingAdUIPanel::EndWithoutReward(std::uint64_t request, AdResult how)
{
    if (request != m_Request || !m_RequestOpen) {
        return;
    }
    // Closed before fail runs: fail may start a new request, and clearing the flag afterwards
    // would end that one instead.
    m_RequestOpen = false;
    if (OnWatchVideoFail) {
        // Runs a copy, since a new request started inside fail overwrites the member while it is
        // still running.
        const std::function<void()> fail = OnWatchVideoFail;
        fail();
    }
    EventLogger::Instance().LogEvent("showVideoAd_fail", std::string(EnumName(how)));
}

// Stops the countdown and hides the view but leaves the request and its callbacks alone, so a
// video that is already playing can still report.
void LoadingAdUIPanel::CloseUI()
{
    RegisterPageUpdate(false);
    if (SelfObject) {
        SelfObject->SetActive(false);
    }
}

void LoadingAdUIPanel::ShowArea(int nType)
{
    if (nType != 1 && nType != 2) {
        return;
    }
    if (engine::GameObject* waiting = m_WaittingArea.Get()) {
        waiting->SetActive(nType == 1);
    }
    if (engine::GameObject* noAd = m_NoAdArea.Get()) {
        noAd->SetActive(nType == 2);
    }
}

bool LoadingAdUIPanel::IsWaitingShown() const
{
    const engine::GameObject* waiting = m_WaittingArea.Get();
    return SelfObject && SelfObject->ActiveInHierarchy() && waiting != nullptr && waiting->ActiveSelf();
}

bool LoadingAdUIPanel::IsNoAdShown() const
{
    const engine::GameObject* noAd = m_NoAdArea.Get();
    return SelfObject && SelfObject->ActiveInHierarchy() && noAd != nullptr && noAd->ActiveSelf();
}

void LoadingAdUIPanel::InitCountDown()
{
    // This build never runs as the editor platform, so the editor's instant success is left out.
    if (!AdMediationManager::Instance().IsCanShow()) {
        m_fTime = m_fRebornWaitTime;
        ShowProgress();
        RegisterPageUpdate(true);
        return;
    }
    PlayLateVideo();
}

void LoadingAdUIPanel::PlayLateVideo()
{
    if (RequestVideo(kLatePlacement)) {
        GameDebugger::LogDebug("statics:  reportWatchAd ");
        EventLogger::Instance().LogEvent("showVideoAd02", kLatePlacement);
        AdReportUtil::ShowVideoEvent("default", true);
    }
    CloseUI();
}

// The label cuts off the fraction after adding 1, so it ends at 1 rather than 0. With 3.5 of 5
// seconds left it shows 4 and the ring is filled to 0.7.
void LoadingAdUIPanel::ShowProgress()
{
    if (engine::Label* text = m_RebornCountDownTime.Get()) {
        text->SetText(std::to_string(static_cast<int>(m_fTime + 1.0f)));
    }
    if (engine::Image* image = m_RebornCountDownProgress.Get()) {
        image->SetFillAmount(m_fTime / m_fRebornWaitTime);
    }
}

void LoadingAdUIPanel::RegisterPageUpdate(bool bAdd)
{
    // Keeps m_Counting in step with the registration, so the action is not added twice. Starting a
    // countdown while one runs just sets the time back to full.
    if (bAdd == m_Counting) {
        return;
    }
    m_Counting = bAdd;
    UIManager::Instance().AddPanelAction(m_PageAction, bAdd);
}

void LoadingAdUIPanel::PageUpdate() { CountingDown(); }

void LoadingAdUIPanel::CountingDown()
{
    m_fTime -= m_fGap;
    ShowProgress();
    // Running out is tested before readiness, so a video that becomes ready in the last step is
    // not asked for. The panel stays up with the no-video box until it is closed.
    if (m_fTime <= kRunOut) {
        ShowArea(2);
        RegisterPageUpdate(false);
        ++s_NoAdNotices;
        return;
    }
    if (AdMediationManager::Instance().IsCanShow()) {
        PlayLateVideo();
    }
}

void LoadingAdUIPanel::OnAdResult(AdResult result, const std::string& /*name*/, const std::string& /*placementId*/,
                                  const std::string& /*places*/)
{
    if (result == AdResult::AD_SUCCESS || result == AdResult::AD_Interstitial_SUCCESS) {
        m_RequestOpen = false;
        // The request is closed and the panel hidden before success runs. If success starts
        // another request, hiding afterwards would take away the panel it has just shown.
        CloseUI();
        if (OnWatchVideoSuccess) {
            GameDebugger::LogDebug("LoadingAdUIPanel: video watched, reward runs");
            const std::function<void()> success = OnWatchVideoSuccess;
            success();
        }
        // Counted for each rewarded video, even when the caller gave no success callback.
        UserData::AddVideoAdsCount();
        EventLogger::Instance().LogEvent("showVideoAd_success", std::string(EnumName(result)));
        return;
    }
    EndWithoutReward(m_Request, result);
}

#pragma once
// LoadingAdUIPanel ("UIManager/LoadingAdUIPanel"): the wait in front of every rewarded video. It asks
// the advert front for a video; when none is ready it counts down 250 frames while retrying (a late
// video plays as "AddBall"), then shows the no-video box. It never grants anything itself: success
// runs once on the video's reward, fail once when the request ends without one (refused, closed or
// failed to display); results for no open request are logged and dropped.

#include "ads_analytics/adverts/AdResult.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"
#include "foundation/ui_root/UIManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class Transform;
} // namespace engine

/// The rewarded-video wait panel.
class LoadingAdUIPanel : public ItemBase {
public:
    static constexpr const char* kTemplatePath = "UIManager/LoadingAdUIPanel";
    /// The placement of a video that became ready during the countdown.
    static constexpr const char* kLatePlacement = "AddBall";

    LoadingAdUIPanel() = default;
    LoadingAdUIPanel(const LoadingAdUIPanel& other) : ItemBase(other) {}

    /// The live panel; loads the template (or, without a UI root, builds a bare panel) when there is none.
    static LoadingAdUIPanel& Instance();
    /// Whether a live panel exists, without making one.
    static bool HasInstance();

    /// One request; fail may be empty. closed, when given, runs once the panel is closed from its
    /// no-video box (which runs neither success nor fail), so that a caller can give its screen back.
    void ShowLoadingUIPanel(std::function<void()> success, std::function<void()> fail, const std::string& placement,
                            std::function<void()> closed = {});
    /// Removes the countdown and hides the panel (kept for reuse).
    void CloseUI() override;
    /// Binds the children and the close button.
    void Init(engine::Transform& root);
    /// 1: the waiting box; 2: the no-video box; anything else: nothing.
    void ShowArea(int nType);
    void InitCountDown();
    void ShowProgress();
    void RegisterPageUpdate(bool bAdd);
    void PageUpdate();
    void CountingDown();
    /// The front's result for the open request.
    void OnAdResult(AdResult result, const std::string& name, const std::string& placementId,
                    const std::string& places);

    float RemainingTime() const { return m_fTime; }
    bool IsCountingDown() const { return m_Counting; }
    bool IsWaitingShown() const;
    bool IsNoAdShown() const;
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// The placements asked for, in order (tests and the developer panel read them).
    static const std::vector<std::string>& Requests() { return s_Requests; }
    /// Times the no-video box was shown.
    static int NoAdNotices() { return s_NoAdNotices; }
    static void Reset();

private:
    /// Plays a video that became ready during the countdown, then closes.
    void PlayLateVideo();
    /// Asks the front for a video for the open request; whether it accepted.
    bool RequestVideo(const std::string& placement);
    /// The open request ended without a reward: fail once.
    void EndWithoutReward(std::uint64_t request, AdResult how);

    float m_fRebornWaitTime = 5.0f;
    float m_fTime = 0.0f;
    engine::Ref<engine::Label> m_RebornCountDownTime;
    engine::Ref<engine::Image> m_RebornCountDownProgress;
    float m_fGap = 0.02f;
    std::function<void()> OnWatchVideoSuccess;
    std::function<void()> OnWatchVideoFail;
    std::function<void()> OnClosedWithoutVideo;
    engine::Ref<engine::GameObject> m_WaittingArea;
    engine::Ref<engine::GameObject> m_NoAdArea;

    PageAction m_PageAction;
    bool m_Counting = false;
    bool m_Inited = false;
    /// Built without a view (no UI root yet).
    bool m_Bare = false;
    /// The request the callbacks belong to, and whether it has ended.
    std::uint64_t m_Request = 0;
    bool m_RequestOpen = false;
    std::vector<std::string> m_Missing;

    static inline std::vector<std::string> s_Requests;
    static inline int s_NoAdNotices = 0;
};

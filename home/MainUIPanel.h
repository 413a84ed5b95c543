#pragma once
// MainUIPanel: the home screen ("UIManager/MainUI/MainUIPanel"), one per stay in the home scene. It
// holds the pager of pages (0 shop, 1 areas, 2 home, 3 ranks, and an empty fifth page that the pager
// never settles on) under the fixed bars (MainUI_FixedPage), builds its pages in three waves (home at
// once, ranks after 0.04 s, shop and areas after 0.08 s), blocks input for 0.5 s on the first entry of
// a run and then starts the home offer run, and answers where its home tab is, which page is shown and
// whether the pager may scroll.

#include "foundation/ui_base/ItemBase.h"

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "home/MainUI_Areas.h"
#include "home/MainUI_Home.h"
#include "home/MainUI_Rank.h"
#include "shop/MainUI_Shop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine
class PageView;

/// The home screen.
class MainUIPanel : public ItemBase {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUIPanel";
    /// The saved mark of the decoration guide (through EncryptSet).
    static constexpr const char* kDressGuideKey = "DressGuide";
    /// The saved mark of the finished decoration guidance (through EncryptSet).
    static constexpr const char* kDecorateGuidKey = "DecorateGuid";
    /// The page indices of the pager.
    static constexpr std::int32_t kShopPage = 0;
    static constexpr std::int32_t kAreasPage = 1;
    static constexpr std::int32_t kHomePage = 2;
    static constexpr std::int32_t kRankPage = 3;

    MainUIPanel() = default;
    // A copy is bound again by Init.
    MainUIPanel(const MainUIPanel& other) : ItemBase(other) {}
    ~MainUIPanel() override;

    /// The home screen, created on first use under the UI root; hidden while the scene is not home.
    static MainUIPanel& Instance();
    /// The open home screen, or null.
    static MainUIPanel* Existing();
    /// Closes the home screen if it exists, and leaves the decoration view mode if it is on.
    static void TryClose();

    /// Binds the screen: the pager (first page 2), the home page, "itemTargetPoint" and the home tab.
    void Init(engine::Transform& trans);
    /// Opens the screen on an entry into home; isFirst for the first entry of the run.
    void InitMainUIPanel(bool isFirst);
    void CloseUI() override;

    /// Switches the pager to page when page jumps are allowed.
    void JumpToTargetPage(std::int32_t page);
    /// The areas page (the decoration id is not read).
    void JumpToDecorateEdit(std::int32_t decorationId);
    /// Allows or forbids page jumps and dragging.
    void EnablePageScroll(bool enable);
    bool CanPageScroll() const { return m_bCanPageScroll; }
    /// Slides the bottom area up (in) or down (out).
    void ShowPageDownArea(bool up, bool withAnimation);
    /// On show, broadcasts DecorateNumChanged with the area id.
    void ShowOrHidePageArea(bool show, std::int32_t areaId);
    /// Adverts were removed: the home page's remove-ads button hides, the shop's ad items refresh.
    void RemoveAdSuccess();
    /// The bottom bar's home tab, or null without a home screen.
    engine::Transform* GetHomeBtn() const;
    /// World position of the home tab; the zero vector without a home screen.
    engine::Vector3 GetHomeBtnPos() const;
    /// World position of the home page's space-trip button; the zero vector without one.
    engine::Vector3 GetTripBallBtnPos() const;
    /// The pager's "Viewport", parent of the decoration screen.
    engine::Transform* GetDecorationParent() const;
    void CheckDecorateGuidance(const std::function<void()>& callback);
    void FinishDecorateGuidance();
    /// The screen's bottom offset is the banner's height when a banner can show.
    void AdaptiveBanner();

    static void ReadTemplate(engine::TemplateReader&, MainUIPanel&) {}

    engine::Ref<engine::Transform> m_Trans;
    MainUI_Shop* m_ShopPage = nullptr;
    MainUI_Areas* m_AreasPage = nullptr;
    MainUI_Home* m_HomePage = nullptr;
    MainUI_Rank* m_RankPage = nullptr;
    engine::Ref<engine::Transform> m_ButHome;
    /// Where reward items fly on the home screen.
    engine::Ref<engine::Transform> m_ItemTargetPoint;
    bool isFirstEnter = false;
    engine::Ref<PageView> mPageView;
    /// The page shown (the pager's current page): 0 shop, 1 areas, 2 home, 3 ranks; -1 before any.
    std::int32_t m_nShowingPage = -1;
    float fDown = -400.0f;
    float fTime = 0.25f;

    /// How often InitMainUIPanel ran on this screen, and its last isFirst.
    std::int32_t InitCount() const { return m_InitCount; }
    bool LastIsFirst() const { return m_LastIsFirst; }

protected:
    void OnItemDestroy() override;

private:
    void PageView_OnPageChange(std::int32_t page);
    void ReleasePages();

    bool m_bCanPageScroll = true;
    /// Each sliding transform of the bottom area with its "up" local position; built on first use.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vector3>> m_mapDownAreaAnimaDict;
    std::unique_ptr<MainUI_Shop> m_Shop;
    std::unique_ptr<MainUI_Areas> m_Areas;
    std::unique_ptr<MainUI_Home> m_Home;
    std::unique_ptr<MainUI_Rank> m_Rank;
    std::int32_t m_InitCount = 0;
    bool m_LastIsFirst = false;
    engine::ScopedSubscription m_PageChange;
    static inline engine::Ref<MainUIPanel> s_Instance;
};

#pragma once
// MainUI_Rank: page 3 of the home screen, the world and local leaderboards. Each is a recycling list
// of players with a pinned copy of the player's own row that shows whenever that row is out of view.
// The page asks the profile for a board when shown, at most once per calendar day per board, and
// redraws when the profile announces a list.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "services/RankRecords.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class LoopListView;
class LoopListViewItem;
class RectTransform;
class TextGraphic;
class Transform;
struct Sprite;
} // namespace engine

class RankItem;

/// The ranks page's controller (a plain object over the page's transform).
class MainUI_Rank {
public:
    /// Binds the page; the board is General until InitPage.
    explicit MainUI_Rank(engine::Transform& trans);
    ~MainUI_Rank();
    MainUI_Rank(const MainUI_Rank&) = delete;
    MainUI_Rank& operator=(const MainUI_Rank&) = delete;

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Button> Btn_World;
    engine::Ref<engine::Button> Btn_Country;
    engine::Ref<engine::Transform> Img_Tip;
    engine::Ref<engine::TextGraphic> Txt_tip;
    engine::Ref<engine::RectTransform> ScrollView;
    engine::Ref<engine::LoopListView> m_LoopListView;
    engine::Ref<engine::Transform> m_Content;
    engine::Ref<engine::Transform> m_MyRankTrans;
    engine::Ref<engine::Transform> m_CopyRankTrans;
    bool m_bMsgInited = false;
    std::string m_Color1 = "FFFFFF";
    std::string m_Color2 = "783bad";
    EmRankType m_emRankType = EmRankType::General;
    engine::Ref<RankItem> m_MyRankItem;
    float m_fDownBoundry = 0.0f;
    std::optional<std::vector<RankPackModel>> m_listShowingRankPack;
    bool m_bChangedPate = false;
    RankPackModel m_MyRankPackModel;
    std::map<const engine::Transform*, engine::Ref<RankItem>> m_mapRankItemDict;

    /// Starts listening and shows the world board from the cache.
    void InitPage();
    /// Listens to the two boards' announcements and re-checks the pinned row every frame, or stops.
    void RegMessage(bool reg);
    /// Asks for the current board: from the server on a new day, else the cache re-announced.
    void RankRequest();
    /// The error tip shows exactly when the shown list is empty or missing.
    void ShowConnectError();
    /// Shows another board from its cache and asks for it; the board already shown does nothing.
    void ClickToChangeRankList(EmRankType type);
    /// A picture of the atlas "RankAtlas".
    static std::shared_ptr<const engine::Sprite> GetUISprite(const std::string& name);
    void CloseUI();

    /// Shows a board and its list (none or empty hides the list).
    void ShowRankType(EmRankType type, const std::optional<std::vector<RankPackModel>>& list);
    /// The pinned row shows exactly when the player's own row is out of view (or not in the list).
    void CheckMyRankPosition();

private:
    engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView& view, int index);
    void SetMyRankData();
    void OnWorldRankChanged(std::vector<RankPackModel> list);
    void OnLocalRankChanged(std::vector<RankPackModel> list);
    /// True when the board's last successful fetch was on an earlier day (or is not known).
    static bool CrossedDaySinceFetch(EmRankType type);

    bool m_Registered = false;
    bool m_BoundaryKnown = false;
    engine::ScopedSubscription m_WorldClick;
    engine::ScopedSubscription m_CountryClick;
};

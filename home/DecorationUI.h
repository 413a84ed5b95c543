#pragma once
// DecorationUI ("UIManager/DecorationUI/DecorationUIPanel"): the decoration screen behind the home
// pager, drawing one area from its part pictures. The home bars create it once, the home page shows
// the current area in it on every home entry, and it edits while the pager shows page 1: tap a part
// or its paint button, try colours on the colour bar, confirm (flowers taken, coins given back, the
// choice saved, the pictures captured again) or cancel. When the last needed group is painted it
// runs the completion: the reward dialog, a replay of the area and "ButTapToContinue" to the next
// area. The view panel keeps a second screen that replays a finished area.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "home/AreaDecorate.h"
#include "home/AreasData.h"
#include "home/ChangeColorBut.h"
#include "home/DecoraPic.h"
#include "home/MoveAnima.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class Transform;
struct Sprite;
} // namespace engine

/// The decoration screen.
class DecorationUI : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIManager/DecorationUI/DecorationUIPanel";
    static constexpr const char* kPartTemplate = "UIManager/DecorationUI/DecoratePart";
    static constexpr const char* kCaptureTemplate = "UIManager/DecorationUI/AreasPic";
    static constexpr const char* kPaintEffect = "Ef_ZhuangBan";
    static constexpr const char* kUnlockEffect = "Ef_Uinlock";

    using PicList = std::vector<DecoraPic*>;
    using PicGroups = std::list<std::pair<std::string, PicList>>;

    DecorationUI() = default;
    // The part views and buttons belong to one built screen; a copy builds its own.
    DecorationUI(const DecorationUI&) = delete;
    DecorationUI& operator=(const DecorationUI&) = delete;
    ~DecorationUI() override;

    void Awake() override;

    // ----- entry points of other screens -----
    /// Shows an area for editing (view mode off).
    void InitScene(std::int32_t areaId);
    /// Every bar hidden at once, highlight masks off.
    void InitPage();
    /// The pager entered (true) or left (false) the areas page.
    void EnterEditModel(bool enter);
    /// Draws the area again, then runs the completion check.
    void EditorForceChangeScene(std::int32_t areaId);
    /// Draws the area again.
    void DebugReload(std::int32_t areaId);
    /// Development tool: writes the paint buttons' offsets of the shown area under the resources
    /// folder's Configs/Decoration/; only for a plain parts-file name.
    void OutPutChildButPos();

    // ----- view mode and completion -----
    /// View mode: replays the area, then accepts taps and shows the bottom bar.
    void ShowViewScene(std::int32_t areaId);
    /// Replays the area (groups restored 0.1 s apart, then the unlock particle); callBack runs after.
    void ShowViewScene(std::int32_t areaId, bool bIsViewModel, std::function<void()> callBack);
    /// The completion check, 0.1 s later; the reward dialog 1 s after that.
    void bSceneCompleted();
    /// The reward dialog closed: the area is recorded, replayed, and "ButTapToContinue" shows.
    void ClaimSceneReward();
    /// "ButTapToContinue": the next area with parts becomes current.
    void OnTapToContinue();
    /// The unlock particle with its sound, destroyed 1.5 s later.
    void PlayParticle(const std::string& path);
    void DestroyParticle();
    /// "UnlockNew" fades from black, with the unlock particle.
    void PlayUnlockNew();

    // ----- building and editing -----
    /// Builds the parts layer of an area.
    void PaintScene(std::int32_t id);
    /// Builds the capture layer of an area; its preview sprite.
    std::shared_ptr<const engine::Sprite> LoadScene(std::int32_t id);
    /// Another area is built; the shown one shows its saved state again.
    void RePaintScene(std::int32_t id);
    /// The parts layer when the area has parts, else the capture layer.
    void ChangeAreaCapture(bool isCapture);
    /// Binds the bars and buttons on the first call; later calls only reset the colour buttons.
    void IntUIElements();
    /// Every part blank, then each group's saved look 0.1 s after the previous, then the particle.
    void StartViewAnimation(std::function<void()> callBack);
    /// "ButReturn" of a view-mode screen: the view panel closes.
    void OnReturn();
    /// 1 colour bar, 2 paint buttons, 3 highlight masks, 4 bottom bar.
    void ShowAnimation(std::int32_t nType, bool bShow, bool bAni);
    /// The play button shows the level to play.
    void InitLevel();
    /// Creates or clears the pending selection.
    void InitReadyToChangeData();
    /// A tap on a part or on its paint button.
    void ReadyToChangeColor(DecoraPic* pic);
    /// The group's leading part (its model's First), else its first.
    static DecoraPic* GetFirstOfGroup(const PicList& list);
    void InitButtonSelected(std::int32_t index);
    void IntReadyToChangeGroup(const std::string& group, PicList* list, std::int32_t price);
    void ShowPrice(std::int32_t price);
    /// A colour button: the pending parts preview colour index.
    void SelecteColorIndex(std::int32_t index);
    /// "ButOk" (true) or "ButCancel" (false), also a tap on another group.
    void SelectedConfirm(bool bConfirm);
    void SaveSelectedIndex();
    void RestoreToOld();

    /// The shown area; 0 before the first area.
    std::int32_t m_nCurrentDecoraID() const { return m_CurrentDecoraID; }
    /// The shown area's kind; Em_Area_None without data.
    Enum_Area_Type EmAreaType() const;
    /// The shown area's data, or null (looked up each time: the manager rebuilds its areas).
    AreasData* AreaData() const;
    /// The part views by group, in build order; "BackGroundPic" holds the background.
    const PicGroups& Groups() const { return m_mapDecoraPicDict; }
    /// The pending selection (null before the first need).
    const AreaDecorate* PendingSelection() const { return m_AreasDecorate ? &*m_AreasDecorate : nullptr; }

    /// Where the confirmation's coins start: the paint button of the group's first part, else of its
    /// leading part, else not given.
    engine::Vector3 CoinStart(const PicList& parts) const;

    bool m_bViewModel = false;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Transform> m_ChildPicTrans;
    engine::Ref<engine::Transform> m_CaptureTrans;
    std::shared_ptr<const engine::Sprite> m_CaptureSprite;
    engine::Ref<engine::Transform> m_DecorateButArea;
    engine::Ref<engine::Transform> m_ConfirmCancelBut;
    std::map<std::int32_t, std::unique_ptr<ChangeColorBut>> m_mapButDict;
    engine::Ref<engine::Transform> m_PricePart;
    engine::Ref<engine::GameObject> m_TapToContinue;
    engine::Ref<engine::Image> m_UnlockNew;
    engine::Ref<engine::Label> m_TxtFightLevel;
    engine::Ref<engine::Image> bgImg;
    std::optional<AreaDecorate> m_AreasDecorate;
    engine::Ref<engine::GameObject> m_Particle;
    bool m_bCanAreasPartClick = false;

private:
    void Bind();
    PicList* FindGroup(const std::string& group);
    /// Height of the screen's parent, the space the area is fitted into.
    float ParentHeight() const;
    /// Slides a bar to its shown or hidden place.
    void MoveBar(engine::Transform* bar, bool bShow, bool bAni);
    engine::Routine DelayShowButClickEff(DecoraPic* pic, float delay);
    void StopHint();
    void PlayPaintEffect(DecoraPic& pic);
    void StartAfter(float seconds, std::function<void()> action);

    std::int32_t m_CurrentDecoraID = 0;
    PicGroups m_mapDecoraPicDict;
    std::vector<std::unique_ptr<DecoraPic>> m_Pics;
    std::map<engine::Transform*, MoveAnima> m_mapBottomMoveDict;
    std::map<engine::Transform*, engine::Vector2> m_BarShownAnchor;
    engine::RoutineHandle showEffCoroutine;
    bool m_UiInitialised = false;
    std::vector<engine::ScopedSubscription> m_Clicks;
};

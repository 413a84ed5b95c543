/*
 * Lays out the tower as a looping list, top floor first, and walks the avatar from the floor it
 * last stood on to the current one. Awake finds the parts and registers the cells, Start builds
 * the models and picks one of two opening routines. The avatar climbs in two ways: near the ground
 * it moves itself, higher up the content scrolls beneath it. While a routine runs, mIsAction keeps
 * Update from moving the avatar and blocks dragging. The saved lastLevel follows the walk floor by
 * floor, and an unclaimed reward floor opens its chest on arrival.
 */
#include "progression_events/climbing_tower/ClimbingTowerScroll.h"

#include "progression_events/climbing_tower/ClimbingTowerItem.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_root/ScreenAdapter.h"
#include "home/FightPopManager.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"
#include "services/UserData.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

ClimbingTowerMgr& Mgr() { return ClimbingTowerMgr::Instance(); }

} // namespace

void ClimbingTowerScroll::Awake()
{
    engine::GameObject& self = GetGameObject();
    mRectLoop = self.GetComponent<ScrollRectLoop>();
    if (engine::GameObject* viewport = self.FindChild("Viewport")) {
        mViewport = engine::RectTransform::Of(*viewport);
        m_ViewportImage = viewport->GetComponent<engine::Image>();
        if (engine::GameObject* content = viewport->FindChild("Content")) {
            mContent = engine::RectTransform::Of(*content);
        }
    }
    if (engine::GameObject* avatar = self.FindChild("Avatar")) {
        ClimbingTowerAvatar = avatar->GetTransform();
        // Zero scale keeps the avatar invisible until GrowAvatar, which the opening routines call
        // once its floor is known.
        ClimbingTowerAvatar->SetLocalScale(engine::Vector3::Zero());
    }
    ParentPanel = self.GetComponentInParent<ClimbingTowerPanel>();
    if (ParentPanel) {
        if (engine::Transform* base = EngineExtension::FindChildByChild(ParentPanel->GetTransform(), "TowerBase")) {
            TowerBase = engine::RectTransform::Of(base->GetGameObject());
        }
        // The title band over the list: the list ends where it begins.
        if (engine::Transform* title = EngineExtension::FindChildByChild(ParentPanel->GetTransform(), "SubTitleBg")) {
            SubTitleBg = engine::RectTransform::Of(title->GetGameObject());
        }
    }
    mIsAction = true;
    lastContentPos = engine::Vector3::Zero();
    // Read once: the models, the cell look-ups and the top-floor tests all use this copy, so they
    // agree while the panel is open.
    mMaxLv = Mgr().GetMaxLevel();
    mSpeed = kSpeed;
    // The cells must be registered before Start, where InitScrollView refreshes the list that uses
    // them.
    RegisterCells();
}

void ClimbingTowerScroll::RegisterCells()
{
    if (!mRectLoop) {
        return;
    }
    // The templates sit under an inactive object outside the content, so they are not drawn and
    // GetItemCellByLv does not mistake one for a floor.
    m_Templates = &engine::GameObject::Create("Templates", &GetGameObject());
    m_Templates->SetActive(false);
    // The kind picks the cell class: 0 the ground, 1 an ordinary floor, 2 the top. Item1 and Item2
    // differ in prefab but share one class.
    const struct {
        const char* cell;
        const char* prefab;
        int kind;
    } kinds[] = {{ClimbingTowerConst::ItemBottom, "ClimbingTowerItemBottom", 0},
                 {ClimbingTowerConst::Item1, "ClimbingTowerItem1", 1},
                 {ClimbingTowerConst::Item2, "ClimbingTowerItem2", 1},
                 {ClimbingTowerConst::ItemTop, "ClimbingTowerItemTop", 2}};
    for (const auto& kind : kinds) {
        const auto description = Mgr().LoadPrefabSync(kind.prefab);
        engine::GameObject* cell =
            description ? engine::Templates::InstantiateJson(description->description, m_Templates.Get(), kind.prefab)
                        : nullptr;
        // A template that fails leaves only its own cell kind unregistered; the loop goes on with
        // the rest.
        if (cell == nullptr) {
            engine::Log::Warning(std::string("[ClimbingTower] the cell template does not load: ") + kind.prefab);
            continue;
        }
        if (kind.kind == 0) {
            mRectLoop->RegisterCell<ClimbingTowerItemBottom>(kind.cell, cell);
        } else if (kind.kind == 1) {
            mRectLoop->RegisterCell<ClimbingTowerItem>(kind.cell, cell);
        } else {
            mRectLoop->RegisterCell<ClimbingTowerItemTop>(kind.cell, cell);
        }
    }
}

void ClimbingTowerScroll::Start()
{
    InitScrollView();
    InitAvatar();
    if (Mgr().IsFirst()) {
        // Called before the routine starts, so closing the panel during the long first tour does
        // not leave this step undone.
        Mgr().SetFirst();
        StartRoutine(ShowUIFirst());
    } else {
        StartRoutine(ShowUI());
    }
}

void ClimbingTowerScroll::InitScrollView()
{
    // The screen in design units is the rectangle the list sits in (the panel's frame fills the canvas).
    const engine::GameObject* parent = GetGameObject().Parent();
    const engine::RectTransform* area = parent != nullptr ? engine::RectTransform::Of(*parent) : nullptr;
    const float factor = ScreenAdapter::WidthFactor();
    const float width = area != nullptr ? area->GetRect().width : factor * static_cast<float>(engine::Screen::Width());
    // The title band's anchored y is added to the height, so a negative value shortens the list:
    // an area 1920 high with the band at -300 leaves 1620.
    const float height =
        (area != nullptr ? area->GetRect().height : factor * static_cast<float>(engine::Screen::Height())) +
        (SubTitleBg ? SubTitleBg->AnchoredPosition().y : 0.0f);
    for (engine::RectTransform* rect : {engine::RectTransform::Of(GetGameObject()), mViewport.Get()}) {
        if (rect != nullptr) {
            rect->SetSizeDelta({width, height});
        }
    }
    // The models must be in place before RefreshView builds the list from them.
    GetItemModels();
    if (mRectLoop) {
        mRectLoop->RefreshView();
    }
}

void ClimbingTowerScroll::GetItemModels()
{
    if (!mRectLoop) {
        return;
    }
    LoopModelList models;
    // The order runs from the top down, with one model for each floor from mMaxLv to 0. For mMaxLv
    // 4 it is top, 3 (Item1), 2 (Item2), 1 (Item1), ground: five models. With mMaxLv 0 the top
    // model stands alone. Pos relies on this order.
    models.push_back(std::make_shared<ClimbingTowerItemModelTop>(mMaxLv));
    if (mMaxLv > 0) {
        for (std::int32_t lv = mMaxLv - 1; lv >= 1; --lv) {
            models.push_back(std::make_shared<ClimbingTowerItemModel>(
                lv % 2 == 1 ? ClimbingTowerConst::Item1 : ClimbingTowerConst::Item2, lv));
        }
        models.push_back(std::make_shared<ClimbingTowerItemModelBase>());
    }
    mRectLoop->LoopModels = std::move(models);
}

void ClimbingTowerScroll::InitAvatar()
{
    if (!ClimbingTowerAvatar) {
        return;
    }
    if (auto* head = ClimbingTowerAvatar->GetGameObject().GetComponent<HeadFrame>()) {
        head->SetHeadFrame(std::to_string(UserData::HeadID()), "");
    }
    if (engine::Transform* image = EngineExtension::FindChildByChild(*ClimbingTowerAvatar, "Img_head")) {
        UserData::SetupHonorPassVipFrame(image, UserData::PassVip() == 6, 1.0f, false);
    }
}

// The content offset that brings the upper edge of floor lv to the middle of the viewport. With a
// viewport 1000 high and floors of 200, Pos(0) is 300, Pos(1) is 100 and Pos(2) is -100. A
// positive value means the floor lies below the middle with the content at rest, so the avatar has
// to move instead of the content.
float ClimbingTowerScroll::Pos(std::int32_t lv) const
{
    const float half = mViewport ? mViewport->GetRect().height * 0.5f : 0.0f;
    float below = 0.0f;
    if (mRectLoop) {
        const LoopModelList& models = mRectLoop->LoopModels;
        const std::int32_t count = static_cast<std::int32_t>(models.size());
        // Floor 0 is the last model, hence the index counted from the end. A floor beyond the list
        // adds nothing.
        for (std::int32_t floor = 0; floor <= lv && floor < count; ++floor) {
            below += models[static_cast<std::size_t>(count - 1 - floor)]->GetSize(1);
        }
    }
    return half - below;
}

float ClimbingTowerScroll::ContentY() const { return mContent ? mContent->AnchoredPosition().y : 0.0f; }

void ClimbingTowerScroll::LocationScrollView(std::int32_t lv)
{
    if (!mContent) {
        return;
    }
    engine::Tweens::Kill(*mContent);
    // Capped at 0, the content's resting place: Pos(0) of 300 leaves it at 0, Pos(2) of -100
    // scrolls it to -100.
    mContent->SetAnchoredPosition({0.0f, std::min(Pos(lv), 0.0f)});
    if (TowerBase) {
        TowerBase->SetPosition(mContent->Position());
    }
}

// Starts the move and returns at once, so a caller that needs it finished waits the same number of
// seconds. An earlier move is stopped first, and zero seconds means a jump.
void ClimbingTowerScroll::MoveContent(float y, float seconds)
{
    if (!mContent) {
        return;
    }
    engine::Tweens::Kill(*mContent);
    if (seconds <= 0.0f) {
        mContent->SetAnchoredPosition({0.0f, y});
        return;
    }
    engine::Tweens::AnchorPosY(*mContent, y, seconds);
}

// The anchor's position is read once, at the start, so the content should be still while the
// avatar moves; the walk routines scroll first and move the avatar afterwards. A floor without a
// live cell leaves the avatar where it is.
void ClimbingTowerScroll::MoveAvatarTo(std::int32_t lv, float seconds)
{
    engine::Transform* anchor = GetItemAvatarPosByLv(lv);
    if (!ClimbingTowerAvatar || anchor == nullptr) {
        return;
    }
    ClimbingTowerAvatar->GetGameObject().SetActive(true);
    engine::Tweens::Kill(*ClimbingTowerAvatar);
    if (seconds <= 0.0f) {
        ClimbingTowerAvatar->SetPosition(anchor->Position());
        return;
    }
    engine::Tweens::Move(*ClimbingTowerAvatar, anchor->Position(), seconds);
}

// Unlike MoveAvatarTo, this hides the avatar when its floor has no live cell, as when the player
// scrolls it out of the list's range.
void ClimbingTowerScroll::SetAvatarPos(std::int32_t lv)
{
    if (!ClimbingTowerAvatar) {
        return;
    }
    engine::Transform* anchor = GetItemAvatarPosByLv(lv);
    ClimbingTowerAvatar->GetGameObject().SetActive(anchor != nullptr);
    if (anchor != nullptr) {
        engine::Tweens::Kill(*ClimbingTowerAvatar);
        ClimbingTowerAvatar->SetPosition(anchor->Position());
    }
}

engine::Routine ClimbingTowerScroll::GrowAvatar()
{
    if (ClimbingTowerAvatar) {
        ClimbingTowerAvatar->SetLocalScale(engine::Vector3::Zero());
        engine::Tweens::Scale(*ClimbingTowerAvatar, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    }
    // Matches the tween's length, so the walk starts with the avatar at full size.
    co_await engine::WaitForSeconds(0.2f);
}

engine::Routine ClimbingTowerScroll::ShowUIFirst()
{
    LocationScrollView(mMaxLv);
    co_await engine::WaitForSeconds(1.0f);
    // The tour glides from the top floor to the ground in two seconds, and the wait below has to
    // match that time.
    MoveContent(std::min(Pos(0), 0.0f), 2.0f);
    co_await engine::WaitForSeconds(2.0f);
    SetAvatarPos(Mgr().Data().lastLevel);
    co_await GrowAvatar();
    EndAction();
}

engine::Routine ClimbingTowerScroll::ShowUI()
{
    co_await engine::NextFrame();
    const std::int32_t last = Mgr().Data().lastLevel;
    LocationScrollView(last);
    // A frame passes after the jump because SetAvatarPos needs the cell of the new position to be
    // live.
    co_await engine::NextFrame();
    SetAvatarPos(last);
    co_await GrowAvatar();
    const std::int32_t cur = Mgr().Data().curLevel;
    if (cur > last) {
        co_await PlayUpAni();
    } else if (cur < last) {
        co_await PlayDownAni();
    }
    EndAction();
}

// Walks up one floor at a time at a constant speed: each step lasts its distance divided by
// mSpeed. Where prev and target are above 0 the avatar moves, below 0 the content does, and a step
// that crosses 0 is split between them.
engine::Routine ClimbingTowerScroll::PlayUpAni()
{
    co_await engine::WaitForSeconds(0.2f);
    float prev = Pos(Mgr().Data().lastLevel);
    // The lowest offset the content may take, where its upper end meets the viewport's: a viewport
    // of 1000 and content of 3000 give -2000.
    const float minY =
        (mViewport ? mViewport->GetRect().height : 0.0f) - (mContent ? mContent->GetRect().height : 0.0f);
    // Both ends are copied before the loop because SetLastProgress records progress during it.
    const std::int32_t from = Mgr().Data().lastLevel;
    const std::int32_t to = Mgr().Data().curLevel;
    for (std::int32_t f = from + 1; f <= to; ++f) {
        float target = Pos(f);
        float t = std::abs(target - prev) / mSpeed;
        if (target < minY) {
            target = minY;
            t = std::abs(minY - prev) / mSpeed;
        }
        SetItemUpOrDownAnimByLv(f, true, t);
        if (prev > 0.0f) {
            if (target > 0.0f) {
                MoveAvatarTo(f, t);
                co_await engine::WaitForSeconds(t);
            } else {
                // The crossing step: from prev 100 to target -100 the whole distance is 200. The
                // content scrolls its 100 first, then the avatar covers the remaining 100 in the
                // time left.
                const float t1 = std::abs(target) / mSpeed;
                MoveContent(target, t1);
                co_await engine::WaitForSeconds(t1);
                MoveAvatarTo(f, std::max(t - t1, 0.0f));
                co_await engine::WaitForSeconds(std::max(t - t1, 0.0f));
            }
        } else if (f == to && f == mMaxLv) {
            MoveContent(target, t);
            // Without an anchor the whole time goes to the scroll and nothing is left for the
            // avatar's own walk.
            float wait = t;
            if (engine::Transform* anchor = GetItemAvatarPosByLv(f);
                anchor != nullptr && mRectLoop && !mRectLoop->LoopModels.empty()) {
                wait = std::abs(anchor->LocalPosition().y + mRectLoop->LoopModels.front()->GetSize(1) * 0.5f) / mSpeed;
            }
            co_await engine::WaitForSeconds(wait);
            // The content stops short of the top floor's middle: the avatar walks the rest.
            MoveAvatarTo(f, std::max(t - wait, 0.0f));
            co_await engine::WaitForSeconds(std::max(t - wait, 0.0f));
        } else {
            MoveContent(target, t);
            co_await engine::WaitForSeconds(t);
        }
        // An unclaimed reward floor is not recorded here, since ClaimReward moves the avatar's
        // floor together with the checkpoint. OpenReward does not wait for the player, so the
        // routine runs on behind the chest.
        if (Mgr().IsHasReward(f) && !Mgr().IsRewardClaimedByLv(f)) {
            co_await engine::WaitForSeconds(0.2f);
            OpenReward(f);
        } else {
            Mgr().SetLastProgress(f);
        }
        prev = target;
    }
}

// The mirror of PlayUpAni, after a loss. It begins at the floor the avatar stands on, so the first
// pass has no distance and takes no time; it only plays that floor's down animation and records
// it.
engine::Routine ClimbingTowerScroll::PlayDownAni()
{
    co_await engine::WaitForSeconds(0.2f);
    float prev = Pos(Mgr().Data().lastLevel);
    const std::int32_t from = Mgr().Data().lastLevel;
    const std::int32_t to = Mgr().Data().curLevel;
    for (std::int32_t f = from; f >= to; --f) {
        const float target = Pos(f);
        const float t = std::abs(target - prev) / mSpeed;
        // The destination floor is still reached, so it keeps its look.
        if (f != to) {
            SetItemUpOrDownAnimByLv(f, false, t);
        }
        if (target <= 0.0f) {
            MoveContent(target, t);
            co_await engine::WaitForSeconds(t);
        } else if (prev > 0.0f) {
            MoveAvatarTo(f, t);
            co_await engine::WaitForSeconds(t);
        } else {
            // The crossing step in reverse: from prev -100 to target 100 the content first returns
            // to 0, then the avatar walks down the other 100.
            const float t1 = std::abs(prev) / mSpeed;
            MoveContent(0.0f, t1);
            co_await engine::WaitForSeconds(t1);
            MoveAvatarTo(f, std::max(t - t1, 0.0f));
            co_await engine::WaitForSeconds(std::max(t - t1, 0.0f));
        }
        // Recorded after each floor, so a panel closed midway resumes from the last floor walked.
        Mgr().SetLastProgress(f);
        prev = target;
    }
}

// Clearing the flag hands the avatar over to Update and lets the viewport take touches again; the
// avatar is then set on the recorded floor.
void ClimbingTowerScroll::EndAction()
{
    mIsAction = false;
    SetAvatarPos(Mgr().Data().lastLevel);
}

void ClimbingTowerScroll::OpenReward(std::int32_t lv)
{
    const std::int32_t boxType = Mgr().GetItemBoxTypeByLv(lv);
    // The tower's box types follow one another from 15 in BoxType: type 2 becomes 17.
    const BoxType kind = static_cast<BoxType>(15 + boxType);
    // This map is for display; the grant itself happens in ClaimReward when the claim callback
    // runs.
    const ClimbingTowerMgr::RewardMap map = Mgr().GetRewardMapByLv(lv);
    OpenBoxParam param;
    engine::Transform* box = GetItemBoxByLv(lv);
    // The chest jumps from its place on the floor, or from a fixed point when that floor has no
    // live cell or box.
    param.StartPos = box != nullptr ? box->Position() : engine::Vector3{0.0f, 1.0f, 0.0f};
    param.JumpStartScale = 0.5f;
    param.JumpEndScale = 1.0f;
    // The callbacks can run after the panel has gone, so they hold a checked reference instead of
    // this.
    engine::Ref<ClimbingTowerPanel> panel = ParentPanel;
    // Marking the chest as flown stops the panel's OnItemDestroy from releasing the win queue a
    // second time.
    param.FlyCallback = [panel] {
        if (panel) {
            panel->ChestFlown();
        }
        if (FightPopManager::bCheckExist()) {
            FightPopManager::Instance().IsCheckDialog = true;
        }
    };
    // The claim is one step: the floor, the items, the checkpoint and the report commit together.
    param.ClaimCallback = [lv] { Mgr().ClaimReward(lv); };
    // The refresh is sent even when the panel has already gone, so the main activity still learns
    // of the claim.
    param.CloseCallback = [panel] {
        if (panel) {
            panel->DoHide(nullptr, false);
        }
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity, {});
    };
    OpenBoxView::ShowView(kind, map, param);
}

void ClimbingTowerScroll::Update()
{
    if (!mContent) {
        return;
    }
    if (TowerBase) {
        TowerBase->SetPosition(mContent->Position());
    }
    const engine::Vector3 position = mContent->LocalPosition();
    // The avatar does not scroll with the content, so it is put back on its floor whenever the
    // content has moved. During a walk the routines place it, and this would fight them.
    if (!mIsAction && (position.x != lastContentPos.x || position.y != lastContentPos.y)) {
        SetAvatarPos(Mgr().Data().lastLevel);
    }
    if (m_ViewportImage) {
        // With the viewport ignoring raycasts, a drag cannot disturb a running walk.
        m_ViewportImage->SetRaycastTarget(!mIsAction);
    }
    lastContentPos = position;
}

// ----- cell look-ups -----

BaseCell* ClimbingTowerScroll::GetItemCellByLv(std::int32_t lv) const
{
    // Only live cells count, as the content may also hold inactive ones or ones being destroyed.
    // The top is tested before the ground, so with mMaxLv 0 floor 0 is the top cell, matching the
    // single model GetItemModels builds. Null means the floor has no cell at the moment, which
    // callers must expect.
    if (!mContent) {
        return nullptr;
    }
    BaseCell* found = nullptr;
    for (engine::GameObject* child : mContent->GetGameObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) {
            continue;
        }
        if (lv == mMaxLv) {
            if (auto* top = child->GetComponent<ClimbingTowerItemTop>()) {
                found = top;
            }
        } else if (lv == 0) {
            if (auto* ground = child->GetComponent<ClimbingTowerItemBottom>()) {
                found = ground;
            }
        } else if (auto* floor = child->GetComponent<ClimbingTowerItem>(); floor != nullptr && floor->GetLv() == lv) {
            found = floor;
        }
    }
    return found;
}

// The three cell classes each offer their own GetAvatarPos, so the type is tested in turn. A null
// cell fails every cast and gives null.
engine::Transform* ClimbingTowerScroll::GetItemAvatarPosByLv(std::int32_t lv) const
{
    BaseCell* cell = GetItemCellByLv(lv);
    if (auto* top = dynamic_cast<ClimbingTowerItemTop*>(cell)) {
        return top->GetAvatarPos();
    }
    if (auto* ground = dynamic_cast<ClimbingTowerItemBottom*>(cell)) {
        return ground->GetAvatarPos();
    }
    if (auto* floor = dynamic_cast<ClimbingTowerItem*>(cell)) {
        return floor->GetAvatarPos();
    }
    return nullptr;
}

engine::Transform* ClimbingTowerScroll::GetItemBoxByLv(std::int32_t lv) const
{
    // The ground has no chest.
    if (lv == 0) {
        return nullptr;
    }
    BaseCell* cell = GetItemCellByLv(lv);
    if (auto* top = dynamic_cast<ClimbingTowerItemTop*>(cell)) {
        return top->GetBox();
    }
    if (auto* floor = dynamic_cast<ClimbingTowerItem*>(cell)) {
        return floor->GetBox();
    }
    return nullptr;
}

// The top and the ground have no up or down animation here, and an ordinary floor without a live
// cell is passed over.
void ClimbingTowerScroll::SetItemUpOrDownAnimByLv(std::int32_t lv, bool up, float t) const
{
    if (lv == 0 || lv == mMaxLv) {
        return;
    }
    if (auto* floor = dynamic_cast<ClimbingTowerItem*>(GetItemCellByLv(lv))) {
        up ? floor->PlayUpAni(t) : floor->PlayDownAni(t);
    }
}

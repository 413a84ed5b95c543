/*
 * Runs one reward-box animation from the caller's icon to its end and then calls the caller back.
 * An entry point picks a graphic, and ShowSpine skins it, has InitCurSpine bind its markers and
 * listeners, and places it. From then on the animation state drives everything: the end of "idle"
 * leads to StartMove, and the end of "move" leads to CloseUI, which runs the stored callback. Two
 * flags set by the entry point choose between the direct and the delayed path and the size the box
 * grows to.
 */
#include "rewards/CommonRewardTip.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"

namespace {

constexpr const char* kLogTag = "[CommonRewardTip] ";
const engine::Vector3 kOrigin(0.0f, 0.0f, 0.0f);

std::string Text(const engine::Vector3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

} // namespace

CommonRewardTip& CommonRewardTip::Instance()
{
    if (CommonRewardTip* open = instance.Get()) {
        return *open;
    }
    UIManager& ui = UIManager::Instance();
    engine::GameObject* screen = ui.LoadUi(kPath);
    // A failed load still has to yield a reference, so a bare object takes the template's place.
    // Init then finds no graphics on it, and an entry point called on it closes at once but still
    // runs its callback.
    if (screen == nullptr) {
        engine::Log::Error(std::string(kLogTag) + kPath + " did not load; the box is not shown");
        engine::GameObject* parent = ui.Root() != nullptr ? &ui.Root()->GetGameObject() : nullptr;
        screen = &engine::RectTransform::CreateObject("CommonRewardTip", parent).GetGameObject();
    }
    CommonRewardTip& tip = screen->GetOrAddComponent<CommonRewardTip>();
    tip.Init(screen->GetTransform());
    instance = &tip;
    return tip;
}

void CommonRewardTip::Init(engine::Transform& root)
{
    InitTrans(root);
    m_FinishCb = nullptr;
    m_Trans = &root;
    engine::GameObject& self = root.GetGameObject();
    m_Mask = self.Find("mask");
    // Each graphic starts hidden and at the world origin; ShowSpine later activates just the one
    // it is given. The origin matters beyond tidiness, because InitCurSpine records it as the
    // resting place that StartMove returns the box to.
    auto graphic = [&self](const char* name) -> engine::SkeletonGraphic* {
        engine::GameObject* found = self.Find(name);
        if (found == nullptr) {
            engine::Log::Warning(std::string(kLogTag) + "the template lacks " + name);
            return nullptr;
        }
        found->SetActive(false);
        found->GetTransform().SetPosition(kOrigin);
        return found->GetComponent<engine::SkeletonGraphic>();
    };
    m_GiftSkeletonGraphic = graphic("giftSpine");
    m_BoxSkeletonGraphic = graphic("boxSpine");
    m_BoxSkeletonGraphic2 = graphic("rankBoxSpine");
    m_CommonGiftBoxSpine = graphic("commonGiftBoxSpine");
    // The click handlers hold a Ref instead of this, so a click that arrives after the overlay is
    // gone does nothing.
    engine::Ref<CommonRewardTip> tip(this);
    for (auto [name, member] : {std::pair{"continueBtn", &m_TapBtn}, std::pair{"maskCloseBtn", &m_MaskCloseBtn}}) {
        if (engine::GameObject* object = self.Find(name)) {
            engine::Button& button = object->GetOrAddComponent<engine::Button>();
            button.OnClick().Subscribe([tip] {
                if (CommonRewardTip* open = tip.Get()) {
                    open->CloseUI();
                }
            });
            *member = &button;
            object->SetActive(false);
        }
    }
}

// ----- entry points -----

void CommonRewardTip::ShowTurntableSpine(const std::string& skinName, const engine::Vector3& originPos,
                                         std::function<void()> onFinish)
{
    // With originPos (1, 2, 0) the box stands at (1, 1.8, 0). The two flags select the delayed,
    // slower "move" and a final box scale of 2.8.
    engine::Log::Warning("originPos??" + Text(originPos));
    ShowSpine(m_CommonGiftBoxSpine.Get(), &skinName, 0.35f, originPos + engine::Vector3(0.0f, -0.2f, 0.0f),
              std::move(onFinish), true, true);
}

void CommonRewardTip::ShowGroupRankSpine(const std::string& skinName, const engine::Vector3& originPos,
                                         std::function<void()> onFinish)
{
    engine::Log::Warning("originPos??" + Text(originPos));
    // Takes the same delayed path as the wheel's box, but with the turn flag off the inner box
    // grows to 2.0. An originPos of (1, 2, 0) becomes (1, 1.9, 0).
    ShowSpine(m_BoxSkeletonGraphic2.Get(), &skinName, 0.26f, originPos + engine::Vector3(0.0f, -0.1f, 0.0f),
              std::move(onFinish), true, false);
}

void CommonRewardTip::ShowWinningRoadSpine(const engine::Vector3& originPos, std::function<void()> onFinish,
                                           const std::string& /*skinName*/)
{
    engine::Log::Warning("originPos??" + Text(originPos));
    // A null skin makes ShowSpine skip the re-initialisation, so the graphic keeps the skin and
    // state it already has.
    ShowSpine(m_BoxSkeletonGraphic.Get(), nullptr, 0.3f, originPos, std::move(onFinish), true, false);
}

void CommonRewardTip::ShowRewardSpine(const engine::Vector3& originPos, std::function<void()> onFinish)
{
    // The one entry with the winning-road flag off: "move" starts directly from the report that
    // "idle" has ended, at normal speed and without recentring the graphic.
    ShowSpine(m_GiftSkeletonGraphic.Get(), nullptr, 0.5f, originPos, std::move(onFinish), false, false);
}

void CommonRewardTip::ShowSpine(engine::SkeletonGraphic* graphic, const std::string* skinName, float scale,
                                const engine::Vector3& at, std::function<void()> onFinish, bool winningRoad, bool turn)
{
    Show();
    // The closed flag and the callback are set before the graphic is tested, because the early
    // CloseUI below needs both: a flag left true would turn it into a no-op, and a callback not
    // yet stored would never run.
    m_Closed = false;
    m_FinishCb = std::move(onFinish);
    isWinningRoadSpine = winningRoad;
    isTurnSpine = turn;
    if (graphic == nullptr) {
        engine::Log::Warning(std::string(kLogTag) + "no box graphic; the overlay closes at once");
        CloseUI();
        return;
    }
    // The skin comes before InitCurSpine because Initialize(true) makes the animation state
    // afresh, and listeners added earlier would be lost with the old one.
    if (skinName != nullptr) {
        graphic->SetInitialSkinName(*skinName);
        graphic->Initialize(true);
    }
    graphic->GetGameObject().SetActive(true);
    // Must run before SetPosition below: it saves the graphic's current position as the resting
    // place. Placed first, the box would record the icon's position and StartMove would have
    // nowhere else to send it.
    InitCurSpine(*graphic);
    engine::Transform& trans = graphic->GetTransform();
    trans.SetLocalScale(engine::Vector3(scale, scale, scale));
    trans.SetPosition(at);
}

void CommonRewardTip::InitCurSpine(engine::SkeletonGraphic& graphic)
{
    m_SkeletonGraphic = &graphic;
    engine::GameObject& self = graphic.GetGameObject();
    engine::GameObject* root = self.Find("SkeletonRoot");
    m_SkeletonRoot = root != nullptr ? &root->GetTransform() : nullptr;
    engine::GameObject* start = root != nullptr ? root->Find("start") : nullptr;
    engine::GameObject* end = root != nullptr ? root->Find("end") : nullptr;
    m_StartTrans = start != nullptr ? &start->GetTransform() : nullptr;
    m_EndTrans = end != nullptr ? &end->GetTransform() : nullptr;
    if (root == nullptr) {
        engine::Log::Warning(std::string(kLogTag) + self.Name() + " lacks SkeletonRoot");
    }
    m_OrignPos = graphic.GetTransform().Position();
    // The root is hidden only after its markers are found, and stays hidden through "idle" until
    // StartMove shows it.
    if (root != nullptr) {
        root->SetActive(false);
    }
    Subscribe(graphic);
}

void CommonRewardTip::Subscribe(engine::SkeletonGraphic& graphic)
{
    engine::AnimationState* state = graphic.GetAnimationState();
    if (state == nullptr) {
        return;
    }
    // The listeners belong to the graphic's state, not to the overlay, so they too go through a
    // Ref and ignore events that come after the overlay is gone.
    engine::Ref<CommonRewardTip> tip(this);
    m_StartListener = state->AddStartListener([tip](engine::TrackEntry& entry) {
        if (CommonRewardTip* open = tip.Get()) {
            open->OnAnimationStart(entry);
        }
    });
    m_CompleteListener = state->AddCompleteListener([tip](engine::TrackEntry& entry) {
        if (CommonRewardTip* open = tip.Get()) {
            open->OnAnimationComplete(entry);
        }
    });
}

// ----- the animation events -----

void CommonRewardTip::OnAnimationStart(engine::TrackEntry& entry)
{
    engine::SkeletonGraphic* graphic = m_SkeletonGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    // Every starting animation first returns to normal speed, so the 0.85 set below slows "move"
    // alone.
    graphic->SetTimeScale(1.0f);
    if (entry.AnimationName() == m_MoveState) {
        // These boxes play "move" from the world origin, so both the graphic and its root are put
        // there, whatever place StartMove left them in.
        if (isWinningRoadSpine) {
            graphic->GetTransform().SetPosition(kOrigin);
            if (engine::Transform* root = m_SkeletonRoot.Get()) {
                root->SetPosition(kOrigin);
            }
            graphic->SetTimeScale(0.85f);
        }
        engine::Transform* root = m_SkeletonRoot.Get();
        if (engine::GameObject* box = root != nullptr ? root->GetGameObject().Find("box") : nullptr) {
            // The growth lasts as long as the animation's own duration, taken from the track
            // entry, so a change to the clip's length carries over without a constant to edit.
            engine::Tweens::Scale(box->GetTransform(), isTurnSpine ? 2.8f : 2.0f, entry.AnimationDuration());
        }
    } else if (entry.AnimationName() == m_OpenState) {
        graphic->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
}

void CommonRewardTip::OnAnimationComplete(engine::TrackEntry& entry)
{
    if (entry.AnimationName() == m_IdleState) {
        if (!isWinningRoadSpine) {
            // Inside the state's own report: the state must outlive the call, so it is not made afresh.
            StartMove(false);
            return;
        }
        // This path re-initialises the graphic, which would destroy the state that is reporting
        // right now, so it waits one frame. The references are tested again afterwards because the
        // objects may have gone in the meantime.
        StartRoutine(engine::RoutineFrom([this]() -> engine::Routine {
            co_await engine::NextFrame();
            if (m_SkeletonRoot && m_SkeletonGraphic) {
                StartMove(true);
            }
        }));
        return;
    }
    if (entry.AnimationName() == m_MoveState) {
        engine::SkeletonGraphic* graphic = m_SkeletonGraphic.Get();
        // The end marker is read before the root is hidden, and the graphic is parked there as the
        // flight's last position.
        if (graphic != nullptr && m_EndTrans) {
            graphic->GetTransform().SetPosition(m_EndTrans->Position());
        }
        if (engine::Transform* root = m_SkeletonRoot.Get()) {
            root->GetGameObject().SetActive(false);
        }
        // The listener goes before the close, so this state cannot report a second completion to
        // an overlay that is shutting down.
        if (graphic != nullptr && graphic->GetAnimationState() != nullptr) {
            graphic->GetAnimationState()->RemoveListener(m_CompleteListener);
        }
        CloseUI();
    }
}

void CommonRewardTip::StartMove(bool reinitialise)
{
    engine::SkeletonGraphic* graphic = m_SkeletonGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    if (engine::Transform* root = m_SkeletonRoot.Get()) {
        root->GetGameObject().SetActive(true);
    }
    // The order matters because the marker lies beneath the graphic: the old position is read
    // first, the graphic moves back, and only then is the marker placed, or it would be carried
    // along. A box shown at (3, 1, 0) with its resting place at the origin ends with the graphic
    // at (0, 0, 0) and "start" at (3, 1, 0).
    const engine::Vector3 p = graphic->GetTransform().Position();
    graphic->GetTransform().SetPosition(m_OrignPos);
    if (engine::Transform* start = m_StartTrans.Get()) {
        start->SetPosition(p);
    }
    PlayBoxAnim(m_MoveState, reinitialise);
}

void CommonRewardTip::PlayBoxAnim(const std::string& animation, bool reinitialise)
{
    engine::SkeletonGraphic* graphic = m_SkeletonGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    // Subscribing comes before SetAnimation so that the new state's start of "move" is reported
    // and OnAnimationStart can apply the speed and growth.
    if (reinitialise) {
        graphic->Initialize(true);
        Subscribe(*graphic);
    }
    if (engine::AnimationState* state = graphic->GetAnimationState()) {
        state->SetAnimation(0, animation, false);
    }
}

// ----- closing -----

void CommonRewardTip::CloseUI()
{
    // A button and the end of "move" can both ask for the close; the flag lets the first through,
    // so the callback runs at most once per show.
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    ItemBase::CloseUI();
    for (const auto* graphic :
         {&m_GiftSkeletonGraphic, &m_BoxSkeletonGraphic, &m_BoxSkeletonGraphic2, &m_CommonGiftBoxSpine}) {
        if (engine::SkeletonGraphic* box = graphic->Get()) {
            box->GetTransform().SetPosition(kOrigin);
        }
    }
    // Cleared before the callback runs, so a callback that calls Instance() gets a new overlay and
    // not this closing one.
    if (instance.Get() == this) {
        instance = nullptr;
    }
    Hide(true);
    // The callback is moved out only after Hide, so Hide must leave this object alive until the
    // function returns. Emptying the member before the call means that a callback which shows a
    // box again cannot have its new callback wiped here.
    const std::function<void()> finish = std::move(m_FinishCb);
    m_FinishCb = nullptr;
    if (finish) {
        finish();
    }
}

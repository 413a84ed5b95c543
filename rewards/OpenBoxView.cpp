/*
 * Plays one box opening from the first jump to the hand-over of the rewards. ShowView finds or
 * loads the single view, and Show copies the rewards and options, resets the screen through Setup
 * and starts the ProcessOpen routine. That routine alternates timed tweens with two waits for a
 * tap, which OnMaskClick signals through mClickFlag. ShowRewardItems places the cells and notes a
 * card pack or badge among them, and Exit picks the way out from these notes. mParam has to be set
 * before Setup or ProcessOpen runs, since both read it unchecked.
 */
#include "rewards/OpenBoxView.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18nText.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "rewards/BoxItem.h"
#include "rewards/CommonHomeGetRewardTip.h"

#include <exception>

namespace {

constexpr const char* kLogTag = "[OpenBoxView] ";
// Same order as the Field enum, because ReadTemplate and Bind index both this table and m_Paths
// with it. A new field has to go into the same place in both.
constexpr const char* kFields[] = {"m_TxtTip",   "m_TxtTitle", "m_SkeRoot",    "m_ItemRoot",
                                   "m_StartPos", "m_EndPos",   "m_ItemPrefab", "m_continueBtn"};
// The reward id that makes Exit take the badge way out and wait for the continue button.
constexpr std::int32_t kBadge = 500000;
// Cells stand 150 apart until the row would be wider than 600; beyond that they share the 600
// evenly (see ShowRewardItems).
constexpr float kRowStep = 150.0f;
constexpr float kRowWidth = 600.0f;

using SkeType = OpenBoxView::SkeType;

// One row for each BoxType value: the skeleton to load and the skin to put on it. Kinds may share
// a row's content: PearlRush_1 (2) and HonorPass_1 (9) both give RewardBox with "bx1".
struct KindRow {
    SkeType skeleton;
    const char* skin;
};

// Indexed by BoxType.
constexpr KindRow kKinds[] = {
    {SkeType::StarLevel, "bx1"},         {SkeType::StarLevel, "bx2"},
    {SkeType::RewardBox, "bx1"},         {SkeType::RewardBox, "bx2"},
    {SkeType::RewardBox, "bx3"},         {SkeType::RewardBox, "bx4"},
    {SkeType::AirShipRace, "bx21"},      {SkeType::AirShipRace, "bx22"},
    {SkeType::AirShipRace, "bx23"},      {SkeType::RewardBox, "bx1"},
    {SkeType::RewardBox, "bx2"},         {SkeType::RewardBox, "bx3"},
    {SkeType::RewardBox, "bx4"},         {SkeType::SailingRace, "bx1"},
    {SkeType::SailingRace, "bx2"},       {SkeType::SailingRace, "bx3"},
    {SkeType::ClimbingTower, "bx1"},     {SkeType::ClimbingTower, "bx2"},
    {SkeType::ClimbingTower, "bx3"},     {SkeType::ClimbingTower, "bx4"},
    {SkeType::ClimbingTower, "bx5"},     {SkeType::ClimbingTower, "bx6"},
    {SkeType::ClimbingTower, "bx7"},     {SkeType::ClimbingTower, "bx8"},
    {SkeType::ClimbingTower, "bx9"},     {SkeType::ClimbingTower, "bx10"},
    {SkeType::ClimbingTower, "bx11"},    {SkeType::TeamCollect, "bx1"},
    {SkeType::TeamCollect, "bx2"},       {SkeType::TeamCollect, "bx5"},
    {SkeType::ConvertStore, "bx2"},      {SkeType::ThreeBox, "bx01"},
    {SkeType::ThreeBox, "bx02"},         {SkeType::ThreeBox, "bx03"},
    {SkeType::CardCollectAward, "bx01"}, {SkeType::CardCollectAward, "bx02"},
    {SkeType::CardCollectAward, "bx03"}, {SkeType::CardCollectComplete, "bx19"},
};
// BoxType runs from 0 to 37, so a kind added without its row, or a row without its kind, should
// change this number deliberately. The check covers the count alone; a row in the wrong place
// still compiles.
static_assert(std::size(kKinds) == 38);

// Covers the same five ids as bagIdList. The two have to change together: bagIdList decides in
// Show whether Exit takes the card-pack way, while this test decides which id and position it uses
// there.
bool IsCardPack(std::int32_t id) { return id >= 500001 && id <= 500005; }

// Sets x and y and keeps z at 1.
void SetScale(engine::Transform& transform, float scale)
{
    transform.SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

} // namespace

// ----- tables -----

std::pair<OpenBoxView::SkeType, std::string> OpenBoxView::SkeletonOf(BoxType boxType)
{
    const auto index = static_cast<std::int32_t>(boxType);
    // The enum can hold a number outside the table through a cast, so both ends are checked before
    // indexing.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kKinds))) {
        return {SkeType::None, "default"};
    }
    return {kKinds[index].skeleton, kKinds[index].skin};
}

// Setup appends the name to kSkeletonFolder, so StarLevel loads "UIManager/OpenBox/Ske_rubx_01".
// The empty result for None makes Setup keep whatever skeleton is there.
std::string OpenBoxView::TemplateOf(SkeType type)
{
    switch (type) {
    case SkeType::StarLevel: return "Ske_rubx_01";
    case SkeType::RewardBox: return "Ske_rewardbox";
    case SkeType::SailingRace: return "Ske_sailingRace";
    case SkeType::ClimbingTower: return "ClimbingTowerBoxSkel";
    case SkeType::TeamCollect: return "TeamCollectBoxSkel";
    case SkeType::ConvertStore: return "ConvertStoreBoxSkel";
    case SkeType::ThreeBox: return "Ske_threebox";
    case SkeType::CardCollectAward: return "CardCollectBoxSkel";
    case SkeType::CardCollectComplete: return "CardCollectBoxCompleteSkel";
    case SkeType::AirShipRace: return "AirShipBoxSkel";
    case SkeType::None: break;
    }
    return {};
}

// ----- set-up -----

void OpenBoxView::ReadTemplate(engine::TemplateReader& reader, OpenBoxView& view)
{
    for (int i = 0; i < kFieldCount; ++i) {
        reader(kFields[i], view.m_Paths[i]);
    }
}

// Registers the view as the shared instance as soon as it wakes, so a view that was not made by
// ShowView is found by it too.
void OpenBoxView::OnItemAwake()
{
    mInstance = this;
    isMaskClose = false;
    Bind();
}

// Turns the template's paths into references, once. Both OnItemAwake and Show call it, so the
// parts are bound whichever comes first. A part that is not found logs a warning and stays null;
// the code that uses it later checks for that.
void OpenBoxView::Bind()
{
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    auto object = [&](Field field) -> engine::GameObject* {
        engine::GameObject* found = m_Paths[field].empty() ? nullptr : self.Find(m_Paths[field]);
        if (found == nullptr) {
            engine::Log::Warning(std::string(kLogTag) + "the template lacks " + kFields[field]);
        }
        return found;
    };
    auto transform = [&](Field field) -> engine::Transform* {
        engine::GameObject* found = object(field);
        return found != nullptr ? &found->GetTransform() : nullptr;
    };
    if (engine::GameObject* tip = object(kTxtTip)) {
        m_TxtTip = &tip->GetOrAddComponent<I18nText>();
    }
    if (engine::GameObject* title = object(kTxtTitle)) {
        m_TxtTitle = &title->GetOrAddComponent<I18nText>();
    }
    m_SkeRoot = transform(kSkeRoot);
    m_ItemRoot = transform(kItemRoot);
    m_StartPos = transform(kStartPos);
    m_EndPos = transform(kEndPos);
    // Kept as a path and not looked up in the view: ShowRewardItems creates cells from it through
    // TemplateLoadManager.
    m_ItemPrefab = m_Paths[kItemPrefab];
    if (engine::GameObject* button = object(kContinueBtn)) {
        m_continueBtn = &button->GetOrAddComponent<engine::Button>();
    }
}

// Wires the continue button, which Exit shows for the badge alone. The handler holds a Ref instead
// of this, so a click after the view is gone does nothing.
void OpenBoxView::OnItemStart()
{
    if (engine::Button* button = m_continueBtn.Get()) {
        engine::Ref<OpenBoxView> view(this);
        button->OnClick().Subscribe([view] {
            OpenBoxView* self = view.Get();
            if (self == nullptr) {
                return;
            }
            // Exit leaves mParam in place on the badge way so that FlyCallback can still be read
            // here. It is copied out before DestroyView ends the view that owns it.
            const std::function<void()> fly = self->mParam ? self->mParam->FlyCallback : nullptr;
            CommonHomeGetRewardTip::Instance().PlayAni(self->mRewardDict, nullptr, fly);
            DestroyView();
        });
    }
}

void OpenBoxView::OnItemDestroy()
{
    // DestroyView clears the reference itself, and another view may have been registered since;
    // without this test a dying view could unregister its successor.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

// Without a screen there are no taps, so on a failed load neither ClaimCallback nor CloseCallback
// runs; the rewards go straight to the fly-in overlay with FlyCallback.
void OpenBoxView::ShowView(BoxType boxType, const RewardMap& rewardDict, const OpenBoxParam& param)
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            engine::Log::Error(std::string(kLogTag) + kPath + " did not load; the rewards fly at once");
            CommonHomeGetRewardTip::Instance().PlayAni(rewardDict, nullptr, param.FlyCallback);
            return;
        }
        mInstance = &screen->GetOrAddComponent<OpenBoxView>();
    }
    mInstance->Show(boxType, rewardDict, param);
}

// Clears the reference at once, so a ShowView that follows loads a fresh screen instead of reusing
// the one being destroyed. None of the options' callbacks is run here.
void OpenBoxView::DestroyView()
{
    if (OpenBoxView* view = mInstance.Get()) {
        engine::Destroy(view->GetGameObject());
        mInstance = nullptr;
    }
}

// Starts an opening from a clean state, also over one still running. Rewards and options are
// copied, so the caller's objects need not outlive the call.
void OpenBoxView::Show(BoxType boxType, const RewardMap& rewardDict, const OpenBoxParam& param)
{
    Bind();
    mClickFlag = 0;
    mBoxType = boxType;
    mRewardDict.clear();
    containCardBag = false;
    for (const auto& [id, num] : rewardDict) {
        mRewardDict[id] = num;
        containCardBag = containCardBag || std::find(bagIdList.begin(), bagIdList.end(), id) != bagIdList.end();
    }
    mParam = param;
    // ShowRewards ends by switching the object off without destroying it, so a reused view has to
    // be switched on again.
    GetGameObject().SetActive(true);
    Setup();
    StartOpen();
}

// Puts the screen into its state before the jump: old routine stopped, right skeleton and skin,
// idle pose frozen, cells hidden, box at the caller's icon. mParam has to be set by then.
void OpenBoxView::Setup()
{
    // Stopped first, otherwise the previous opening would go on tweening and waiting for taps
    // beside the new one.
    if (mCoOpen) {
        StopRoutine(mCoOpen);
        mCoOpen = {};
    }
    const auto [skeleton, skin] = SkeletonOf(mBoxType);
    const std::string name = TemplateOf(skeleton);
    engine::Transform* root = m_SkeRoot.Get();
    // The skeleton is rebuilt when its type changes. Going from PearlRush_1 to HonorPass_1 keeps
    // the RewardBox object, and only the steps below reset it.
    if (skeleton != mSkeType && !name.empty() && root != nullptr) {
        for (engine::GameObject* child : root->GetGameObject().Children()) {
            engine::Destroy(*child);
        }
        mSkeBox = nullptr;
        if (auto* box = TemplateLoadManager::CreateFromTemplate<engine::GameObject>(kSkeletonFolder + name,
                                                                                    &root->GetGameObject())) {
            mSkeBox = box->GetComponent<engine::SkeletonGraphic>();
            mSkeType = skeleton;
        }
    }
    if (engine::SkeletonGraphic* box = mSkeBox.Get()) {
        // A reused skeleton may still show the burst of its last opening; ProcessOpen switches the
        // same object on again after the tap.
        if (engine::GameObject* effect = box->GetGameObject().Find("Effect")) {
            for (auto* particles : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                particles->Stop(true);
            }
            effect->SetActive(false);
        }
        // The skin name goes in before Initialize, which builds the skeleton with it. The skeleton
        // and animation state are fetched after that call, so that they are the rebuilt ones.
        box->SetInitialSkinName(skin);
        box->Initialize(true);
        if (engine::Skeleton* bones = box->GetSkeleton()) {
            bones->SetToSetupPose();
        }
        if (engine::AnimationState* state = box->GetAnimationState()) {
            state->SetAnimation(0, "idle", true);
        }
        // Holds the box still during the jump; ProcessOpen sets the scale back to 1 once it has
        // landed.
        box->SetTimeScale(0.0f);
    }
    SetTip(" ");
    if (engine::Transform* items = m_ItemRoot.Get()) {
        for (auto* cell : items->GetGameObject().GetComponentsInChildren<BoxItem>(false)) {
            cell->Hide();
        }
    }
    if (engine::SkeletonGraphic* box = mSkeBox.Get()) {
        engine::Transform& trans = box->GetTransform();
        trans.SetPosition(mParam->StartPos);
        SetScale(trans, mParam->JumpStartScale);
    }
    if (I18nText* title = m_TxtTitle.Get()) {
        const bool shown = !mParam->Title.empty();
        title->GetGameObject().SetActive(shown);
        if (shown) {
            // The title is shown as it stands, not looked up.
            title->SetKey("");
            if (engine::TextGraphic* text = title->Txt()) {
                text->SetText(mParam->Title);
            }
        }
    }
}

// ----- the tip label -----

void OpenBoxView::SetTip(const std::string& key)
{
    if (I18nText* tip = m_TxtTip.Get()) {
        tip->SetKey(key);
    }
}

// Runs on the label's text graphic, colour and scale together. Fading out also shrinks it to 0.1,
// and fading in restarts from that scale.
void OpenBoxView::FadeTip(bool in)
{
    I18nText* tip = m_TxtTip.Get();
    engine::TextGraphic* text = tip != nullptr ? tip->Txt() : nullptr;
    if (text == nullptr) {
        return;
    }
    engine::Transform& trans = text->GetTransform();
    // Ends a fade or scaling still under way, which would otherwise work against the new one on
    // the same values.
    engine::Tweens::Kill(*text);
    engine::Tweens::Kill(trans);
    engine::Tweens::Fade(*text, in ? 1.0f : 0.0f, 0.3f);
    if (in) {
        SetScale(trans, 0.1f);
    }
    engine::Tweens::Scale(trans, in ? 1.0f : 0.1f, 0.2f).SetEase(engine::Ease::InOutBack);
}

// ----- the opening -----

void OpenBoxView::OnMaskClick()
{
    // Taps during the animations are dropped here; WaitForTap opens the input.
    if (Interactable()) {
        ++mClickFlag;
    }
}

void OpenBoxView::StartOpen() { mCoOpen = StartRoutine(ProcessOpen()); }

// The callback is moved to a local and its slot emptied before it runs. It can therefore not run
// twice, and it stays alive even if it replaces or resets the options that held it. Exceptions
// stop here, so the routine that called goes on.
void OpenBoxView::RunOnce(std::function<void()>& callback, const char* name)
{
    std::function<void()> run = std::move(callback);
    callback = nullptr;
    if (!run) {
        return;
    }
    try {
        run();
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string(kLogTag) + name + " threw: " + error.what());
    } catch (...) {
        engine::Log::Warning(std::string(kLogTag) + name + " threw");
    }
}

// The key is taken by value because the routine outlives the caller's argument across its waits.
// Taps count only after 0.3 s + 0.5 s = 0.8 s.
engine::Routine OpenBoxView::SpreadAndWaitForTap(std::string continueKey)
{
    ShowRewardItems();
    FadeTip(false);
    // As long as the fade-out, so the text changes while it is invisible.
    co_await engine::WaitForSeconds(0.3f);
    SetTip(continueKey);
    FadeTip(true);
    co_await engine::WaitForSeconds(0.5f);
    co_await WaitForTap();
}

engine::Routine OpenBoxView::WaitForTap()
{
    // Cleared before input opens, so a tap counted earlier cannot end this wait. Input stays open
    // on return; the caller closes it.
    mClickFlag = 0;
    m_Interactable = true;
    while (mClickFlag == 0) {
        co_await engine::NextFrame();
    }
}

// Sets alpha to 0 without a tween, so the first FadeTip(true) starts from an invisible label.
void OpenBoxView::HideTipAtOnce()
{
    if (I18nText* tip = m_TxtTip.Get(); tip != nullptr && tip->Txt() != nullptr) {
        engine::TextGraphic* text = tip->Txt();
        engine::Color color = text->GetColor();
        color.a = 0.0f;
        text->SetColor(color);
    }
}

// The main routine: one frame, a 0.5 s jump, 0.3 s for the tip, the first tap, then 0.3 s until
// the cells spread and a second tap. The box is fetched anew after the waits, as it may be gone by
// then.
engine::Routine OpenBoxView::ProcessOpen()
{
    m_Interactable = false;
    HideTipAtOnce();
    co_await engine::NextFrame();

    if (engine::SkeletonGraphic* box = mSkeBox.Get(); box != nullptr && m_SkeRoot) {
        engine::Transform& trans = box->GetTransform();
        engine::Tweens::Jump(trans, m_SkeRoot->Position(), mParam->JumpPower, 1, 0.5f).SetEase(engine::Ease::InSine);
        engine::Tweens::Scale(trans, engine::Vector3(mParam->JumpEndScale, mParam->JumpEndScale, 1.0f), 0.5f)
            .SetEase(engine::Ease::InCubic);
    }
    co_await engine::WaitForSeconds(0.5f);

    if (engine::SkeletonGraphic* box = mSkeBox.Get()) {
        box->SetTimeScale(1.0f);
    }
    SetTip("Match_Home_LevelChest_Claim");
    FadeTip(true);
    co_await engine::WaitForSeconds(0.3f);

    co_await WaitForTap();

    // The claim is reported at the tap, before the opening animation, so the caller need not wait
    // for the second tap to credit the rewards.
    RunOnce(mParam->ClaimCallback, "ClaimCallback");
    m_Interactable = false;
    if (engine::SkeletonGraphic* box = mSkeBox.Get()) {
        if (engine::AnimationState* state = box->GetAnimationState()) {
            engine::Ref<engine::SkeletonGraphic> held(box);
            if (engine::TrackEntry* open = state->SetAnimation(0, "open", false)) {
                // When "open" has played through, the looping "opened" takes over. The mix of 0 is
                // set before SetAnimation so that this change happens without blending.
                open->OnComplete([held](engine::TrackEntry&) {
                    if (engine::SkeletonGraphic* graphic = held.Get()) {
                        engine::AnimationState* current = graphic->GetAnimationState();
                        current->SetMix("open", "opened", 0.0f);
                        current->SetAnimation(0, "opened", true);
                    }
                });
            }
        }
        engine::Ref<engine::SkeletonGraphic> held(box);
        // The burst begins 0.2 s into the opening, 0.1 s before the cells spread. The Ref covers a
        // box destroyed within the delay.
        Delay(
            [held] {
                engine::SkeletonGraphic* graphic = held.Get();
                engine::GameObject* effect = graphic != nullptr ? graphic->GetGameObject().Find("Effect") : nullptr;
                if (effect != nullptr) {
                    effect->SetActive(true);
                    for (auto* particles : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                        particles->Play(false);
                    }
                }
            },
            0.2f);
    }
    co_await engine::WaitForSeconds(0.3f);

    co_await SpreadAndWaitForTap("Match_Home_LevelChest_Continue");

    RunOnce(mParam->CloseCallback, "CloseCallback");
    // Forgets the handle before leaving, so a later Setup does not try to stop a routine that has
    // already finished.
    mCoOpen = {};
    Exit();
}

// Chooses one of three ways out: a card pack first, then the badge, otherwise all rewards to the
// fly-in overlay. A pack wins over a badge when both are present. FlyCallback is copied first
// because two of the ways reset mParam.
void OpenBoxView::Exit()
{
    m_Interactable = false;
    const std::function<void()> fly = mParam ? mParam->FlyCallback : nullptr;
    if (containCardBag) {
        for (const engine::Ref<BoxItem>& cell : _boxItems) {
            if (cell && cell->GetGameObject().ActiveSelf() && cell->ItemId != _cardBagId) {
                engine::Tweens::Scale(cell->GetTransform(), 0.0f, 0.5f);
            }
        }
        // Copied for the delayed call, which then needs nothing from the view. Its 0.5 s lets the
        // other cells finish shrinking before the card-pack view takes over.
        const std::int32_t bag = _cardBagId;
        const engine::Vector3 from(_cardBagPos.x, _cardBagPos.y, 0.0f);
        Delay(
            [bag, from, fly] {
                CardCollectManager::Instance().ShowCardBag(bag, from, fly);
                DestroyView();
            },
            0.5f);
        mParam.reset();
        return;
    }
    if (BoxItem* badge = _badgeItem.Get()) {
        for (const engine::Ref<BoxItem>& cell : _boxItems) {
            if (cell && cell.Get() != badge && cell->GetGameObject().ActiveSelf()) {
                engine::Tweens::Scale(cell->GetTransform(), 0.0f, 0.2f);
            }
        }
        if (engine::SkeletonGraphic* box = mSkeBox.Get()) {
            engine::Tweens::Scale(box->GetTransform(), 0.0f, 0.2f);
        }
        if (I18nText* tip = m_TxtTip.Get()) {
            engine::Tweens::Scale(tip->GetTransform(), 0.0f, 0.2f);
        }
        engine::Transform& trans = badge->GetTransform();
        engine::Tweens::Scale(trans, 2.5f, 0.5f);
        engine::Button* button = m_continueBtn.Get();
        engine::Ref<engine::Button> held(button);
        // The badge moves to the centre of its parent in 0.5 s while the rest shrinks in 0.2 s.
        // The button appears at once but accepts clicks only when the badge has arrived.
        engine::Tweens::LocalMove(trans, engine::Vector3(0.0f, 0.0f, 0.0f), 0.5f).OnComplete([held] {
            if (engine::Button* shown = held.Get()) {
                shown->SetInteractable(true);
            }
        });
        if (button != nullptr) {
            button->GetGameObject().SetActive(true);
            button->SetInteractable(false);
            SetScale(button->GetTransform(), 0.0f);
            engine::Tweens::Scale(button->GetTransform(), 1.0f, 0.2f);
        }
        // The view and mParam stay: the continue button's handler still needs the rewards and
        // FlyCallback, and it destroys the view.
        return;
    }
    CommonHomeGetRewardTip::Instance().PlayAni(mRewardDict, nullptr, fly);
    mParam.reset();
    DestroyView();
}

// ----- the reward cells -----

void OpenBoxView::ShowRewardItems()
{
    const std::size_t n = mRewardDict.size();
    engine::Transform* items = m_ItemRoot.Get();
    if (n == 0 || items == nullptr) {
        return;
    }
    _boxItems.clear();
    for (auto* cell : items->GetGameObject().GetComponentsInChildren<BoxItem>(false)) {
        _boxItems.emplace_back(cell);
    }
    // Existing cells are used first and only the shortfall is created. If one cannot be made, the
    // method returns before showing any, since the loop below needs a cell for each reward.
    while (_boxItems.size() < n) {
        BoxItem* cell = TemplateLoadManager::CreateFromTemplate<BoxItem>(m_ItemPrefab, &items->GetGameObject());
        if (cell == nullptr) {
            engine::Log::Warning(std::string(kLogTag) + "no reward cell from " + m_ItemPrefab);
            return;
        }
        _boxItems.emplace_back(cell);
    }
    for (std::size_t i = n; i < _boxItems.size(); ++i) {
        if (_boxItems[i]) {
            _boxItems[i]->Hide();
        }
    }
    engine::GameObject* layout = nullptr;
    if (engine::Transform* frame = m_FrameTrans.Get()) {
        // Three rewards look for "Pos3". A layout whose child count differs is ignored, because
        // the loop below takes one child per reward by index.
        layout = frame->GetGameObject().FindChild("Pos" + std::to_string(n));
        if (layout != nullptr && layout->ChildCount() != n) {
            layout = nullptr;
        }
    }
    const engine::Vector3 start = m_StartPos ? m_StartPos->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f);
    const engine::Vector3 line = m_EndPos ? m_EndPos->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f);
    const float w = static_cast<float>(n - 1) * kRowStep;
    _badgeItem = nullptr;
    std::size_t i = 0;
    for (const auto& [id, num] : mRewardDict) {
        BoxItem* cell = _boxItems[i].Get();
        engine::Vector3 end;
        engine::Vector2 bagPos;
        if (layout != nullptr) {
            engine::GameObject* slot = layout->GetChild(i);
            end = slot->GetTransform().LocalPosition();
            const engine::Vector3 world = slot->GetTransform().Position();
            bagPos = engine::Vector2(world.x, world.y);
        } else {
            // With 3 rewards w is 300 and x is -150, 0, 150. With 7, w is 900, so x runs from -300
            // to 300 in steps of 100. A single reward has w 0 and lands at the centre, never
            // reaching the division by n - 1.
            const float x = w <= kRowWidth
                                ? -w / 2.0f + kRowStep * static_cast<float>(i)
                                : -kRowWidth / 2.0f + static_cast<float>(i) * kRowWidth / static_cast<float>(n - 1);
            end = engine::Vector3(x, line.y, line.z);
        }
        cell->Show(id, num, start, end);
        if (layout == nullptr) {
            const engine::Vector3 world = cell->GetTransform().Position();
            bagPos = engine::Vector2(world.x, world.y);
        }
        // With several packs the last one visited is kept, so Exit opens that one.
        if (IsCardPack(id)) {
            _cardBagId = id;
            _cardBagPos = bagPos;
        } else if (id == kBadge) {
            _badgeItem = cell;
        }
        ++i;
    }
}

// Shows the cells and waits for one tap, with no box and no claim step. It ends by hiding the view
// instead of going through Exit, so FlyCallback is not run. Unlike ProcessOpen it tolerates
// missing options.
engine::Routine OpenBoxView::ShowRewards()
{
    m_Interactable = false;
    HideTipAtOnce();
    co_await engine::NextFrame();
    co_await SpreadAndWaitForTap("Tap to continue");
    if (mParam) {
        RunOnce(mParam->CloseCallback, "CloseCallback");
    }
    GetGameObject().SetActive(false);
    mParam.reset();
}

/*
 * Builds and runs the decoration screen for one area at a time. RePaintScene either refreshes the
 * existing part views or has PaintScene build them anew, while LoadScene prepares a still capture;
 * ChangeAreaCapture picks which of the two is visible. EnterEditModel then brings in the paint
 * buttons and bottom bars through ShowAnimation. The id in m_CurrentDecoraID is shared by all of
 * this, since AreaData() and the part views look up their data through it, so it must be set
 * before views are made.
 */
#include "home/DecorationUI.h"

#include "engine/assets/PlainName.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/ui_base/Bind.h"
#include "home/AreaCapture.h"
#include "home/AreasDataManager.h"
#include "home/DecorationUIControls.h"
#include "home/MainUIPanel.h"
#include "services/ConfigConstants.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"

#include <filesystem>
#include <fstream>

void DecorationControls::Click() { AudioManager::Instance().Play("ButtonClick", false); }

// Home may not exist, for instance when no main panel is open; the call then does nothing.
void DecorationControls::Home::EnablePageScroll(bool on)
{
    if (MainUIPanel* home = MainUIPanel::Existing()) {
        home->EnablePageScroll(on);
    }
}

void DecorationControls::Home::ShowPageDownArea(bool up, bool withAnimation)
{
    if (MainUIPanel* home = MainUIPanel::Existing()) {
        home->ShowPageDownArea(up, withAnimation);
    }
}

namespace {

using DecorationControls::Click;

constexpr const char* kLogTag = "[DecorationUI] ";
constexpr float kBarSeconds = 0.5f;
constexpr float kBarDrop = -500.0f;
constexpr float kHintDelay = 2.0f;

// A missing node is logged and given back as null, so the screen still runs with that piece left
// out; users of these members check them first.
engine::Transform* TransformAt(engine::GameObject& root, const char* path)
{
    engine::GameObject* found = root.Find(path);
    if (found == nullptr) {
        engine::Log::Warning(std::string(kLogTag) + "the template lacks " + path);
        return nullptr;
    }
    return &found->GetTransform();
}

void DestroyChildren(engine::Transform& parent)
{
    // Walks from the last child to the first, so removing one does not shift the indices still to
    // come. With no children the test fails at once and the unsigned counter is not used.
    for (std::size_t i = parent.GetGameObject().ChildCount(); i-- > 0;) {
        engine::Destroy(*parent.GetGameObject().GetChild(i));
    }
}

// Anchors to all four corners with no extra size or offset, so the object fills its parent and
// follows its size.
void Stretch(engine::GameObject& object)
{
    if (engine::RectTransform* rect = engine::RectTransform::Of(object)) {
        rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
        rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    }
}

void Anchor(engine::GameObject& object, const engine::Vector2& at)
{
    if (engine::RectTransform* rect = engine::RectTransform::Of(object)) {
        rect->SetAnchoredPosition(at);
    }
}

} // namespace

DecorationUI::~DecorationUI()
{
    // The part views hold subscriptions on their buttons; they go before the buttons' objects.
    m_mapDecoraPicDict.clear();
    // m_Pics owns the views and the groups hold plain pointers to them, so the groups are emptied
    // first.
    m_Pics.clear();
}

void DecorationUI::Awake() { Bind(); }

// Looks up the template nodes once, with m_Trans marking that it is done. PaintScene and LoadScene
// call it too, so they work even when they run before Awake.
void DecorationUI::Bind()
{
    if (m_Trans) {
        return;
    }
    engine::GameObject& self = GetGameObject();
    m_Trans = &GetTransform();
    m_ChildPicTrans = TransformAt(self, "DecorateArea/DecoratePics");
    m_CaptureTrans = TransformAt(self, "DecorateArea/DecorateCapture");
    m_DecorateButArea = TransformAt(self, "DecorateBut");
    m_ConfirmCancelBut = TransformAt(self, "ConfirmCancelBut");
    m_PricePart = TransformAt(self, "DecorateBut/Price");
    if (engine::Transform* tap = TransformAt(self, "ButTapToContinue")) {
        m_TapToContinue = &tap->GetGameObject();
    }
    if (engine::Transform* unlock = TransformAt(self, "UnlockNew")) {
        m_UnlockNew = unlock->GetGameObject().GetComponent<engine::Image>();
    }
    if (engine::Transform* fight = TransformAt(self, "ConfirmCancelBut/ButFight/Text")) {
        m_TxtFightLevel = fight->GetGameObject().GetComponent<engine::Label>();
    }
    if (engine::GameObject* copy = Lookup<engine::GameObject>(self, "bgImg")) {
        bgImg = copy->GetComponent<engine::Image>();
        copy->SetActive(false);
    }
}

AreasData* DecorationUI::AreaData() const { return AreasDataManager::Instance().GetAreaDataByID(m_CurrentDecoraID); }

Enum_Area_Type DecorationUI::EmAreaType() const
{
    const AreasData* data = AreaData();
    return data != nullptr ? data->m_DecorateModel.GetAreaType() : Enum_Area_Type::Em_Area_None;
}

// A linear search over the groups in the order they were built. The pointer refers into the list
// itself and is not valid after PaintScene rebuilds it.
DecorationUI::PicList* DecorationUI::FindGroup(const std::string& group)
{
    for (auto& entry : m_mapDecoraPicDict) {
        if (entry.first == group) {
            return &entry.second;
        }
    }
    return nullptr;
}

// Without a parent rectangle the default size is returned, which makes the background scale in
// PaintScene exactly 1.
float DecorationUI::ParentHeight() const
{
    engine::Transform* parent = m_Trans ? m_Trans->Parent() : nullptr;
    engine::RectTransform* rect = parent != nullptr ? engine::RectTransform::Of(parent->GetGameObject()) : nullptr;
    return rect != nullptr ? rect->GetRect().height : DecorateConfig::BgDefaultSize;
}

// ----- entry points -----

void DecorationUI::InitScene(std::int32_t areaId)
{
    // Set before painting, because the one-time setup in IntUIElements reads it to decide whether
    // the return button shows.
    m_bViewModel = false;
    RePaintScene(areaId);
}

void DecorationUI::InitPage()
{
    // Puts everything away without animation: type 1 is the paint bar, 2 the paint buttons, 3 the
    // part masks and 4 the bar with the return and fight buttons.
    for (std::int32_t type = 1; type <= 4; ++type) {
        ShowAnimation(type, false, false);
    }
}

void DecorationUI::EditorForceChangeScene(std::int32_t areaId)
{
    PaintScene(areaId);
    bSceneCompleted();
}

// Rebuilds even the area already on screen, where RePaintScene would just refresh the state of its
// parts.
void DecorationUI::DebugReload(std::int32_t areaId) { PaintScene(areaId); }

// Turns tapping on parts on or off and shows the matching controls. Leaving slides nothing:
// buttons and the lower bar go at once. Entering first resets the level text and any pending paint
// choice, then looks at whether the area is finished.
void DecorationUI::EnterEditModel(bool enter)
{
    m_bCanAreasPartClick = enter;
    if (!enter) {
        ShowAnimation(2, false, false);
        ShowAnimation(4, false, false);
        return;
    }
    InitLevel();
    InitReadyToChangeData();
    AreasDataManager& manager = AreasDataManager::Instance();
    // A completed area takes one of three ways. Without its reward it runs bSceneCompleted; with
    // the reward and a next area it waits for a tap to continue; with the reward but no next area
    // it falls through to the usual buttons and bars.
    if (manager.GetSceneStatus(m_CurrentDecoraID) == ENUM_SCENE_STATUS::EM_SCENE_COMPLETED) {
        if (!manager.bIsSceneReward(m_CurrentDecoraID)) {
            bSceneCompleted();
            return;
        }
        if (ModelManager::GetCurrentAreaAndNextUnlockAreaByID(m_CurrentDecoraID, true).second != nullptr) {
            if (m_TapToContinue) {
                m_TapToContinue->SetActive(true);
            }
            return;
        }
    }
    ShowAnimation(2, true, true);
    ShowAnimation(4, true, true);
}

// ----- building -----

void DecorationUI::PaintScene(std::int32_t id)
{
    Bind();
    // Stored before the lookup, since AreaData() reads it. An unknown id therefore stays current
    // even though nothing is painted.
    m_CurrentDecoraID = id;
    AreasData* data = AreaData();
    if (data == nullptr || !m_ChildPicTrans) {
        return;
    }
    // The delayed hint holds a plain pointer to a part view, so it must be stopped before the
    // views are freed below.
    StopHint();
    if (m_AreasDecorate) {
        m_AreasDecorate->Init();
    }
    DestroyChildren(*m_ChildPicTrans);
    m_mapDecoraPicDict.clear();
    m_Pics.clear();

    engine::GameObject* bg = engine::Instantiate(kPartTemplate, &m_ChildPicTrans->GetGameObject());
    if (bg == nullptr) {
        engine::Log::Error(std::string(kLogTag) + kPartTemplate + " did not load");
        return;
    }
    // The background keeps scale 1 while the parts are created under it; the fitted scale is
    // applied once they are all in place.
    bg->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    bg->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    m_Pics.push_back(std::make_unique<DecoraPic>(ENUM_DECOPIC_TYPE::EM_BG, DecorateConfig::BgName, bg->GetTransform(),
                                                 data, std::nullopt, *this));
    // The background forms the first group under its own name, which lets RePaintScene recognise
    // and skip it.
    m_mapDecoraPicDict.emplace_back(DecorateConfig::BgName, PicList{m_Pics.back().get()});

    for (const auto& group : data->GetGroupDict(true)) {
        PicList list;
        for (const std::string& name : group.second) {
            engine::GameObject* part = engine::Instantiate(kPartTemplate, bg);
            // A part that fails to load is left out and its group goes on, so a group's list can
            // end up empty; ShowAnimation checks for that.
            if (part == nullptr) {
                continue;
            }
            // The marker may stand anywhere in the name; such a picture becomes a window, which
            // cannot be tapped or painted.
            const ENUM_DECOPIC_TYPE type = name.find(DecorateConfig::ColorMask) != std::string::npos
                                               ? ENUM_DECOPIC_TYPE::EM_WINDOW
                                               : ENUM_DECOPIC_TYPE::EM_NORMAL;
            m_Pics.push_back(std::make_unique<DecoraPic>(type, name, part->GetTransform(), data,
                                                         data->GetDecorateData(name), *this));
            list.push_back(m_Pics.back().get());
        }
        m_mapDecoraPicDict.emplace_back(group.first, std::move(list));
    }

    Stretch(GetGameObject());
    // Fits the background to the height of the parent: a parent 1.2 times the default size gives
    // scale 1.2 on both axes. The parts are children of the background and scale with it.
    const float scale = ParentHeight() / DecorateConfig::BgDefaultSize;
    bg->GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    Anchor(*bg, engine::Vector2(0.0f, 0.0f));
    engine::Image* bgImage = bg->GetComponent<engine::Image>();
    // The spare background gets the same sprite and scale so that it would match the real one, but
    // it stays hidden here.
    if (bgImg) {
        bgImg->SetSprite(bgImage != nullptr ? bgImage->GetSprite() : nullptr);
        bgImg->SetNativeSize();
        bgImg->GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
        bgImg->GetGameObject().SetActive(false);
    }
    if (bgImage != nullptr) {
        bgImage->SetEnabled(true);
    }
    IntUIElements();
}

// Shows the area as a single still picture under the capture node and returns its sprite. The
// result is null for an unknown id or a missing capture node. It also makes the id current.
std::shared_ptr<const engine::Sprite> DecorationUI::LoadScene(std::int32_t id)
{
    Bind();
    m_CurrentDecoraID = id;
    if (AreaData() == nullptr) {
        engine::Log::Info("非法装饰场景ID：" + std::to_string(id));
        return nullptr;
    }
    if (!m_CaptureTrans) {
        return nullptr;
    }
    DestroyChildren(*m_CaptureTrans);
    std::shared_ptr<const engine::Sprite> sprite;
    if (engine::GameObject* pic = engine::Instantiate(kCaptureTemplate, &m_CaptureTrans->GetGameObject())) {
        pic->SetName(DecorateConfig::BgName);
        pic->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        pic->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
        sprite = AreaCapture::GetSprite(AreaCapture::CaptureType::Preview, id);
        if (engine::Image* image = pic->GetComponent<engine::Image>()) {
            image->SetColor(DecorateConfig::ColorWhite);
            image->SetSprite(sprite);
            image->SetNativeSize();
            engine::RectTransform* rect = engine::RectTransform::Of(*pic);
            const float height = rect != nullptr ? rect->SizeDelta().y : 0.0f;
            // Scales the capture to the parent's height: a 960 high picture in a 1920 high parent
            // gets scale 2. A height of zero is left unscaled to avoid the division.
            if (height > 0.0f) {
                const float scale = ParentHeight() / height;
                pic->GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
            }
        }
        Anchor(*pic, engine::Vector2(0.0f, 0.0f));
    }
    IntUIElements();
    return sprite;
}

void DecorationUI::RePaintScene(std::int32_t id)
{
    // A different area, or one with no views yet, is built from scratch. For the area already
    // shown, the views are kept and just given their saved state again, which drops unsaved
    // previews without recreating objects.
    if (id != m_CurrentDecoraID || m_mapDecoraPicDict.empty()) {
        PaintScene(id);
        m_CaptureSprite = LoadScene(id);
        ChangeAreaCapture(true);
        return;
    }
    AreasData* data = AreaData();
    if (data == nullptr) {
        return;
    }
    for (auto& group : m_mapDecoraPicDict) {
        // The background has no saved paint state to reload.
        if (group.first == DecorateConfig::BgName) {
            continue;
        }
        for (DecoraPic* pic : group.second) {
            pic->RePaint(data->GetDecorateData(pic->PicName));
        }
    }
}

void DecorationUI::ChangeAreaCapture(bool isCapture)
{
    if (isCapture) {
        m_CaptureSprite = LoadScene(m_CurrentDecoraID);
    }
    const AreasData* data = AreaData();
    // An area whose model has a parts dictionary shows its live parts; any other falls back to the
    // still capture. The two nodes are switched together so they do not overlap.
    const bool parts = data != nullptr && data->m_DecorateModel.m_mapDecorateSceneDict.has_value();
    if (m_ChildPicTrans) {
        m_ChildPicTrans->GetGameObject().SetActive(parts);
    }
    if (m_CaptureTrans) {
        m_CaptureTrans->GetGameObject().SetActive(!parts);
    }
}

void DecorationUI::IntUIElements()
{
    // Wiring happens once. Running it again for each painted area would add a second handler to
    // every button, so repeat calls just reset the colour buttons.
    if (m_UiInitialised) {
        for (auto& button : m_mapButDict) {
            button.second->Init();
        }
        return;
    }
    m_UiInitialised = true;
    Stretch(GetGameObject());
    // The click handlers hold this reference and test it, so a click that arrives after the screen
    // is destroyed does nothing.
    engine::Ref<DecorationUI> self(this);
    // Skips nodes the template lacks and adds a Button where there is none. The subscription is
    // kept in m_Clicks, which ties it to the life of the screen.
    auto wire = [this](engine::GameObject* object, std::function<void()> action) {
        if (object != nullptr) {
            m_Clicks.emplace_back(object->GetOrAddComponent<engine::Button>().OnClick().Subscribe(std::move(action)));
        }
    };
    if (m_DecorateButArea) {
        engine::GameObject& bar = m_DecorateButArea->GetGameObject();
        bar.SetActive(true);
        Anchor(bar, engine::Vector2(0.0f, 110.0f));
        m_mapBottomMoveDict.insert_or_assign(m_DecorateButArea.Get(),
                                             MoveAnima(m_DecorateButArea.Get(), 0.0f, kBarDrop, 0.0f));
        // Remembers where the bar rests when shown. MoveBar works from this record and not from
        // the current position, which may be halfway through a slide.
        m_BarShownAnchor[m_DecorateButArea.Get()] = engine::Vector2(0.0f, 110.0f);
        if (engine::GameObject* buttons = bar.Find("Buttons")) {
            for (std::size_t i = 0; i < buttons->ChildCount(); ++i) {
                // The child's position in the template becomes the index of its colour button, so
                // reordering the children changes which index each one stands for.
                m_mapButDict[static_cast<std::int32_t>(i)] = std::make_unique<ChangeColorBut>(
                    static_cast<std::int32_t>(i), buttons->GetChild(i)->GetTransform(), *this);
            }
        }
        wire(bar.Find("ButCancel"), [self] {
            if (self) {
                Click();
                self->SelectedConfirm(false);
            }
        });
        wire(bar.Find("ButOk"), [self] {
            if (self) {
                Click();
                self->SelectedConfirm(true);
            }
        });
    }
    if (m_ConfirmCancelBut) {
        engine::GameObject& bar = m_ConfirmCancelBut->GetGameObject();
        bar.SetActive(true);
        Anchor(bar, engine::Vector2(0.0f, 240.0f));
        m_mapBottomMoveDict.insert_or_assign(m_ConfirmCancelBut.Get(),
                                             MoveAnima(m_ConfirmCancelBut.Get(), 0.0f, kBarDrop, 0.0f));
        m_BarShownAnchor[m_ConfirmCancelBut.Get()] = engine::Vector2(0.0f, 240.0f);
        if (engine::GameObject* back = bar.Find("ButReturn")) {
            wire(back, [self] {
                if (self) {
                    self->OnReturn();
                }
            });
            // Shown in view mode only. This is decided in the first setup, so the mode must be set
            // before the first paint.
            back->SetActive(m_bViewModel);
        }
        wire(bar.Find("ButFight"), [] {
            Click();
            GameRuntimeManager::Instance().EnterGamePlay(true);
        });
    }
    if (m_TapToContinue) {
        wire(m_TapToContinue.Get(), [self] {
            if (self) {
                self->OnTapToContinue();
            }
        });
        if (engine::GameObject* text = m_TapToContinue->Find("Text")) {
            Anchor(*text, engine::Vector2(0.0f, 270.0f));
        }
        // Hidden after its handler is wired; EnterEditModel turns it on for a finished area that
        // has a successor.
        m_TapToContinue->SetActive(false);
    }
    if (m_UnlockNew) {
        m_UnlockNew->GetGameObject().SetActive(false);
    }
}

// ----- bars -----

void DecorationUI::MoveBar(engine::Transform* bar, bool bShow, bool bAni)
{
    if (bar == nullptr) {
        return;
    }
    auto found = m_mapBottomMoveDict.find(bar);
    // A bar without a recorded slide was not set up by IntUIElements, so there is no target to
    // move it to.
    if (found == m_mapBottomMoveDict.end()) {
        return;
    }
    engine::RectTransform* rect = engine::RectTransform::Of(bar->GetGameObject());
    if (rect == nullptr) {
        return;
    }
    // Tweens are stopped on both the transform and the rectangle, as either could still be moving
    // the same bar towards an older target.
    engine::Tweens::Kill(*bar);
    engine::Tweens::Kill(*rect);
    // The slide is kept in anchored terms: the bars sit on the screen's bottom edge, which moves when
    // the screen is fitted to its parent after the record was made.
    const engine::Vector2 shown = m_BarShownAnchor[bar];
    const engine::Vector3 drop = found->second.m_to - found->second.m_from;
    // Both targets are absolute: with a rest position of (0, 110) and a drop of (0, -500) the
    // hidden place is (0, -390). Hiding twice therefore does not push the bar further down.
    const engine::Vector2 to = bShow ? shown : shown + engine::Vector2(drop.x, drop.y);
    if (bAni) {
        engine::Tweens::AnchorPos(*rect, to, kBarSeconds);
    } else {
        rect->SetAnchoredPosition(to);
    }
}

// One switch for four kinds of controls, picked by number. Types 1 and 4 slide a bar, type 2
// handles the paint buttons and the hint, and type 3 hides the masks whatever the two flags say.
// Other numbers are ignored.
void DecorationUI::ShowAnimation(std::int32_t nType, bool bShow, bool bAni)
{
    switch (nType) {
    case 1: MoveBar(m_DecorateButArea.Get(), bShow, bAni); break;
    case 4:
        // Once the player is past the last level there is nothing to play, so the fight button is
        // removed from the bar before it moves.
        if (UserData::PlayLevel() > UserData::MaxLevel && m_ConfirmCancelBut) {
            if (engine::GameObject* fight = m_ConfirmCancelBut->GetGameObject().Find("ButFight")) {
                fight->SetActive(false);
            }
        }
        MoveBar(m_ConfirmCancelBut.Get(), bShow, bAni);
        break;
    case 2: {
        DecoraPic* hint = nullptr;
        for (auto& group : m_mapDecoraPicDict) {
            if (group.second.empty()) {
                continue;
            }
            // Each group gets one paint button, since its parts are painted together. The group's
            // first view is the default, and a normal part whose model reports First() takes its
            // place.
            DecoraPic* chosen = group.second.front();
            for (DecoraPic* pic : group.second) {
                if (pic->m_emType == ENUM_DECOPIC_TYPE::EM_NORMAL && pic->m_DecoratePart &&
                    pic->m_DecoratePart->m_AreaPartModel.First()) {
                    chosen = pic;
                    break;
                }
            }
            chosen->ShowClickBut(bShow, bAni);
            // The hint goes to the first group, in build order, whose chosen view is a normal
            // part; the background is passed over.
            if (hint == nullptr && chosen->m_emType == ENUM_DECOPIC_TYPE::EM_NORMAL) {
                hint = chosen;
            }
        }
        // Any waiting hint is dropped on both show and hide, so at most one is pending and none
        // fires after the buttons are gone.
        StopHint();
        if (bShow && hint != nullptr) {
            showEffCoroutine = StartRoutine(DelayShowButClickEff(hint, kHintDelay));
        }
        break;
    }
    case 3:
        for (const auto& pic : m_Pics) {
            pic->ShowOrHideImgMask(false);
        }
        break;
    default: break;
    }
}

// Waits, then lights the effect on the given part. The pointer is kept across the wait, so whoever
// frees the views must call StopHint first, as PaintScene does.
engine::Routine DecorationUI::DelayShowButClickEff(DecoraPic* pic, float delay)
{
    co_await engine::WaitForSeconds(delay);
    pic->ShowButClickEff(true);
}

void DecorationUI::StopHint()
{
    if (showEffCoroutine != engine::RoutineHandle{}) {
        StopRoutine(showEffCoroutine);
        // An empty handle means no hint is pending, so a second call does nothing.
        showEffCoroutine = {};
    }
}

void DecorationUI::InitLevel()
{
    if (m_TxtFightLevel) {
        // The button names the level to play next: with 41 levels passed it reads 42.
        m_TxtFightLevel->SetText(std::to_string(UserData::PassLevel() + 1));
    }
}

// Creates the pending paint choice on first use and resets it on each call, so entering edit mode
// starts with nothing selected.
void DecorationUI::InitReadyToChangeData()
{
    if (!m_AreasDecorate) {
        m_AreasDecorate.emplace();
    }
    m_AreasDecorate->Init();
}

// ----- developer tool -----

void DecorationUI::OutPutChildButPos()
{
    const AreasData* data = AreaData();
    if (data == nullptr) {
        return;
    }
    const std::string& scenes = data->m_DecorateModel.Scenes;
    // The name becomes part of a path: only a plain file name may be written.
    if (!engine::assets::IsPlainName(scenes)) {
        engine::Log::Warning(std::string(kLogTag) + "parts file name \"" + scenes +
                             "\" is not a plain name; the button offsets are not written");
        return;
    }
    engine::Json offsets = engine::Json::object();
    for (const auto& group : m_mapDecoraPicDict) {
        for (const DecoraPic* pic : group.second) {
            // Skips parts whose button was removed or is hidden, so the output covers the buttons
            // currently switched on.
            if (!pic->m_ButClickTrans || !pic->m_ButClickTrans->GetGameObject().ActiveSelf() || !pic->m_Trans) {
                continue;
            }
            // The two positions are comparable because ShowClickBut has moved the button under the
            // part's own parent. A part at (100, 50) with its button at (130, 20) gives the offset
            // (30, -30).
            const engine::Vector3 d = pic->m_ButClickTrans->LocalPosition() - pic->m_Trans->LocalPosition();
            // Written per group, so if several parts of a group had an active button, the last one
            // would win.
            offsets[group.first] = engine::ToString(d.x) + "#" + engine::ToString(d.y);
        }
    }
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr) {
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(app->ResourcesDir()) / "Configs" / "Decoration";
    std::error_code error;
    // With the error code argument a failure does not throw. The code is not read here; a missing
    // folder shows up below, when the file cannot be opened.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / (scenes + "_ButPosOffset.json");
    // An existing file of that name is replaced in full, and binary mode keeps line endings the
    // same on all platforms.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << engine::DumpJson(offsets);
    if (!out) {
        engine::Log::Warning(std::string(kLogTag) + "could not write " + file.string());
        return;
    }
    engine::Log::Info(file.string());
}

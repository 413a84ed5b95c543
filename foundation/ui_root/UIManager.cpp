/*
 * Builds the root canvas in Awake and keeps references to its parts; the other calls depend on
 * those references and test them before use. BuildScreen does the work for both ways of opening a
 * screen: ShowUI also lists the result as an open page, LoadUi does not. The list and the scene
 * are separate records, so closing has to deal with both the entry and the object. Update runs the
 * registered page actions each frame, and the delayed actions run on tweens or routines instead.
 */
#include "foundation/ui_root/UIManager.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

// ----- creation -----

void UIManager::Awake()
{
    engine::GameObject* canvasObject =
        TemplateLoadManager::CreateFromTemplate<engine::GameObject>(RootCanvasPath, &GetGameObject());
    // Without the template the references stay empty: BuildScreen then warns and returns null, and
    // World2UI returns its default vector.
    if (canvasObject != nullptr) {
        rootCanvas = canvasObject->GetComponent<engine::Canvas>();
        if (engine::GameObject* rootObject = canvasObject->FindChild("Root")) {
            root = engine::RectTransform::Of(*rootObject);
        }
        if (engine::GameObject* cameraObject = canvasObject->FindChild("UICamera")) {
            m_Came2D = cameraObject->GetComponent<engine::Camera>();
        }
        if (engine::GameObject* eventObject = canvasObject->FindChild("EventSystem")) {
            m_EventSystem = eventObject->GetComponent<engine::EventSystem>();
        }
        if (!root) {
            engine::Log::Error(
                std::string("UIManager: the root canvas has no \"Root\" rectangle; screens cannot open"));
        }
    }
    // Runs even when the template failed to load, since it touches only this object's own
    // components.
    SetScreenAdaptToChange();
}

void UIManager::SetScreenAdaptToChange()
{
    // Only the canvas on the UI root's own object is fitted; the template's canvas keeps its settings.
    auto* canvas = GetGameObject().GetComponent<engine::Canvas>();
    auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>();
    if (canvas == nullptr || scaler == nullptr) {
        return;
    }
    // A camera that is already assigned is kept; the main camera only fills the gap.
    if (canvas->WorldCamera() == nullptr) {
        canvas->SetWorldCamera(engine::Camera::Main());
    }
    scaler->SetMatchWidthOrHeight(0.0f);
}

engine::Camera* UIManager::Came2D() const { return m_Came2D.Get(); }

engine::Canvas* UIManager::RootCanvas() const { return rootCanvas.Get(); }

engine::RectTransform* UIManager::Root() const { return root.Get(); }

// ----- opening screens -----

engine::GameObject* UIManager::BuildScreen(std::string_view path, const std::string& name, bool keepLowerLeftInset)
{
    if (!root) {
        engine::Log::Warning("UIManager: no root to open " + std::string(path) + " under");
        return nullptr;
    }
    engine::GameObject* screen = TemplateLoadManager::CreateFromTemplate<engine::GameObject>(path);
    if (screen == nullptr) {
        engine::Log::Warning("UIManager: cannot open " + std::string(path) + ": the template is missing");
        return nullptr;
    }
    auto* rect = engine::RectTransform::Of(*screen);
    if (rect == nullptr) {
        engine::Log::Warning("UIManager: cannot open " + std::string(path) + ": the template has no rectangle");
        // Nothing else refers to the new object yet, so it has to be destroyed here or it would
        // stay in the scene.
        engine::Destroy(*screen);
        return nullptr;
    }
    // Read before the rectangle is put under Root and stretched, because the anchor, size and
    // position calls below overwrite the template's offsets.
    const engine::Vector2 lowerLeft = rect->OffsetMin();
    screen->SetParent(&root->GetGameObject(), false);
    rect->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    if (keepLowerLeftInset) {
        rect->SetLocalRotation(engine::Quaternion::Identity());
    }
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    // Restored last: an inset of (0, 100) would otherwise end as (0, 0) after the zero size delta
    // and position. ShowUI passes false, so its screens fill Root completely.
    if (keepLowerLeftInset) {
        rect->SetOffsetMin(lowerLeft);
    }
    screen->SetName(name);
    return screen;
}

engine::GameObject* UIManager::LoadUi(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // "GameUI/Shop/Panel" gives "Panel"; a path without a slash is used whole, and one that ends
    // in a slash gives an empty name.
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return BuildScreen(path, name, true);
}

// ----- open pages -----

void UIManager::AddOpanPageToList(BaseUI* ib, bool bAdd)
{
    if (ib == nullptr) {
        return;
    }
    if (!m_listAddOpenUIPanel) {
        m_listAddOpenUIPanel.emplace();
    }
    auto& pages = *m_listAddOpenUIPanel;
    // Pages are matched by object, not by class, so two pages of one class would have separate
    // entries.
    const auto listed =
        std::find_if(pages.begin(), pages.end(), [ib](const OpenPage& open) { return open.page == ib; });
    if (bAdd) {
        if (listed == pages.end()) {
            // The class is taken while the page is alive and is that of the object itself, not
            // BaseUI; bIsPageExist compares it with typeid(T), so a page of a class derived from T
            // does not count as a T.
            pages.push_back(OpenPage{ib, typeid(*ib)});
        }
        return;
    }
    if (listed != pages.end()) {
        pages.erase(listed);
    }
    // Reached for unlisted pages too: removal destroys the object whether or not an entry was
    // found. The entry goes first, so the list does not keep a page that is being destroyed.
    engine::Destroy(ib->GetGameObject());
}

void UIManager::CloseAll()
{
    if (root) {
        // This takes in the screens from LoadUi, which have no entry in the open-page list.
        for (engine::GameObject* child : root->GetGameObject().Children()) {
            engine::Destroy(*child);
        }
    }
    // Done even when root is gone, so no entries outlive their screens.
    if (m_listAddOpenUIPanel) {
        m_listAddOpenUIPanel->clear();
    }
}

std::vector<BaseUI*> UIManager::OpenPages() const
{
    std::vector<BaseUI*> pages;
    if (m_listAddOpenUIPanel) {
        for (const OpenPage& open : *m_listAddOpenUIPanel) {
            // The result matches the list entry by entry. A page destroyed without
            // AddOpanPageToList keeps its entry, so callers must test each pointer for null.
            pages.push_back(open.page.Get());
        }
    }
    return pages;
}

// ----- per-frame page actions -----

void UIManager::AddPanelAction(const PageAction& ac, bool bAdd)
{
    if (bAdd) {
        if (!m_listPageUpdateAction) {
            m_listPageUpdateAction.emplace();
        }
        // An action added twice still has one entry, so it runs once a frame and one removal is
        // enough. Removal needs a delegate that compares equal to the added one.
        if (std::find(m_listPageUpdateAction->begin(), m_listPageUpdateAction->end(), ac) ==
            m_listPageUpdateAction->end()) {
            m_listPageUpdateAction->push_back(ac);
        }
        return;
    }
    if (!m_listPageUpdateAction) {
        return;
    }
    const auto it = std::find(m_listPageUpdateAction->begin(), m_listPageUpdateAction->end(), ac);
    if (it != m_listPageUpdateAction->end()) {
        m_listPageUpdateAction->erase(it);
    }
}

void UIManager::Update() { CheckPageActionUpdate(); }

void UIManager::CheckPageActionUpdate()
{
    if (!m_listPageUpdateAction) {
        return;
    }
    // By position against the current length: an action that removes itself makes the next one wait a
    // frame, and actions added during the pass run in it. Each call runs on a copy, since the list may
    // change under it.
    for (std::size_t i = 0; i < m_listPageUpdateAction->size(); ++i) {
        const PageAction action = (*m_listPageUpdateAction)[i];
        // An empty delegate can be listed; it is skipped rather than called.
        if (action) {
            action();
        }
    }
}

// ----- coordinates and input -----

engine::Vector2 UIManager::World2UI(const engine::Vector3& worldPos) const
{
    // Two cameras take part: the main camera turns the world position into a screen point, then
    // the UI camera turns that point into a position local to Root.
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(engine::Camera::Main(), worldPos);
    engine::Vector2 local;
    if (root) {
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screen, m_Came2D.Get(), local);
    }
    return local;
}

engine::Vector3 UIManager::UI2World(const engine::Vector3& position, float z) const
{
    // The reverse path of World2UI: the UI camera gives the screen point, and the main camera
    // places it in the world at depth z.
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(m_Came2D.Get(), position);
    const engine::Camera* main = engine::Camera::Main();
    if (main == nullptr) {
        // Without a main camera the caller gets screen coordinates with z passed through, not a
        // world position.
        return engine::Vector3(screen.x, screen.y, z);
    }
    return main->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, z));
}

void UIManager::EnableInput(bool bEnable)
{
    // Goes through EventSystemRef instead of the field, so a reference dropped by
    // ClearEventSystemRef is looked up first.
    if (engine::EventSystem* events = EventSystemRef()) {
        events->SetEnabled(bEnable);
    }
}

void UIManager::ClearEventSystemRef() { m_EventSystem = nullptr; }

engine::EventSystem* UIManager::EventSystemRef()
{
    // A cleared reference is found again, so that input can still be switched.
    if (!m_EventSystem && rootCanvas) {
        if (engine::GameObject* eventObject = rootCanvas->GetGameObject().FindChild("EventSystem")) {
            m_EventSystem = eventObject->GetComponent<engine::EventSystem>();
        }
    }
    return m_EventSystem.Get();
}

// ----- delayed actions -----

void UIManager::YieldDoAction(float fTime, std::function<void()> ac, engine::Ease ease)
{
    // One field serves every eased call. Overlapping tweens overwrite each other's value, but each
    // still completes on its own, because ac hangs on the tween and not on this number.
    m_YieldValue = 0.0f;
    // The tween calls back in later frames, so the setter holds a reference it can test instead of
    // a bare this.
    engine::Ref<UIManager> self(this);
    engine::Tweens::Float(0.0f, 1.0f, fTime,
                          [self](float value) {
                              if (self) {
                                  self->m_YieldValue = value;
                              }
                          })
        .SetEase(ease)
        .SetTarget(engine::Tweens::TargetOf(*this))
        .OnComplete([ac = std::move(ac)] {
            if (ac) {
                ac();
            }
        });
}

void UIManager::YieldDoAction(float fTime, std::function<void()> ac)
{
    // Delay and action are captured by value, because the routine resumes long after this call has
    // returned.
    StartRoutine(engine::RoutineFrom([fTime, ac = std::move(ac)]() -> engine::Routine {
        co_await engine::WaitForSeconds(fTime);
        if (ac) {
            ac();
        }
    }));
}

void UIManager::ChangeToEditor()
{
    engine::Screen::SetResolution(540, 960, false);
    // Root is a direct child of the canvas object, so its parent carries the scaler; without Root
    // only the resolution changes.
    engine::GameObject* canvasObject = root ? root->GetGameObject().Parent() : nullptr;
    if (canvasObject != nullptr) {
        if (auto* scaler = canvasObject->GetComponent<engine::CanvasScaler>()) {
            scaler->SetReferenceResolution(engine::Vector2(720.0f, 1280.0f));
        }
    }
}

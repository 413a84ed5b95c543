#pragma once
// UIManager: the one UI canvas of the app and the screens opened on it. Built from the template
// "Prefab/UIRootCanvas" (a canvas with the direct children "Root", "UICamera" and "EventSystem") on a
// scene object "UIManager" that survives scene loads. Opens screens by resource path under "Root",
// keeps the list of open pages, runs the per-frame actions pages register, converts between world and
// UI positions and switches all UI input on and off. The root's camera stands 9,900 units down the
// world's z axis, its canvas 100 further: far past every scene camera's far plane, so neither camera
// draws what the other one shows (UI objects carry the default layer like the scene's).

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/tools/MonoSingleton.h"
#include "foundation/ui_base/BaseUI.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class EventSystem;
} // namespace engine

/// A per-frame action of a page; added once and removed by identity.
using PageAction = engine::Delegate<void()>;

/// The UI root.
class UIManager : public Kestrel::Tools::MonoSingleton<UIManager> {
public:
    /// Path of the root canvas template.
    static constexpr std::string_view RootCanvasPath = "Prefab/UIRootCanvas";

    /// The UI camera (of the root template's child "UICamera").
    engine::Camera* Came2D() const;
    /// The root template's canvas.
    engine::Canvas* RootCanvas() const;
    /// The node every screen is put under (the root template's child "Root").
    engine::RectTransform* Root() const;

    /// Builds the template at path under Root, stretched over it (keeping a lower-left inset the template
    /// has) and named after the path's last segment; not listed as an open page. Null after a warning
    /// when the template is missing or has no rectangle.
    engine::GameObject* LoadUi(std::string_view path);

    /// Opens screen class T from "GameUI/" (put in front unless the path starts with it), or returns the
    /// T of Root's child named after T when there is one; a new one is listed as an open page.
    template <class T>
    T* ShowUI(std::string_view path);
    /// Destroys and unlists the open screen of class T under Root, if any.
    template <class T>
    void CloseUI();
    /// True when a listed page is exactly a T and still alive.
    template <class T>
    bool bIsPageExist() const;

    /// Lists ib (once); without bAdd unlists it and destroys its object. Nothing for null.
    void AddOpanPageToList(BaseUI* ib, bool bAdd);
    /// Destroys every child of Root and empties the open-page list.
    void CloseAll();
    /// Adds ac to the per-frame actions (once), or removes it.
    void AddPanelAction(const PageAction& ac, bool bAdd);

    /// The local position in Root of a world position seen by the main camera.
    engine::Vector2 World2UI(const engine::Vector3& worldPos) const;
    /// The world position at depth z before the main camera of a UI position seen by the UI camera.
    engine::Vector3 UI2World(const engine::Vector3& position, float z) const;
    /// Switches all UI input on or off; nothing without an input dispatcher.
    void EnableInput(bool bEnable);
    /// Forgets the event system (the guidance facility does when it leaves); the next use finds it again.
    void ClearEventSystemRef();
    /// The event system of the root canvas, found again when the reference was cleared; null without one.
    engine::EventSystem* EventSystemRef();

    /// Runs ac when a 0-to-1 tween over fTime with the ease completes.
    void YieldDoAction(float fTime, std::function<void()> ac, engine::Ease ease);
    /// Runs ac after fTime seconds of game time, on a routine of the UI root.
    void YieldDoAction(float fTime, std::function<void()> ac);
    /// Window 540 x 960, not full screen; reference resolution 720 x 1280 on the canvas above Root.
    void ChangeToEditor();
    /// No effect.
    void ChangeToGame() {}

    /// The open pages, in the order they were listed (empty when never used).
    std::vector<BaseUI*> OpenPages() const;

    /// Page actions run before the screens' per-frame hooks.
    int ExecutionOrder() const override { return -100; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetScreenAdaptToChange();
    void CheckPageActionUpdate();
    /// Builds the template at path under Root, stretched over it and named name. LoadUi's form
    /// (keepLowerLeftInset) also resets the rotation and keeps the template's lower-left inset.
    engine::GameObject* BuildScreen(std::string_view path, const std::string& name, bool keepLowerLeftInset);

    engine::Ref<engine::Camera> m_Came2D;
    engine::Ref<engine::Canvas> rootCanvas;
    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::EventSystem> m_EventSystem;
    /// An open page and its class, which stays known after the page is freed.
    struct OpenPage {
        engine::Ref<BaseUI> page;
        std::type_index type;
    };

    std::optional<std::vector<OpenPage>> m_listAddOpenUIPanel;
    std::optional<std::vector<PageAction>> m_listPageUpdateAction;
    float m_YieldValue = 0.0f;
};

template <class T>
T* UIManager::ShowUI(std::string_view path)
{
    // The folder with its slash: "GameUIPanel" is a screen name, not the folder.
    std::string fullPath(path);
    if (!fullPath.starts_with("GameUI/")) {
        fullPath = "GameUI/" + fullPath;
    }
    const std::string name = Kestrel::Tools::detail::PlainTypeName<T>();
    if (engine::GameObject* rootObject = root ? &root->GetGameObject() : nullptr) {
        if (engine::GameObject* open = rootObject->FindChild(name)) {
            return open->GetComponent<T>();
        }
    }
    engine::GameObject* screen = BuildScreen(fullPath, name, false);
    T* page = screen != nullptr ? screen->GetComponent<T>() : nullptr;
    AddOpanPageToList(page, true);
    return page;
}

template <class T>
void UIManager::CloseUI()
{
    engine::GameObject* rootObject = root ? &root->GetGameObject() : nullptr;
    engine::GameObject* open =
        rootObject != nullptr ? rootObject->FindChild(Kestrel::Tools::detail::PlainTypeName<T>()) : nullptr;
    if (open != nullptr) {
        if (T* page = open->GetComponent<T>()) {
            AddOpanPageToList(page, false);
        }
    }
}

template <class T>
bool UIManager::bIsPageExist() const
{
    if (!m_listAddOpenUIPanel) {
        return false;
    }
    for (const OpenPage& open : *m_listAddOpenUIPanel) {
        if (open.type == typeid(T)) {
            return static_cast<bool>(open.page);
        }
    }
    return false;
}

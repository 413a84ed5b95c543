#pragma once
// BaseUI: the component every screen, panel, dialog, list entry and event button builds on. It fixes
// the order in which a screen is set up and torn down and calls the screen's hooks from that one
// sequence:
//   creation (first activation): SelfObject, OnItemAwake, AddNotify, one bus listener per listed id;
//   first frame, before the first per-frame call: OnItemStart, then OneSecondExecute once;
//   every frame while active: OneFrameExecute, then OneSecondExecute once more than a second gathered;
//   destruction: the listeners of the listed ids removed, then OnItemDestroy.
// Screens override the hooks (OnItemAwake ... OneFrameExecute, AutoBindingMembers), never the engine's
// component callbacks.
//
//     class ShopPanel : public ItemBase {                        // a dialog derives from DialogBase
//     public:
//         engine::Ref<engine::Button> BtnBuy;                    // bound from the child "BtnBuy" (or "BtnBuy:1")
//         void OnItemAwake() override { AutoBindingUI(); }
//         std::vector<std::uint32_t>& AddNotify() override
//         {
//             notifyList.push_back(NotifyConst::RefreshShop);
//             return notifyList;
//         }
//         void HandleNoti(const Notification& n) override { Refresh(); }
//         void OneSecondExecute() override { UpdateTimeLeft(); }
//     protected:
//         void AutoBindingMembers(AutoBinding& bind) override { bind(BtnBuy, "BtnBuy"); }
//     };
//     engine::ComponentRegistry::Register<ShopPanel>("ShopPanel");  // named by the screen's template
//     UIManager::Instance().LoadUi("UIManager/Shop/ShopPanel");

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/notify/Notification.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Transform;
}
class AwardTip;

/// Fills the members a screen marks for binding by name, from the elements its binding found.
class AutoBinding {
public:
    using Items = std::unordered_map<std::string, engine::Ref<engine::Object>>;
    explicit AutoBinding(const Items& items) : m_Items(items) {}

    /// Binds member under bindingName, or under memberName when bindingName is empty, unless it
    /// already holds a value; an element of another kind leaves it unchanged.
    template <class T>
    AutoBinding& operator()(engine::Ref<T>& member, std::string_view memberName, std::string_view bindingName = {})
    {
        if (member) {
            return *this;
        }
        const auto it = m_Items.find(std::string(bindingName.empty() ? memberName : bindingName));
        if (it != m_Items.end()) {
            if (T* element = dynamic_cast<T*>(it->second.Get())) {
                member = element;
            }
        }
        return *this;
    }

private:
    const Items& m_Items;
};

/// The screen base.
class BaseUI : public engine::Component {
public:
    /// The scene object the screen lives on; set at creation (or by ItemBase::InitTrans).
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> SelfObject;

    // ----- hooks a screen overrides -----
    virtual void OnItemAwake() {}
    virtual void OnItemStart() {}
    virtual void OnItemDestroy() {}
    /// Appends the screen's notification ids to notifyList and returns it.
    virtual std::vector<std::uint32_t>& AddNotify() { return notifyList; }
    /// Receives every notification of the listed ids.
    virtual void HandleNoti(const Notification& notification);
    virtual void OneSecondExecute() {}
    virtual void OneFrameExecute() {}
    /// Binds the child controls by name prefix, once; screens call it themselves.
    virtual void AutoBindingUI();

    // ----- shared services -----
    /// Runs action after time seconds of game time, on a routine of this screen's object.
    void Delay(std::function<void()> action, float time);
    /// Runs action at the end of the current frame, after drawing.
    void NextFrame(std::function<void()> action);
    /// Builds a reward tip under parent pointing at target and filled with rewards; null when the tip
    /// template is missing.
    AwardTip* CreatePreviewRewards(engine::GameObject& parent, engine::GameObject& target, const std::string& rewards,
                                   float offsetY = 0.0f, float offsetX = 0.0f);
    /// Refills and moves an existing tip; nothing for a missing one.
    void ShowPreviewRewards(AwardTip* awardTip, engine::GameObject& parent, engine::GameObject& target,
                            const std::string& rewards, float offsetY = 0.0f, float offsetX = 0.0f);
    /// Pops in the parts under node (rows, then the parts of each row), then calls action.
    void PlayTipAnimation(engine::Transform& node, std::function<void()> action);

    /// The element bound under key when it is a T (GameObject for "Go" names), else null.
    template <class T>
    T* GetItem(std::string_view key) const
    {
        const auto it = ComponentItemsDict.find(std::string(key));
        return it != ComponentItemsDict.end() ? dynamic_cast<T*>(it->second.Get()) : nullptr;
    }
    /// True once the binding has run.
    bool IsBound() const { return isInitGetComponent; }
    /// The ids listed for the bus.
    const std::vector<std::uint32_t>& NotifyList() const { return notifyList; }

protected:
    BaseUI() = default;
    /// A copy is a new screen: it binds, lists and registers again when it is created.
    BaseUI(const BaseUI& other) = default;

    /// The engine's callbacks, routed to the hooks in the order above.
    void Awake() final;
    void Start() final;
    void Update() final;
    void OnDestroy() final;

    /// Creation: SelfObject, OnItemAwake, notification registration. DialogBase extends it.
    virtual void CreationHook();
    /// First frame: OnItemStart, then OneSecondExecute. DialogBase shows itself first.
    virtual void FirstFrameHook();
    /// Destruction: the listed ids' listeners removed, then OnItemDestroy. DialogBase first ends a
    /// close that the destruction cut short.
    virtual void DestructionHook();
    /// The members a screen marks for binding: bind(BtnClose, "BtnClose")(m_Title, "m_Title", "TextTitle").
    virtual void AutoBindingMembers(AutoBinding& /*bind*/) {}

    // What a screen lists, binds and times while it runs; a copy starts without it.
    engine::RuntimeOnly<std::vector<std::uint32_t>> notifyList;
    engine::RuntimeOnly<float> currentTimer;
    engine::RuntimeOnly<std::unordered_map<std::string, engine::Vector3>> _tipAnimationChild;
    engine::RuntimeOnly<AutoBinding::Items> ComponentItemsDict;
    engine::RuntimeOnly<bool> isInitGetComponent;
    // The tip animation's scales, the same for every screen.
    float _maxScale = 1.1f;
    float _defaultScale = 1.0f;

private:
    NotificationDelegate Listener();
    void PlaceTip(AwardTip& tip, engine::GameObject& parent, engine::GameObject& target, const std::string& rewards,
                  float offsetY, float offsetX);
};

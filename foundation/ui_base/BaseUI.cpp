#include "foundation/ui_base/BaseUI.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/tools/UITools.h"

#include <deque>

namespace {

/// One row of the binding table: a name prefix and the element it binds.
struct BindingRule {
    std::string_view prefix;
    engine::Object* (*element)(engine::GameObject& object);
};

template <class T>
engine::Object* ElementOf(engine::GameObject& object)
{
    return object.GetComponent<T>();
}

engine::Object* ObjectItself(engine::GameObject& object) { return &object; }

// In this order; the first prefix a name starts with decides. ":" names are skipped.
const BindingRule kBindingRules[] = {
    {"Btn", &ElementOf<engine::Button>},
    {":", nullptr},
    {"Go", &ObjectItself},
    {"Text", &ElementOf<engine::Label>},
    {"Sc", &ElementOf<engine::ScrollRect>},
    {"Img", &ElementOf<engine::Image>},
    {"RImg", &ElementOf<engine::RawImage>},
    {"Slider", &ElementOf<engine::Slider>},
    {"Toggle", &ElementOf<engine::Toggle>},
    {"Input", &ElementOf<engine::InputField>},
    {"Skeleton", &ElementOf<engine::SkeletonGraphic>},
};

/// The binding key of a name: a button's name up to its first ":", any other whole name.
std::string BindingKey(std::string_view prefix, const std::string& name)
{
    if (prefix == "Btn") {
        return name.substr(0, name.find(':'));
    }
    return name;
}

} // namespace

// ----- lifecycle -----

void BaseUI::Awake() { CreationHook(); }

void BaseUI::Start() { FirstFrameHook(); }

void BaseUI::CreationHook()
{
    SelfObject = &GetGameObject();
    OnItemAwake();
    AddNotify();
    NotificationController& bus = NotificationController::Instance();
    for (const std::uint32_t id : notifyList) {
        bus.RegisterNotify(id, Listener());
    }
}

void BaseUI::FirstFrameHook()
{
    OnItemStart();
    OneSecondExecute();
}

void BaseUI::Update()
{
    currentTimer = currentTimer + engine::Time::DeltaTime();
    OneFrameExecute();
    if (currentTimer > 1.0f) {
        // The excess is dropped: the hook runs at most once a frame.
        currentTimer = 0.0f;
        OneSecondExecute();
    }
}

void BaseUI::OnDestroy() { DestructionHook(); }

void BaseUI::DestructionHook()
{
    // notifyList is read again here: what was added after creation is removed without having been
    // registered, which leaves the bus as it was.
    NotificationController& bus = NotificationController::Instance();
    for (const std::uint32_t id : notifyList) {
        bus.RemoveEventListener(id, Listener());
    }
    OnItemDestroy();
}

NotificationDelegate BaseUI::Listener()
{
    return NotificationDelegate::Of(static_cast<BaseUI*>(this), &BaseUI::HandleNoti);
}

void BaseUI::HandleNoti(const Notification& /*notification*/) {}

// ----- binding -----

void BaseUI::AutoBindingUI()
{
    if (isInitGetComponent) {
        return;
    }
    // Shallower objects first, and at one depth in child order, so the first element met for a key
    // is the shallowest one.
    std::deque<engine::GameObject*> pending{&GetGameObject()};
    while (!pending.empty()) {
        engine::GameObject& object = *pending.front();
        pending.pop_front();
        for (engine::GameObject* child : object.Children()) {
            pending.push_back(child);
        }
        const std::string& name = object.Name();
        for (const BindingRule& rule : kBindingRules) {
            if (!name.starts_with(rule.prefix)) {
                continue;
            }
            if (rule.element != nullptr) {
                if (engine::Object* element = rule.element(object)) {
                    ComponentItemsDict.try_emplace(BindingKey(rule.prefix, name), element);
                }
            }
            break;
        }
    }
    isInitGetComponent = true;
    AutoBinding bind(ComponentItemsDict);
    AutoBindingMembers(bind);
}

// ----- deferred calls -----

void BaseUI::Delay(std::function<void()> action, float time)
{
    StartRoutine(engine::RoutineFrom([action = std::move(action), time]() -> engine::Routine {
        co_await engine::WaitForSeconds(time);
        if (action) {
            action();
        }
    }));
}

void BaseUI::NextFrame(std::function<void()> action)
{
    StartRoutine(engine::RoutineFrom([action = std::move(action)]() -> engine::Routine {
        co_await engine::EndOfFrame();
        if (action) {
            action();
        }
    }));
}

// ----- tip pop-in -----

void BaseUI::PlayTipAnimation(engine::Transform& node, std::function<void()> action)
{
    // The callbacks hold only handles and values: the sequence may outlive this screen.
    struct Part {
        engine::Ref<engine::Transform> transform;
        engine::Vector3 rest;
    };
    _tipAnimationChild.clear();
    std::vector<std::vector<Part>> rows;
    for (engine::GameObject* row : UITools::GetPartAll(node)) {
        std::vector<Part> parts;
        for (engine::GameObject* part : UITools::GetPartAll(row->GetTransform())) {
            engine::Transform& transform = part->GetTransform();
            _tipAnimationChild[part->Name()] = transform.LocalScale();
            parts.push_back(Part{&transform, transform.LocalScale()});
            transform.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
        rows.push_back(std::move(parts));
    }
    const float maxScale = _maxScale;
    const float defaultScale = _defaultScale;
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(engine::Tweens::TargetOf(node));
    for (const auto& parts : rows) {
        if (parts.empty()) {
            continue;
        }
        const Part first = parts.front();
        const std::vector<Part> others(parts.begin() + 1, parts.end());
        // The parts after the first follow it at 0.15 s, 0.25 s, ... each on its own sequence.
        sequence.AppendCallback([others, maxScale, defaultScale] {
            for (std::size_t i = 0; i < others.size(); ++i) {
                if (engine::Transform* part = others[i].transform.Get()) {
                    engine::Sequence& step = engine::Tweens::NewSequence();
                    step.SetTarget(engine::Tweens::TargetOf(*part));
                    step.AppendInterval(static_cast<float>(i + 1) * 0.1f + 0.05f);
                    step.Append(engine::Tweens::Scale(*part, others[i].rest * maxScale, 0.3f));
                    step.Append(engine::Tweens::Scale(*part, others[i].rest * defaultScale, 0.15f));
                }
            }
        });
        sequence.Append(engine::Tweens::Scale(*first.transform, first.rest * maxScale, 0.3f));
        sequence.AppendCallback([first, defaultScale] {
            if (engine::Transform* part = first.transform.Get()) {
                engine::Tweens::Scale(*part, first.rest * defaultScale, 0.15f);
            }
        });
    }
    sequence.OnComplete([action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

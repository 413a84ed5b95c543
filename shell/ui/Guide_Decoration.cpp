/*
 * Walks the player through one tap on a given button. Show loads the overlay and passes the target
 * to Init; Start then launches Run, which does the visible work and ends by destroying the
 * overlay. mClickFlag links the two sides: Run raises it and polls it, the copied button's click
 * lowers it. Init relies on Awake having bound the mask, and Run on Init having set the target.
 */
#include "shell/ui/Guide_Decoration.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ResourceRequest.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

void Guide_Decoration::Show(engine::Ref<engine::Transform> target)
{
    engine::ResourceRequest request = engine::LoadResourceAsync(kTemplatePath);
    request.operation.OnCompleted([target](const engine::AsyncOperation& operation) {
        if (!operation.Succeeded()) {
            return;
        }
        engine::RectTransform* root = UIManager::Instance().Root();
        engine::GameObject* overlay =
            engine::Instantiate(kTemplatePath, root != nullptr ? &root->GetGameObject() : nullptr);
        if (overlay == nullptr) {
            return;
        }
        if (auto* guide = overlay->GetComponent<Guide_Decoration>()) {
            guide->Init(target);
        }
    });
}

void Guide_Decoration::Init(engine::Ref<engine::Transform> target)
{
    mTarget = target;
    // Starting from zero alpha lets the fade in Run darken the screen gradually.
    if (m_Mask) {
        m_Mask->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void Guide_Decoration::Awake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* mask = self.FindChild("Mask")) {
        m_Mask = mask->GetComponent<engine::Image>();
    }
    if (engine::GameObject* finger = self.FindChild("ImgFinger")) {
        m_ImgFinger = finger->GetComponent<engine::Image>();
    }
    if (engine::GameObject* buttonRoot = self.FindChild("ButtonRoot")) {
        m_ButtonRoot = &buttonRoot->GetTransform();
    }
}

void Guide_Decoration::Start() { StartRoutine(Run()); }

engine::Routine Guide_Decoration::Run()
{
    engine::Button* button = mTarget ? mTarget->GetGameObject().GetComponent<engine::Button>() : nullptr;
    // With nothing to point at, the guide still reports its finish, so listeners of the event are
    // not left waiting.
    if (button == nullptr || !m_ButtonRoot) {
        AppArchitecture::Interface().SendEvent(EvtGuideFinish{GuideType::Decoration});
        engine::Destroy(GetGameObject());
        co_return;
    }
    engine::GameObject* copy = engine::Instantiate(button->GetGameObject(), &m_ButtonRoot->GetGameObject());
    engine::Ref<engine::Button> real = button;
    if (copy != nullptr) {
        copy->GetTransform().SetPosition(mTarget->Position());
        if (auto* copyButton = copy->GetComponent<engine::Button>()) {
            // The copy's own handlers are dropped first; the real button's handlers then run once
            // per tap, through real.
            copyButton->OnClick().Clear();
            copyButton->OnClick().Subscribe([this, real] {
                mClickFlag = 0;
                if (real) {
                    real->OnClick().Invoke();
                }
            });
        }
    }
    mClickFlag = 1;
    if (copy != nullptr && m_ImgFinger) {
        const engine::Vector3 p = copy->GetTransform().Position();
        engine::Transform& finger = m_ImgFinger->GetTransform();
        // For a copy at (1, 2) the finger swings between (1.3, 1.7) and (1.1, 1.9), half a second
        // each way.
        finger.SetPosition(engine::Vector3(p.x + 0.3f, p.y - 0.3f, p.z));
        engine::Tweens::Move(finger, engine::Vector3(p.x + 0.1f, p.y - 0.1f, p.z), 0.5f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (m_Mask) {
        engine::Tweens::Fade(*m_Mask, 0.5f, 0.3f);
    }
    // Lasts as long as the fade. A tap during this wait has already cleared the flag, so the loop
    // below ends at once.
    co_await engine::WaitForSeconds(0.3f);
    while (mClickFlag != 0) {
        co_await engine::NextFrame();
    }
    AppArchitecture::Interface().SendEvent(EvtGuideFinish{GuideType::Decoration});
    engine::Destroy(GetGameObject());
}

#pragma once
// How the editor's panels find their controls (depth-first below the panel, by name or "a/b" path,
// first match, inactive objects included) and act on ones that may be missing from the template.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/tools/EngineExtension.h"

#include <string>
#include <string_view>
#include <utility>

namespace EditorControls {

inline engine::GameObject* FindUnder(const engine::Transform& transform, std::string_view path)
{
    engine::Transform* found = EngineExtension::FindChildByChild(transform, path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

/// The T on the object found by FindUnder; empty when there is none.
template <class T>
engine::Ref<T> ControlUnder(const engine::Transform& transform, std::string_view path)
{
    engine::GameObject* object = FindUnder(transform, path);
    return engine::Ref<T>(object != nullptr ? object->GetComponent<T>() : nullptr);
}

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object) {
        object->SetActive(active);
    }
}

template <class T>
void SetActive(const engine::Ref<T>& component, bool active)
{
    if (component) {
        component->GetGameObject().SetActive(active);
    }
}

template <class Handler>
void OnClick(const engine::Ref<engine::Button>& button, Handler handler)
{
    if (button) {
        button->OnClick().Subscribe(std::move(handler));
    }
}

template <class Handler>
void OnEndEdit(const engine::Ref<engine::InputField>& input, Handler handler)
{
    if (input) {
        input->OnEndEdit().Subscribe(std::move(handler));
    }
}

inline void SetText(const engine::Ref<engine::InputField>& input, const std::string& text)
{
    if (input) {
        input->SetTextWithoutNotify(text);
    }
}

} // namespace EditorControls

#pragma once
// How the editor's panels find their controls (the screens' one search below the panel, Lookup: by
// name or "a/b" path, first match, inactive objects included) and act on ones the template may lack.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/ui_base/Bind.h"

#include <string>
#include <string_view>
#include <utility>

namespace EditorControls {

inline engine::GameObject* FindUnder(const engine::Transform& transform, std::string_view path)
{
    return Lookup<engine::GameObject>(transform, path);
}

/// The T on the object found by FindUnder; empty when there is none.
template <class T>
engine::Ref<T> ControlUnder(const engine::Transform& transform, std::string_view path)
{
    return engine::Ref<T>(Lookup<T>(transform, path));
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

/*
 * Binds the parts of a two-state switch by path and turns button clicks into state changes. Awake
 * subscribes to the button, and each click runs through OnClick into SetState, which swaps the
 * images and raises the event.
 */
#include "foundation/components/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

// Awake reads the paths by position, so this order must match its indices 0 to 5.
constexpr const char* kFields[6] = {"ImgHandle", "ImgOn", "ImgOff", "TxtOn", "TxtOff", "TxtTitle"};

template <class T>
T* Below(engine::GameObject& object, const std::string& path)
{
    engine::GameObject* found = path.empty() ? nullptr : object.Find(path);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

} // namespace

void ToggleButton::ReadTemplate(engine::TemplateReader& reader, ToggleButton& toggle)
{
    for (int i = 0; i < 6; ++i) {
        reader(kFields[i], toggle.m_Fields.paths[i]);
    }
}

void ToggleButton::Awake()
{
    engine::GameObject& self = GetGameObject();
    ImgHandle = Below<engine::Image>(self, m_Fields.paths[0]);
    ImgOn = Below<engine::Image>(self, m_Fields.paths[1]);
    ImgOff = Below<engine::Image>(self, m_Fields.paths[2]);
    TxtOn = Below<engine::Label>(self, m_Fields.paths[3]);
    TxtOff = Below<engine::Label>(self, m_Fields.paths[4]);
    TxtTitle = Below<engine::Label>(self, m_Fields.paths[5]);
    if (auto* button = self.GetComponent<engine::Button>()) {
        // The callback tests a Ref, so a click arriving after this component is gone does nothing.
        engine::Ref<ToggleButton> toggle(this);
        m_Runtime.click = button->OnClick().Subscribe([toggle] {
            if (toggle) {
                toggle->OnClick();
            }
        });
    }
}

void ToggleButton::SetState(bool isOn)
{
    // Stored before the event is raised, so a listener that asks IsOn sees the new value. Setting
    // the same state again still raises the event.
    m_isOn = isOn;
    if (ImgOn) {
        ImgOn->GetGameObject().SetActive(isOn);
    }
    if (ImgOff) {
        ImgOff->GetGameObject().SetActive(!isOn);
    }
    Toggle.Invoke(isOn);
}

void ToggleButton::OnClick() { SetState(!m_isOn); }

/*
 * Shows the boost time and the on or off sprite on a HUD button. The label and the image are
 * looked up at first use and kept, and a missing one leaves that part of the display unchanged.
 */
#include "ant_view/game/AntBoostButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

void AntBoostButton::ReadTemplate(engine::TemplateReader& reader, AntBoostButton& button)
{
    reader("onSprite", button.onSprite);
    reader("offSprite", button.offSprite);
}

std::string AntBoostButton::FormatTime(float seconds)
{
    // Rounding up keeps a started second on show: 59.2 becomes 60 and reads "1:00", 0.3 reads
    // "0:01", and a negative time reads "0:00".
    const int s = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
    return engine::Format("{0}:{1:D2}", s / 60, s % 60);
}

void AntBoostButton::SetTimeDisplay(float seconds)
{
    if (!_timeText) {
        if (engine::GameObject* text = GetGameObject().Find("speedTime/timeText")) {
            _timeText = engine::Ref<engine::Label>(text->GetComponent<engine::Label>());
        }
    }
    if (engine::Label* label = _timeText.Get()) {
        label->SetText(FormatTime(seconds));
    }
}

void AntBoostButton::SetVisual(bool on)
{
    if (!_image) {
        _image = engine::Ref<engine::Image>(GetGameObject().GetComponent<engine::Image>());
    }
    // The state is kept even when there is no image to show it.
    _isOn = on;
    if (engine::Image* image = _image.Get()) {
        image->SetSprite(engine::Sprites::Named(on ? onSprite : offSprite));
    }
}

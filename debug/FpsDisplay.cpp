/*
 * Sums a rate for each frame in Update, turns the sum into a whole-number mean when the interval
 * runs out, and keeps drawing the last mean from LateUpdate until the next one.
 */
#include "debug/FpsDisplay.h"

#include "engine/core/Time.h"
#include "engine/render/Gui.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

#include <cmath>
#include <string>

void FpsDisplay::ReadTemplate(engine::TemplateReader& reader, FpsDisplay& display)
{
    reader("updateInterval", display.updateInterval);
}

void FpsDisplay::Start() { timeLeft = updateInterval; }

void FpsDisplay::Update() { CountFrame(engine::Time::DeltaTime(), engine::Time::TimeScale()); }

void FpsDisplay::CountFrame(float seconds, float timeScale)
{
    // The negated test also skips NaN and negative times.
    if (!(seconds > 0.0f)) {
        return;
    }
    timeLeft -= seconds;
    // Frames weigh the same whatever their length: at scale 1, frames of 0.01 s and 0.03 s add 100
    // and 33.3, so the result is 67.
    accum += timeScale / seconds;
    ++frames;
    if (timeLeft <= 0.0f) {
        // Halves go to the even neighbour, as the rate was always rounded.
        fps = static_cast<std::int32_t>(std::nearbyint(accum / static_cast<float>(frames)));
        timeLeft = updateInterval;
        accum = 0.0f;
        frames = 0;
    }
}

std::string FpsDisplay::Text() const { return engine::Format("{0:F2} FPS", fps); }

void FpsDisplay::LateUpdate()
{
    engine::GuiStyle style;
    style.fontSize = 40.0f;
    style.textColor = engine::Color(1, 0, 0, 1);
    engine::Gui::Label(engine::Rect(0, 0, 100, 50), Text(), style);
}

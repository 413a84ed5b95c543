#pragma once
// FpsDisplay: the frame-rate label of the developer panel. It averages the frame rate over each
// measurement interval and draws it with the immediate-mode GUI every frame.

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class TemplateReader;
}

/// Frames per second, measured every updateInterval seconds.
class FpsDisplay : public engine::Component {
public:
    float updateInterval = 1.0f;
    float accum = 0.0f;
    std::int32_t frames = 0;
    float timeLeft = 0.0f;
    std::int32_t fps = 0;

    /// Counts one frame of that many seconds at that time scale; a frame of no time is skipped (the
    /// rate would divide by it).
    void CountFrame(float seconds, float timeScale);
    /// The label's text.
    std::string Text() const;

    /// Template field: updateInterval.
    static void ReadTemplate(engine::TemplateReader& reader, FpsDisplay& display);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

/*
 * Turns the texts of --tap into queued mouse input. Add parses a text into m_Taps, keyed by frame;
 * QueueFrame, meant to be called for one frame after the other and before each tick, looks up the
 * taps of its frame and queues them. Every call first releases what the call before it pressed,
 * remembered in m_Held, so a press lasts one frame. The taps of LastFrame are therefore released
 * only by one more QueueFrame call after it.
 */
#include "apps/antgame/TapScript.h"

#include "ant_view/game/AntGameNode.h"
#include "ant_view/game/PlayerInput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TapTargets.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/text/Parse.h"

namespace {

// The game's own rule for presses on the HUD: they reach the level's boxes behind it.
bool LetsSceneTapThrough(const engine::GameObject& uiElement)
{
    // The chain is looked up anew for each question; if the root, its component or its input is
    // missing, the answer is no and the UI element is not seen through.
    const engine::GameObject* root = engine::GameObject::FindActive("AntGameNode");
    const AntGameNode* node = root != nullptr ? root->GetComponent<AntGameNode>() : nullptr;
    const PlayerInput* input = node != nullptr ? node->Input() : nullptr;
    return input != nullptr && input->LetsSceneTapThrough(uiElement);
}

// "120,640" -> the pixel; false for anything else.
bool ParsePixel(std::string_view text, engine::Vector2& pixel)
{
    const std::size_t comma = text.find(',');
    int x = 0;
    int y = 0;
    // A comma alone does not make a pixel: both sides must parse and be zero or more. Otherwise
    // pixel stays untouched and the caller keeps the text as a path.
    if (comma == std::string_view::npos || !engine::TryParseInt(text.substr(0, comma), x) ||
        !engine::TryParseInt(text.substr(comma + 1), y) || x < 0 || y < 0) {
        return false;
    }
    pixel = engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

std::string FrameText(int frame) { return " in frame " + std::to_string(frame); }

} // namespace

bool TapScript::Add(std::string_view text)
{
    // The last '@' splits the text, so a path may hold one itself: "A@B@12" is the path "A@B" in
    // frame 12.
    const std::size_t at = text.rfind('@');
    int frame = 0;
    if (at == std::string_view::npos || at == 0 || !engine::TryParseInt(text.substr(at + 1), frame) || frame < 1) {
        return false;
    }
    Tap tap;
    tap.path = std::string(text.substr(0, at));
    engine::Vector2 pixel;
    // The text stays in path for a pixel tap too, where it serves the log line; whether pixel is
    // set decides how QueueFrame aims.
    if (ParsePixel(tap.path, pixel)) {
        tap.pixel = pixel;
    }
    m_Taps.emplace(frame, std::move(tap));
    return true;
}

int TapScript::LastFrame() const { return m_Taps.empty() ? 0 : m_Taps.rbegin()->first; }

void TapScript::Press(const engine::Vector2& point)
{
    // The position goes first so that the button goes down at the point.
    engine::Input::QueueMousePosition(point);
    engine::Input::QueueMouseButton(0, true);
    m_Held.push_back(point);
}

void TapScript::QueueFrame(int frame)
{
    // With several taps in one frame the mouse is left at the last of them, so each release moves
    // it back to its own point first.
    for (const engine::Vector2& point : m_Held) {
        engine::Input::QueueMousePosition(point);
        engine::Input::QueueMouseButton(0, false);
    }
    m_Held.clear();
    const auto [first, last] = m_Taps.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        const Tap& tap = it->second;
        // On a screen 1000 high, "120,640" becomes the point (120.5, 359.5). The two lookups only
        // feed the log line: the press is sent whatever lies there.
        if (tap.pixel) {
            // Pixel centres; the screen counts rows from the bottom.
            const engine::Vector2 point(tap.pixel->x + 0.5f,
                                        static_cast<float>(engine::Screen::Height()) - tap.pixel->y - 0.5f);
            const engine::GameObject* hit = engine::TapTargets::ObjectAt(point);
            const engine::GameObject* behind = engine::TapTargets::SceneObjectAt(point, LetsSceneTapThrough);
            std::string landed = hit != nullptr ? "\"" + engine::TapTargets::TapPathOf(*hit) + "\"" : "nothing";
            if (behind != nullptr && behind != hit) {
                landed += " and, behind it, on \"" + engine::TapTargets::TapPathOf(*behind) + "\"";
            }
            engine::Log::Info("antgame: --tap " + tap.path + FrameText(frame) + " lands on " + landed);
            Press(point);
            continue;
        }
        const engine::GameObject* target = engine::TapTargets::FindActive(tap.path);
        const engine::TapTargets::TapAim aim =
            target != nullptr ? engine::TapTargets::Aim(*target, LetsSceneTapThrough) : engine::TapTargets::TapAim{};
        if (!aim.point) {
            engine::Log::Warning("antgame: --tap: no object on screen at \"" + tap.path + "\"" + FrameText(frame));
            continue;
        }
        // A miss is a warning only; the press still goes to the aimed point.
        if (const auto warning = engine::TapTargets::MissWarning(tap.path, aim)) {
            engine::Log::Warning("antgame: --tap: " + *warning + FrameText(frame));
        }
        Press(*aim.point);
    }
}

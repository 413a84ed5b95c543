#pragma once
// A state-machine animator reduced to what the game asks of it: which state it was told to play and
// at what speed. Nothing moves.

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {

class TemplateReader;

/// Plays states by name. Template fields: "state" (the state it starts in), "speed".
class Animator final : public Component {
public:
    Animator() = default;
    Animator(const Animator& other) = default;

    /// Switches to the state, from its start.
    void Play(std::string_view state);
    /// The state it was last told to play ("" before any).
    const std::string& CurrentState() const;
    /// How many times Play was called, so tests can see a replay of the same state.
    int PlayCount() const;
    float Speed() const;
    void SetSpeed(float speed);

    static void ReadTemplate(TemplateReader& reader, Animator& component);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::string state;
        float speed = 1.f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    int m_PlayCount = 0;
};

} // namespace engine

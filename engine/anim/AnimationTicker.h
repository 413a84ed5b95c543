#pragma once
// What the animation clock advances: anything with its own animation time.

namespace engine {

/// Advanced by the AnimationClock once per frame while its owning component is active and enabled.
class AnimationTicker {
public:
    /// Runs on unscaled time (the game's time scale does not slow it) when true.
    bool UsesUnscaledTime() const { return m_Fields.unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_Fields.unscaledTime = unscaled; }

    /// What a template sets ("unscaledTime"); a copy takes all of it.
    struct Fields {
        bool unscaledTime = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

protected:
    AnimationTicker() = default;
    AnimationTicker(const AnimationTicker&) = default;
    AnimationTicker& operator=(const AnimationTicker&) = default;
    virtual ~AnimationTicker() = default;

    /// Advances by this frame's time (scaled or not, as asked).
    virtual void AnimationTick(float dt) = 0;

    Fields m_Fields;

private:
    friend class AnimationClock;
};

} // namespace engine

#pragma once
// The decoration guide's overlay ("Game/Guide/Guide_Decoration"): darkens the screen, shows a copy of
// the target button above the darkening with a pointing finger, and ends when the player taps the copy,
// which also runs the real button's click.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Transform;
class TemplateReader;
} // namespace engine

class Guide_Decoration : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Game/Guide/Guide_Decoration";

    /// Loads the overlay asynchronously; once loaded, builds it under the UI root and calls Init(target).
    static void Show(engine::Ref<engine::Transform> target);
    /// Points at target; the mask starts fully transparent.
    void Init(engine::Ref<engine::Transform> target);

    static void ReadTemplate(engine::TemplateReader&, Guide_Decoration&) {}

    /// 1 while waiting for the tap.
    int ClickFlag() const { return mClickFlag; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Run();

    engine::Ref<engine::Image> m_Mask;
    engine::Ref<engine::Image> m_ImgFinger;
    engine::Ref<engine::Transform> m_ButtonRoot;
    engine::Ref<engine::Transform> mTarget;
    int mClickFlag = 0;
};

#pragma once
// FadeGroup: fades a whole subtree (alpha), and can make it ignore taps (blocks raycasts off: taps
// fall through to what lies behind) or refuse interaction (controls inside act disabled). Groups
// combine down the tree until one ignores its parents.

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class TemplateReader;

/// Alpha and input switches for a subtree.
class FadeGroup : public Component {
public:
    FadeGroup() = default;
    FadeGroup(const FadeGroup& other) = default;

    float Alpha() const { return m_Alpha; }
    /// Sets the alpha, clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    /// False when an enabled group at or above the object has blocks raycasts off.
    static bool AllowsRaycasts(const GameObject& object);
    /// False when an enabled group at or above the object is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    /// Product of the enabled groups' alphas at and above the object.
    static float CombinedAlpha(const GameObject& object);

    /// Template fields: alpha, interactable, blocksRaycasts, ignoreParentGroups.
    static void ReadTemplate(TemplateReader& reader, FadeGroup& group);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace engine

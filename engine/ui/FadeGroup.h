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

    float Alpha() const { return m_Fields.alpha; }
    /// Sets the alpha, clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Fields.interactable; }
    void SetInteractable(bool value) { m_Fields.interactable = value; }
    bool BlocksRaycasts() const { return m_Fields.blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_Fields.blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return m_Fields.ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_Fields.ignoreParentGroups = value; }

    /// False when an enabled group at or above the object has blocks raycasts off.
    static bool AllowsRaycasts(const GameObject& object);
    /// False when an enabled group at or above the object is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    /// Product of the enabled groups' alphas at and above the object.
    static float CombinedAlpha(const GameObject& object);

    /// Template fields: alpha, interactable, blocksRaycasts, ignoreParentGroups.
    static void ReadTemplate(TemplateReader& reader, FadeGroup& group);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool ignoreParentGroups = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine

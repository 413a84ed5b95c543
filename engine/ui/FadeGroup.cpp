/*
 * Answers whether an object can be hit or used, and how opaque it is, from the enabled fade groups
 * on it and its ancestors. The three queries share one upward walk and differ in their visitor:
 * the two switches stop at the first refusal, while alpha multiplies through to the end. Nothing
 * is cached, so a call sees the groups as they are at that moment.
 */
#include "engine/ui/FadeGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {

// Walks the groups from the object up; visit returns false to stop.
template <class F>
void ForEachGroup(const GameObject& object, F visit)
{
    bool done = false;
    for (const GameObject* node = &object; node != nullptr && !done; node = node->Parent()) {
        bool stop = false;
        node->ForEachComponent<FadeGroup>([&](const FadeGroup& group) {
            if (done || !group.Enabled()) {
                return;
            }
            if (!visit(group)) {
                done = true;
                return;
            }
            stop = stop || group.IgnoreParentGroups();
        });
        // Parents are cut off only after the whole object has been visited, so a second group
        // beside the one ignoring them still counts.
        done = done || stop;
    }
}

} // namespace

void FadeGroup::SetAlpha(float alpha) { m_Fields.alpha = Mathf::Clamp01(alpha); }

bool FadeGroup::AllowsRaycasts(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const FadeGroup& group) {
        allowed = group.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

bool FadeGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const FadeGroup& group) {
        allowed = group.Interactable();
        return allowed;
    });
    return allowed;
}

float FadeGroup::CombinedAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    ForEachGroup(object, [&](const FadeGroup& group) {
        // A panel at 0.5 inside a window at 0.5 comes out at 0.25.
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

void FadeGroup::ReadTemplate(TemplateReader& reader, FadeGroup& group)
{
    reader("alpha", group.m_Fields.alpha)("interactable", group.m_Fields.interactable)("blocksRaycasts",
                                                                                       group.m_Fields.blocksRaycasts);
    reader("ignoreParentGroups", group.m_Fields.ignoreParentGroups);
    // The reader fills the field directly, bypassing the clamp in SetAlpha.
    group.m_Fields.alpha = Mathf::Clamp01(group.m_Fields.alpha);
}

} // namespace engine

/*
 * Keeps the changeable pose of one skeleton beside a shared description that it only reads.
 * Construction and the setup-pose calls copy the bones and slots out of the description in list
 * order, so index i here is index i there, and parent indices stay usable. Lookups by name scan
 * those copies and hand out pointers into them, which callers use to change the pose in place.
 * Skin, scale and tint live outside the two lists: a pose reset leaves them alone, and scale
 * enters only when a position or the bounds are asked for.
 */
#include "engine/anim/Skeleton.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The description must not be null, since filling the pose reads it at once. "default" is set
// without a check because SkeletonData::Parse puts that skin in each description it returns.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_Data(std::move(data)), m_Skin("default")
{
    SetToSetupPose();
}

const SkeletonData& Skeleton::Data() const { return *m_Data; }

const std::string& Skeleton::SkinName() const { return m_Skin; }

bool Skeleton::SetSkin(std::string_view name)
{
    const std::string_view wanted = name.empty() ? std::string_view("default") : name;
    if (!m_Data->HasSkin(wanted)) {
        Log::Warning("[Skeleton] " + m_Data->Name() + ": no skin \"" + std::string(wanted) + "\"");
        return false;
    }
    // Assigned only after the check, so a refused name leaves the skin in use as it was.
    m_Skin = std::string(wanted);
    return true;
}

SkeletonSlot* Skeleton::FindSlot(std::string_view name)
{
    const auto found =
        std::find_if(m_Slots.begin(), m_Slots.end(), [&](const SkeletonSlot& s) { return s.name == name; });
    return found == m_Slots.end() ? nullptr : &*found;
}

const SkeletonSlot* Skeleton::FindSlot(std::string_view name) const
{
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

const std::vector<SkeletonSlot>& Skeleton::Slots() const { return m_Slots; }

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment)
{
    SkeletonSlot* found = FindSlot(slot);
    if (found == nullptr) {
        return false;
    }
    // The name is stored unchecked; nothing here compares it with the description.
    found->attachment = std::string(attachment);
    return true;
}

SkeletonBone* Skeleton::FindBone(std::string_view name)
{
    const auto found =
        std::find_if(m_Bones.begin(), m_Bones.end(), [&](const SkeletonBone& b) { return b.name == name; });
    return found == m_Bones.end() ? nullptr : &*found;
}

const SkeletonBone* Skeleton::FindBone(std::string_view name) const
{
    return const_cast<Skeleton*>(this)->FindBone(name);
}

SkeletonBone* Skeleton::BoneAt(int index)
{
    return index >= 0 && index < static_cast<int>(m_Bones.size()) ? &m_Bones[index] : nullptr;
}

const SkeletonBone* Skeleton::BoneAt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Bones.size()) ? &m_Bones[index] : nullptr;
}

// Adds the unscaled offsets up the parent chain and scales the sum once. A bone at (1, 2) under a
// root at (3, 0) with scale (2, 1) gives (8, 2).
Vector2 Skeleton::BoneSkeletonPosition(const SkeletonBone& bone) const
{
    Vector2 position = bone.position;
    // Parents come before their children, so the walk up always ends.
    for (int parent = bone.parent; parent >= 0; parent = m_Bones[parent].parent) {
        position += m_Bones[parent].position;
    }
    return {position.x * m_ScaleX, position.y * m_ScaleY};
}

float Skeleton::ScaleX() const { return m_ScaleX; }

float Skeleton::ScaleY() const { return m_ScaleY; }

void Skeleton::SetScale(float x, float y)
{
    m_ScaleX = x;
    m_ScaleY = y;
}

const Color& Skeleton::GetColor() const { return m_Color; }

void Skeleton::SetColor(const Color& color) { m_Color = color; }

// A negative scale swaps the edges, so they are sorted again. With x -1, width 4 and scale -2 the
// edges come out as 2 and -6, and the result runs from -6 to 2.
Rect Skeleton::Bounds() const
{
    const Rect& setup = m_Data->Bounds();
    const float x0 = setup.x * m_ScaleX;
    const float x1 = (setup.x + setup.width) * m_ScaleX;
    const float y0 = setup.y * m_ScaleY;
    const float y1 = (setup.y + setup.height) * m_ScaleY;
    return Rect::MinMaxRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Rebuilds the list, so pointers obtained earlier from FindBone or BoneAt must not be used
// afterwards.
void Skeleton::SetBonesToSetupPose()
{
    m_Bones.clear();
    for (const SkeletonBoneData& bone : m_Data->Bones()) {
        m_Bones.push_back({bone.name, bone.parent, bone.position});
    }
}

void Skeleton::SetSlotsToSetupPose()
{
    m_Slots.clear();
    for (const SkeletonSlotData& slot : m_Data->Slots()) {
        // The values fill SkeletonSlot by position. Its members must keep this order: name and
        // attachment are both strings, so swapping them would still compile.
        m_Slots.push_back({slot.name, slot.bone, slot.attachment, slot.color});
    }
}

} // namespace engine

#pragma once
// The pose of one skeleton made from a description: skin, slot colours and attachments, bone positions,
// scale and tint, each resettable to the setup pose.

#include "engine/anim/SkeletonData.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A slot of a posed skeleton: what it shows and in which colour.
struct SkeletonSlot {
    std::string name;
    int bone = 0;
    /// The attachment shown; empty shows nothing.
    std::string attachment;
    Color color = Color::White();
};

/// A bone of a posed skeleton, positioned relative to its parent.
struct SkeletonBone {
    std::string name;
    int parent = -1;
    Vector2 position;
};

/// The state of a skeleton the game reads and sets. Starts in the setup pose with the default skin.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    /// The description it was made from.
    const SkeletonData& Data() const;

    /// The skin in use.
    const std::string& SkinName() const;
    /// Switches to the skin ("" means "default"); false (and a warning) for a skin the skeleton lacks,
    /// which keeps the current one.
    bool SetSkin(std::string_view name);

    /// The slot of that name, or null.
    SkeletonSlot* FindSlot(std::string_view name);
    const SkeletonSlot* FindSlot(std::string_view name) const;
    /// All slots in drawing order.
    const std::vector<SkeletonSlot>& Slots() const;
    /// Shows the attachment in the slot (empty: nothing); false when the slot does not exist.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    /// The bone of that name, or null.
    SkeletonBone* FindBone(std::string_view name);
    const SkeletonBone* FindBone(std::string_view name) const;
    /// The bone at an index of the description's bone list, or null.
    SkeletonBone* BoneAt(int index);
    const SkeletonBone* BoneAt(int index) const;
    /// The bone's position in skeleton space (parents' positions added, skeleton scale applied).
    Vector2 BoneSkeletonPosition(const SkeletonBone& bone) const;

    /// Scale along x and y (a negative x mirrors).
    float ScaleX() const;
    float ScaleY() const;
    void SetScale(float x, float y);
    /// Colour multiplied into everything drawn.
    const Color& GetColor() const;
    void SetColor(const Color& color);
    /// The description's bounds under the current scale.
    Rect Bounds() const;

    /// Bones and slots back to the setup pose.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

private:
    std::shared_ptr<const SkeletonData> m_Data;
    std::string m_Skin;
    std::vector<SkeletonSlot> m_Slots;
    std::vector<SkeletonBone> m_Bones;
    float m_ScaleX = 1.f;
    float m_ScaleY = 1.f;
    Color m_Color = Color::White();
};

} // namespace engine

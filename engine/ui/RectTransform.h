#pragma once
// RectTransform: the placement of a UI object as a rectangle inside its parent's rectangle. Anchors
// (0..1 of the parent's rectangle) pin its corners, the pivot is the point it turns and scales about,
// the size delta is what it adds to the size the anchors give, and the anchored position is where its
// pivot sits relative to the anchors. The anchored position and size delta are kept when the parent's
// rectangle changes (children stretch and move with it), as UI templates expect.

#include "engine/core/ComponentFields.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;

namespace LayoutRebuilder {
struct Marks;
}

/// The rectangle placement of a UI object.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;
    std::unique_ptr<Transform> CloneTransform() const override { return std::make_unique<RectTransform>(*this); }

    /// The object's RectTransform, or null when it has a plain Transform.
    static RectTransform* Of(const GameObject& object);
    /// Creates a UI object (active, centred, 100 x 100) under parent, or a root when null.
    static RectTransform& CreateObject(std::string name, GameObject* parent = nullptr);

    const Vector2& AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(const Vector2& anchor);
    const Vector2& AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(const Vector2& anchor);
    const Vector2& Pivot() const { return m_Pivot; }
    void SetPivot(const Vector2& pivot);
    const Vector2& SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(const Vector2& size);
    /// Where the pivot sits relative to the anchor point.
    const Vector2& AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(const Vector2& position);
    /// The anchored position with the local z.
    Vector3 AnchoredPosition3D() const { return {m_AnchoredPosition.x, m_AnchoredPosition.y, LocalPosition().z}; }
    void SetAnchoredPosition3D(const Vector3& position);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offset);

    /// The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    /// Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Pins the rectangle to one edge of the parent at a distance, with a size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// Corners in local space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// The same corners in world space.
    std::array<Vector3, 4> GetWorldCorners() const;

    /// The parent's RectTransform, or null.
    RectTransform* ParentRect() const;
    /// The parent's rectangle (zero at the origin without a rect parent).
    Rect ParentRectangle() const;

    void SetLocalPosition(const Vector3& position) override;
    void OnParentChanged() override;
    void OnHierarchyChanged() override;

    /// Reads a template "rect" block: anchorMin, anchorMax, pivot, anchoredPosition ([x, y] or [x, y, z]),
    /// sizeDelta, offsetMin, offsetMax, scale (number or list), euler or rotation.
    static bool ReadTemplateBlock(GameObject& object, const Json& block, std::string& error);

private:
    friend struct LayoutRebuilder::Marks;

    // Whether the rectangle waits in the layout rebuilder's list; a copy is not listed.
    struct LayoutMark {
        bool set = false;
    };

    /// The anchor point (anchors blended by the pivot) in the parent's local space.
    Vector2 AnchorReference() const;
    /// Puts the local position where the anchored position says, then does the same for the children.
    void Realign();
    void RealignChildren();

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    Vector2 m_AnchoredPosition;
    RuntimeOnly<LayoutMark> m_LayoutMarked;
    // The rectangle, computed from the parent's, kept while no transform changes (see ChangeCount).
    struct KeptRect {
        std::uint64_t changeCount = 0;
        Rect rect;
    };
    mutable RuntimeOnly<KeptRect> m_Rect;
};

} // namespace engine

/*
 * Turns a posed skeleton into one UI mesh and ties its playback to the component's life. Awake
 * builds the skeleton through SkeletonHolder, OnEnable and OnDisable put the graphic on the
 * animation clock and take it off, and each tick goes on to TickSkeleton. OnPopulateMesh walks the
 * slots, resolves each attachment to a sprite and adds a quad at its bone. In doing so it sets
 * m_Sheet, which SheetSprite returns, so that value is null until a mesh with a drawable slot has
 * been built.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/VertexHelper.h"

#include "engine/anim/AnimationClock.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {

// "Spine/vacuum" gives "vacuum", and a path without a slash comes back whole. The result points
// into the caller's text and must not outlive it.
std::string_view LastSegment(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::shared_ptr<const Sprite> SkeletonGraphic::AttachmentSprite(std::string_view attachment) const
{
    const Skeleton* skeleton = GetSkeleton();
    if (skeleton == nullptr || attachment.empty()) {
        return nullptr;
    }
    // With data path "Spine/vacuum", skin "red" and attachment "body", this tries
    // "vacuum/red/body" and then "vacuum/body", so a skin needs sprites only where it differs.
    const std::string name(LastSegment(DataPath()));
    const std::string& skin = skeleton->SkinName();
    if (!skin.empty() && skin != "default") {
        if (auto sprite = Sprites::Find(name + "/" + skin + "/" + std::string(attachment))) {
            return sprite;
        }
    }
    return Sprites::Find(name + "/" + std::string(attachment));
}

const Sprite* SkeletonGraphic::SheetSprite() const { return m_Sheet.get(); }

std::shared_ptr<const Sprite> SkeletonGraphic::UpcomingSheetSprite() const
{
    // The sheet of the first slot that draws, as the mesh takes it.
    if (const Skeleton* skeleton = GetSkeleton()) {
        for (const SkeletonSlot& slot : skeleton->Slots()) {
            std::shared_ptr<const Sprite> sprite = AttachmentSprite(slot.attachment);
            // The same size test as in OnPopulateMesh; if the two differed, the sheet read ahead
            // might not be the one drawn.
            if (sprite != nullptr && sprite->rect.width > 0.0f && sprite->rect.height > 0.0f) {
                return sprite;
            }
        }
    }
    return nullptr;
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vertices)
{
    vertices.Clear();
    // Cleared before the early return, so a graphic without a skeleton doesn't keep reporting its
    // previous sheet.
    m_Sheet = nullptr;
    const Skeleton* skeleton = GetSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    const Canvas* canvas = GetCanvas();
    const float reference =
        canvas != nullptr && canvas->ReferencePixelsPerUnit() > 0.0f ? canvas->ReferencePixelsPerUnit() : 100.0f;
    const Color tint = GetColor() * skeleton->GetColor();
    for (const SkeletonSlot& slot : skeleton->Slots()) {
        const std::shared_ptr<const Sprite> sprite = AttachmentSprite(slot.attachment);
        if (sprite == nullptr || sprite->rect.width <= 0.0f || sprite->rect.height <= 0.0f) {
            continue;
        }
        // The first drawable slot fixes the sheet for the whole mesh. Later slots are compared by
        // texture, so different sprites of one atlas pass.
        if (m_Sheet == nullptr) {
            m_Sheet = sprite;
        } else if (sprite->texture != m_Sheet->texture) {
            continue;
        }
        const SkeletonBone* bone = skeleton->BoneAt(slot.bone);
        const Vector2 at = bone != nullptr ? skeleton->BoneSkeletonPosition(*bone) : Vector2();
        // A sprite at 200 pixels per unit against a reference of 100 gives 2, so a 64 pixel width
        // becomes 32 units before scaling.
        const float ppu = (sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f) / reference;
        const Vector2 size(sprite->rect.width / ppu * skeleton->ScaleX(),
                           sprite->rect.height / ppu * skeleton->ScaleY());
        // The pivot is a fraction of the size: 0.5 of 32 with the bone at 10 spans -6 to 26. A
        // negative scale puts min beyond max and mirrors the picture about the pivot.
        const Vector2 min(at.x - sprite->pivot.x * size.x, at.y - sprite->pivot.y * size.y);
        const Vector2 max = min + size;
        const Vector4 uv = sprite->OuterUV();
        const Color32 colour(tint * slot.color);
        const int start = vertices.CurrentVertCount();
        vertices.AddVert({min.x, min.y, 0.0f}, colour, {uv.x, uv.y, 0, 0});
        vertices.AddVert({min.x, max.y, 0.0f}, colour, {uv.x, uv.w, 0, 0});
        vertices.AddVert({max.x, max.y, 0.0f}, colour, {uv.z, uv.w, 0, 0});
        vertices.AddVert({max.x, min.y, 0.0f}, colour, {uv.z, uv.y, 0, 0});
        vertices.AddTriangle(start, start + 1, start + 2);
        vertices.AddTriangle(start + 2, start + 3, start);
    }
}

Transform& SkeletonGraphic::SkeletonTransform() const { return GetTransform(); }

void SkeletonGraphic::ReadTemplate(TemplateReader& reader, SkeletonGraphic& component)
{
    Graphic::ReadTemplate(reader, component);
    ReadFields(reader, component, component.AnimationTicker::m_Fields.unscaledTime);
}

void SkeletonGraphic::Awake()
{
    // Must come first, because UpcomingSheetSprite finds no slots without a skeleton.
    Initialize(false);
    // The sheet's picture is read with the skeleton, not in its first frame.
    if (FrameRenderer::PreparesAhead()) {
        if (const std::shared_ptr<const Sprite> sheet = UpcomingSheetSprite()) {
            const TextureCache::ReadingAhead ahead;
            TextureCache::Get().View(*sheet);
        }
    }
}

void SkeletonGraphic::OnEnable()
{
    Graphic::OnEnable();
    AnimationClock::Current().Add(*this, *this);
}

void SkeletonGraphic::OnDisable()
{
    AnimationClock::Current().Remove(*this);
    Graphic::OnDisable();
}

void SkeletonGraphic::AnimationTick(float dt) { TickSkeleton(dt); }

} // namespace engine

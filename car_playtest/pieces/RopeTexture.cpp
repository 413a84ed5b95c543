/*
 * Lays, moves and waves a rope. MoveToTarget stores where the end has to go, Update moves the end
 * there and passes it to UpdateEndPoint, which fits the number of segments to the rope and lays
 * them on a straight line. That line is kept in originalPositions, and Update then adds the wave
 * on top of it each frame, also when the end is at rest. Segments are borrowed from
 * RopeSegmentSystem and must go back through DestroyByReset before the rope's object goes.
 */
#include "car_playtest/pieces/RopeTexture.h"

#include "car_playtest/pieces/RopeSegmentSystem.h"
#include "car_playtest/rules/BoardGeometry.h"
#include "car_playtest/rules/BoardingRules.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/tools/EngineExtension.h"

#include <cmath>

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kRetargetSeconds = 0.15f;
const engine::Vector3 kTargetOffset{0.0f, 0.0f, -0.8f};
constexpr float kTargetDepth = 0.1f;

} // namespace

// Copies the settings only. Segments, target and travel stay behind, as two ropes holding the same
// pooled segments would both move them and both give them back.
RopeTexture::RopeTexture(const RopeTexture& other)
    : engine::Component(other),
      overlap(other.overlap),
      amplitudeRatio(other.amplitudeRatio),
      frequency(other.frequency),
      waveCount(other.waveCount),
      type(other.type),
      layerName(other.layerName)
{}

// An end at (3, 4) with the ratio 0.04 gives a length of 5 and an amplitude of 0.2.
float RopeTexture::CurrentAmplitude() const { return std::sqrt(endX * endX + endY * endY) * amplitudeRatio; }

void RopeTexture::MoveToTarget(std::function<engine::Vector3()> targetPos, float duration)
{
    getTargetPos = std::move(targetPos);
    // The travel starts from the present end, so a new target given midway causes no jump.
    moveStartX = endX;
    moveStartY = endY;
    moveStartZ = endZ;
    UpdatePos();
    moveTime = duration;
    moveElapsed = 0.0f;
    isMoving = true;
}

void RopeTexture::UpdatePos()
{
    if (!getTargetPos) {
        return;
    }
    // The segments are children of the rope, so the end is needed in its local space. The first
    // offset is applied in world space, the depth in local space: with an unturned, unscaled rope
    // the end lies 0.9 lower in z than the target.
    const engine::Vector3 local = GetTransform().InverseTransformPoint(getTargetPos() + kTargetOffset);
    moveTargetX = local.x;
    moveTargetY = local.y;
    moveTargetZ = local.z - kTargetDepth;
}

void RopeTexture::OnStartPosChange()
{
    UpdatePos();
    moveTime = kRetargetSeconds;
    // Switches the travel on again even if it had finished; otherwise Update would not lay the
    // segments out anew for the moved start.
    isMoving = true;
}

void RopeTexture::Update()
{
    const float dt = engine::Time::DeltaTime();
    if (isMoving) {
        moveElapsed += dt;
        float x = moveTargetX, y = moveTargetY, z = moveTargetZ;
        // Tested before the division below, so a duration of 0 puts the end on its target at once
        // instead of dividing by zero.
        if (moveElapsed >= moveTime) {
            isMoving = false;
        } else {
            const float t = engine::Mathf::Clamp01(moveElapsed / moveTime);
            x = moveStartX + (moveTargetX - moveStartX) * t;
            y = moveStartY + (moveTargetY - moveStartY) * t;
            z = moveStartZ + (moveTargetZ - moveStartZ) * t;
        }
        endX = x;
        endY = y;
        endZ = z;
        UpdateEndPoint(x, y, z);
    }
    time += dt;
    const std::size_t n = segments.size();
    if (n < 1) {
        return;
    }
    const float amplitude = CurrentAmplitude();
    for (std::size_t i = 0; i < n && i < originalPositions.size(); ++i) {
        const engine::Ref<engine::SpriteRenderer>& segment = segments[i];
        if (!segment || !segment->GetGameObject().ActiveSelf()) {
            continue;
        }
        const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const float wave = std::sin(time * frequency + waveCount * TWO_PI * u);
        // Starts from the stored straight line, not from the segment's present position, so the
        // offsets of successive frames do not add up.
        engine::Vector3 position = originalPositions[i];
        // The factor sin(u * pi) is 0 at u = 0 and u = 1 and 1 in the middle, which pins both
        // ends. With an amplitude of 0.2 the middle swings by up to 0.2 along local x.
        position.x += std::sin(u * CarRules::kPi) * amplitude * wave;
        segment->GetTransform().SetLocalPosition(position);
    }
}

void RopeTexture::UpdateEndPoint(float x, float y, float z)
{
    const int count = CarRules::RopeSegmentCount(x, y, z, overlap, amplitudeRatio);
    if (count != segmentCount) {
        UpdateSegmentCount(count);
    }
    UpdateRopeSegments(x, y, z);
}

void RopeTexture::UpdateSegmentCount(int count)
{
    RopeSegmentSystem& pool = RopeSegmentSystem::Instance();
    // With no layer name, -1 leaves new segments on the layer they have.
    const int layer = layerName.empty() ? -1 : engine::LayerMask::NameToLayer(layerName);
    while (static_cast<int>(segments.size()) < count) {
        engine::SpriteRenderer* segment = pool.GetSegment(type);
        if (segment == nullptr) {
            break;
        }
        segment->GetGameObject().SetParent(&GetGameObject(), false);
        if (layer >= 0) {
            EngineExtension::SetLayerRecursively(segment->GetGameObject(), layer);
        }
        segments.emplace_back(segment);
        lastPositions.emplace_back();
    }
    while (static_cast<int>(segments.size()) > count) {
        // The segment returns under the current type, so type has to stay the same while the rope
        // holds segments, or they land in another colour's queue.
        pool.PutSegment(type, segments.back().Get());
        segments.pop_back();
        lastPositions.pop_back();
    }
    segmentCount = count;
}

void RopeTexture::UpdateRopeSegments(float x, float y, float z)
{
    const std::size_t n = segments.size();
    // A changed number of segments restarts all angles from 0, and they turn towards the line
    // again over the next calls.
    if (originalPositions.size() != n) {
        originalPositions.assign(n, engine::Vector3{});
        lastAngles.assign(n, 0.0f);
        lastPositions.assign(n, engine::Vector3{});
    }
    if (n == 0) {
        return;
    }
    const std::size_t last = n - 1;
    for (std::size_t i = 0; i < n; ++i) {
        // Spreads the segments evenly from start to end: of five, index 2 sits at 2 / 4 = 0.5. A
        // lone segment stays at the start.
        const float t = last > 0 ? static_cast<float>(i) / static_cast<float>(last) : 0.0f;
        originalPositions[i] = {t * x, t * y, t * z};
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i < last) {
            const engine::Vector3 step = originalPositions[i + 1] - originalPositions[i];
            // Less 90 degrees because an unturned segment counts as pointing along +y: a step of
            // (0, 1) gives 0, a step of (1, 0) gives -90.
            const float target = std::atan2(step.y, step.x) * kRadToDeg - 90.0f;
            // Each call closes 30% of the remaining gap: from 0 towards -90 the angle goes to -27,
            // then to -45.9.
            lastAngles[i] += (target - lastAngles[i]) * SMOOTH_SPEED;
        } else {
            // The last segment has no next one to point at, so it takes the angle its neighbour
            // was just given.
            lastAngles[i] = last > 0 ? lastAngles[i - 1] : 0.0f;
        }
        if (const engine::Ref<engine::SpriteRenderer>& segment = segments[i]) {
            engine::Transform& transform = segment->GetTransform();
            transform.SetLocalPosition(originalPositions[i]);
            transform.SetLocalRotation(engine::Quaternion::Euler(0, 0, lastAngles[i]));
        }
    }
}

void RopeTexture::DestroyByReset()
{
    RopeSegmentSystem& pool = RopeSegmentSystem::Instance();
    // Comes before Destroy: PutSegment moves each segment under the pool, and one still below the
    // rope would be destroyed with it.
    for (const engine::Ref<engine::SpriteRenderer>& segment : segments) {
        pool.PutSegment(type, segment.Get());
    }
    segments.clear();
    segmentCount = 0;
    engine::Destroy(GetGameObject());
}

void RopeTexture::SetLayer(const std::string& newLayerName)
{
    // The name is stored for segments taken later, which UpdateSegmentCount puts on the same
    // layer. An unknown name leaves the present objects as they are.
    layerName = newLayerName;
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer >= 0) {
        EngineExtension::SetLayerRecursively(GetGameObject(), layer);
    }
}

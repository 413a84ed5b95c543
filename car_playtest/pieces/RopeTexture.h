#pragma once
// RopeTexture: the rope between a boarding passenger and its car: a chain of small sprites from the
// shared pool of its colour, laid on the straight line from the rope's own position (its start) to its
// end, and waved by a travelling sine that keeps both ends fixed. The end travels to where the car's
// node is; the start follows the passenger's parts as they board.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
} // namespace engine

/// One rope.
class RopeTexture : public engine::Component {
public:
    RopeTexture() = default;
    RopeTexture(const RopeTexture& other);

    /// The rope's end in its local space.
    float endX = 0.0f;
    float endY = 0.0f;
    float endZ = 0.0f;
    float overlap = 0.25f;
    float amplitudeRatio = 0.04f;
    float frequency = 20.0f;
    float waveCount = 1.0f;
    /// Pool key and colour of the segments (the passenger's colour value).
    int type = 1;
    static constexpr float SEGMENT_SIZE = 0.32f;
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float SMOOTH_SPEED = 0.3f;
    std::vector<engine::Ref<engine::SpriteRenderer>> segments;
    std::vector<engine::Vector3> originalPositions;
    int segmentCount = 0;
    float time = 0.0f;
    std::vector<float> lastAngles;
    std::vector<engine::Vector3> lastPositions;
    bool isMoving = false;
    float moveStartX = 0.0f;
    float moveStartY = 0.0f;
    float moveStartZ = 0.0f;
    float moveTargetX = 0.0f;
    float moveTargetY = 0.0f;
    float moveTargetZ = 0.0f;
    float moveTime = 0.0f;
    float moveElapsed = 0.0f;
    std::function<engine::Vector3()> getTargetPos;
    std::string layerName;

    float EndX() const { return endX; }
    void SetEndX(float value) { endX = value; }
    float EndY() const { return endY; }
    void SetEndY(float value) { endY = value; }
    float EndZ() const { return endZ; }
    void SetEndZ(float value) { endZ = value; }
    float AmplitudeRatio() const { return amplitudeRatio; }
    void SetAmplitudeRatio(float value) { amplitudeRatio = value; }
    float Frequency() const { return frequency; }
    void SetFrequency(float value) { frequency = value; }
    float WaveCount() const { return waveCount; }
    void SetWaveCount(float value) { waveCount = value; }
    /// The wave's amplitude: the planar length of the rope times amplitudeRatio (z does not count).
    float CurrentAmplitude() const;
    float GetCurrentAmplitude() const { return CurrentAmplitude(); }

    /// The end travels from where it is to where getTargetPos says over duration.
    void MoveToTarget(std::function<engine::Vector3()> targetPos, float duration);
    /// The start moved: the end aims again at its target in 0.15 s (the travel's start and elapsed time
    /// are kept, so after a finished travel the end jumps there on the next frame).
    void OnStartPosChange();
    /// The travel target from the target point, in the rope's local space, a little in front of it.
    void UpdatePos();
    /// Sets the end and re-lays the segments (their number follows the length).
    void UpdateEndPoint(float x, float y, float z);
    void UpdateSegmentCount(int count);
    void UpdateRopeSegments(float x, float y, float z);
    /// Returns every segment to the pool and destroys the rope.
    void DestroyByReset();
    void SetType(int newType) { type = newType; }
    int GetType() const { return type; }
    /// Puts the rope and everything below it on a render layer by name.
    void SetLayer(const std::string& newLayerName);

protected:
    void Update() override;
};

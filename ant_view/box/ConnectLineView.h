#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>

class AntBoxView;

namespace engine {
class Mesh;
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on a ConnectLineView (see ReadTemplate).
struct ConnectLineViewFields {
    float _width = 0.4f;
    float _zOffset = -0.5f;

    bool operator==(const ConnectLineViewFields&) const = default;
};

// The two boxes a band joins and the quads drawn between them; a copy starts without them.
struct ConnectLineViewRuntime {
    using Quad = std::array<engine::Vector3, 4>;

    engine::Ref<AntBoxView> _boxA;
    engine::Ref<AntBoxView> _boxB;
    engine::Ref<engine::Transform> _segmentA;
    engine::Ref<engine::Transform> _segmentB;
    std::shared_ptr<engine::Mesh> _meshA;
    std::shared_ptr<engine::Mesh> _meshB;
    std::int32_t _lastColorA = -1;
    std::int32_t _lastColorB = -1;
    Quad _vertsA{};
    Quad _vertsB{};
};

// The band between the two boxes of a connected pair: two flat quads, each from one box to the middle
// and in that box's colour (or the question colour while the box hides its colour). Both quads are
// rebuilt every frame, so the band follows the boxes wherever they move.
class ConnectLineView : public engine::Component,
                        private ConnectLineViewFields,
                        private engine::RuntimeOnly<ConnectLineViewRuntime> {
public:
    using Fields = ConnectLineViewFields;
    static constexpr const char* QuestionMatPath = "Ant/ConnectLineMat/ConnectLine_Question";
    // The material key of a half whose box hides its colour.
    static constexpr std::int32_t QuestionKey = 2147483647;

    ConnectLineView() = default;
    ConnectLineView(const ConnectLineView& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Init(AntBoxView* boxA, AntBoxView* boxB);
    bool IsEndpoint(const AntBoxView* box) const;

    engine::Transform* SegmentA() const { return _segmentA.Get(); }
    engine::Transform* SegmentB() const { return _segmentB.Get(); }
    const engine::Mesh* MeshA() const { return _meshA.get(); }
    const engine::Mesh* MeshB() const { return _meshB.get(); }
    std::int32_t LastColorA() const { return _lastColorA; }
    std::int32_t LastColorB() const { return _lastColorB; }

    static void ReadTemplate(engine::TemplateReader& reader, ConnectLineView& view);

protected:
    void LateUpdate() override;

private:
    using Quad = ConnectLineViewRuntime::Quad;

    std::shared_ptr<engine::Mesh> CreateSegmentMesh(engine::Transform* segment);
    void UpdateSegmentMesh(engine::Mesh& mesh, engine::Transform& segment, Quad& verts, const engine::Vector3& from,
                           const engine::Vector3& to) const;
    static void ApplySegmentMaterial(engine::Transform* segment, const AntBoxView& box, std::int32_t& lastColor);
};

#include "foundation/components/FontBeat.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/TextGraphic.h"

#include <cmath>

FontBeat::FontBeat(const FontBeat& other)
    : engine::BaseMeshEffect(other),
      StartIndex(other.StartIndex),
      EndIndex(other.EndIndex),
      Speed(other.Speed),
      Density(other.Density),
      Magnitude(other.Magnitude)
{}

void FontBeat::Start() { m_text = GetComponent<engine::TextGraphic>(); }

void FontBeat::Update()
{
    // The bob follows the clock, so the text's mesh is stale every frame.
    if (m_text) {
        m_text->SetVerticesDirty();
    }
}

void FontBeat::ModifyMesh(engine::VertexHelper& helper)
{
    vertices = helper.GetUIVertexStream();
    newVerts.clear();
    newVerts.reserve(vertices.size());
    const float t = static_cast<float>(engine::Time::TimeSinceLevelLoad());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        engine::UIVertex vertex = vertices[i];
        const int character = static_cast<int>(i / 6);
        if (character >= StartIndex && character < EndIndex) {
            const float lift = Magnitude * std::sin(t * Speed + Density * static_cast<float>(character));
            vertex.position += engine::Vector3(1.0f, lift, 1.0f);
        }
        newVerts.push_back(vertex);
    }
    helper.Clear();
    helper.AddUIVertexTriangleStream(newVerts);
}

void FontBeat::ReadTemplate(engine::TemplateReader& reader, FontBeat& effect)
{
    reader("StartIndex", effect.StartIndex)("EndIndex", effect.EndIndex)("Speed", effect.Speed);
    reader("Density", effect.Density)("Magnitude", effect.Magnitude);
}

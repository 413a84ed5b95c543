/*
 * Bobs a range of characters on a sine wave driven by the level clock. Update marks the text dirty
 * each frame, and ModifyMesh then copies the triangle stream, shifts the chosen vertices and
 * writes the stream back. The two vertex buffers are members, reused from one rebuild to the next.
 */
#include "foundation/components/FontBeat.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/TextGraphic.h"

#include <cmath>

void FontBeat::Start() { m_Runtime.text = GetComponent<engine::TextGraphic>(); }

void FontBeat::Update()
{
    // The bob follows the clock, so the text's mesh is stale every frame.
    if (m_Runtime.text) {
        m_Runtime.text->SetVerticesDirty();
    }
}

void FontBeat::ModifyMesh(engine::VertexHelper& helper)
{
    m_Runtime.vertices = helper.GetUIVertexStream();
    m_Runtime.newVerts.clear();
    m_Runtime.newVerts.reserve(m_Runtime.vertices.size());
    const float t = static_cast<float>(engine::Time::TimeSinceLevelLoad());
    for (std::size_t i = 0; i < m_Runtime.vertices.size(); ++i) {
        engine::UIVertex vertex = m_Runtime.vertices[i];
        // The stream holds two triangles, six vertices, per character, so StartIndex 2 and
        // EndIndex 4 move vertices 12 to 23.
        const int character = static_cast<int>(i / 6);
        if (character >= StartIndex && character < EndIndex) {
            // Density is the phase step in radians between neighbours: at 0.5, character 2 is 1
            // radian from character 0.
            const float lift = Magnitude * std::sin(t * Speed + Density * static_cast<float>(character));
            vertex.position += engine::Vector3(1.0f, lift, 1.0f);
        }
        m_Runtime.newVerts.push_back(vertex);
    }
    // The old mesh is dropped first, or the moved copy would be added to it.
    helper.Clear();
    helper.AddUIVertexTriangleStream(m_Runtime.newVerts);
}

void FontBeat::ReadTemplate(engine::TemplateReader& reader, FontBeat& effect)
{
    reader("StartIndex", effect.StartIndex)("EndIndex", effect.EndIndex)("Speed", effect.Speed);
    reader("Density", effect.Density)("Magnitude", effect.Magnitude);
}

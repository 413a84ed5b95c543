/*
 * Turns a graphic's triangle stream into five layers: four shifted, recoloured copies, then the
 * original. ModifyMesh takes the stream out of the helper, builds the new one beside it and puts
 * that back in its place.
 */
#include "engine/ui/Outline.h"

#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/VertexHelper.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

void Outline::ModifyMesh(VertexHelper& vertices)
{
    const std::vector<UIVertex> original = vertices.GetUIVertexStream();
    std::vector<UIVertex> stream;
    stream.reserve(original.size() * 5);
    const Vector2 d = m_Fields.effectDistance;
    // A negative component only changes the order: the default (1, -1) still gives all four
    // diagonals.
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    // The outline's colour depends only on the vertex's alpha byte: converted once per byte seen.
    std::array<Color32, 256> colours;
    std::bitset<256> known;
    auto colourFor = [&](std::uint8_t graphicAlpha) {
        // Without the graphic's alpha every vertex shares slot 0, so one conversion serves the
        // whole mesh.
        const std::size_t key = m_Fields.useGraphicAlpha ? graphicAlpha : 0;
        if (!known[key]) {
            // An effect alpha of 0.5 over a vertex alpha of 51 gives 0.5 * 0.2 = 0.1.
            const float alpha = m_Fields.useGraphicAlpha
                                    ? m_Fields.effectColor.a * (static_cast<float>(graphicAlpha) / 255.0f)
                                    : m_Fields.effectColor.a;
            colours[key] = Color32(m_Fields.effectColor.WithAlpha(alpha));
            known[key] = true;
        }
        return colours[key];
    };
    for (const Vector2& offset : offsets) {
        for (UIVertex vertex : original) {
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
            vertex.color = colourFor(vertex.color.a);
            stream.push_back(vertex);
        }
    }
    // The original goes last so that it draws over its outline.
    stream.insert(stream.end(), original.begin(), original.end());
    vertices.Clear();
    vertices.AddUIVertexTriangleStream(stream);
}

void Outline::ReadTemplate(TemplateReader& reader, Outline& outline)
{
    reader("effectColor", outline.m_Fields.effectColor)("effectDistance", outline.m_Fields.effectDistance)(
        "useGraphicAlpha", outline.m_Fields.useGraphicAlpha);
}

} // namespace engine

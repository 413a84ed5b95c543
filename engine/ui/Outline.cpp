#include "engine/ui/Outline.h"

#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/VertexHelper.h"

#include <vector>

namespace engine {

void Outline::ModifyMesh(VertexHelper& vertices)
{
    const std::vector<UIVertex> original = vertices.GetUIVertexStream();
    std::vector<UIVertex> stream;
    stream.reserve(original.size() * 5);
    const Vector2 d = m_EffectDistance;
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    for (const Vector2& offset : offsets) {
        for (UIVertex vertex : original) {
            const float alpha =
                m_UseGraphicAlpha ? m_EffectColor.a * (static_cast<float>(vertex.color.a) / 255.0f) : m_EffectColor.a;
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
            vertex.color = Color32(m_EffectColor.WithAlpha(alpha));
            stream.push_back(vertex);
        }
    }
    stream.insert(stream.end(), original.begin(), original.end());
    vertices.Clear();
    vertices.AddUIVertexTriangleStream(stream);
}

void Outline::ReadTemplate(TemplateReader& reader, Outline& outline)
{
    reader("effectColor", outline.m_EffectColor)("effectDistance", outline.m_EffectDistance)("useGraphicAlpha",
                                                                                             outline.m_UseGraphicAlpha);
}

} // namespace engine

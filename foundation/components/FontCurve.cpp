/*
 * Lifts text vertices by a curve sampled across the element's width. Waking and enabling bind the
 * rectangle and stretch the curve to it; ModifyMesh repeats the stretch if the width has changed,
 * then samples the curve for each vertex.
 */
#include "foundation/components/FontCurve.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <vector>

void FontCurve::Awake()
{
    m_Runtime.elementRect = engine::RectTransform::Of(GetGameObject());
    FitCurveToWidth();
}

void FontCurve::OnEnable()
{
    m_Runtime.elementRect = engine::RectTransform::Of(GetGameObject());
    FitCurveToWidth();
}

void FontCurve::FitCurveToWidth()
{
    const engine::RectTransform* rect = m_Runtime.elementRect.Get();
    if (rect == nullptr || curve.Length() == 0) {
        return;
    }
    const int last = curve.Length() - 1;
    // This is a copy of the key, so the new time takes effect only through MoveKey.
    engine::Keyframe key = curve.Keys()[static_cast<std::size_t>(last)];
    key.time = rect->GetRect().width;
    curve.MoveKey(last, key);
    // Recorded only after a successful fit, so an empty curve is tried again at each rebuild.
    m_Runtime.fittedWidth = rect->GetRect().width;
}

void FontCurve::ModifyMesh(engine::VertexHelper& helper)
{
    const engine::RectTransform* rect = m_Runtime.elementRect.Get();
    if (!IsActiveAndEnabled() || rect == nullptr) {
        return;
    }
    // The toolkit tells no one of a size change; the mesh is rebuilt after one, so check here.
    const float width = rect->GetRect().width;
    if (width != m_Runtime.fittedWidth) {
        // The fit must come before the sampling below, which expects the last key at the right
        // edge.
        FitCurveToWidth();
    }
    std::vector<engine::UIVertex> stream = helper.GetUIVertexStream();
    // Vertex x is measured from the pivot, while the curve starts at the left edge. With width 200
    // and pivot 0.5 the offset is 100, so x from -100 to 100 samples the curve from 0 to 200.
    const float pivotOffset = width * rect->Pivot().x;
    for (engine::UIVertex& vertex : stream) {
        vertex.position.y += curve.Evaluate(vertex.position.x + pivotOffset) * curveMultiplier;
    }
    helper.Clear();
    helper.AddUIVertexTriangleStream(stream);
}

void FontCurve::ReadTemplate(engine::TemplateReader& reader, FontCurve& effect)
{
    reader("curve", effect.curve)("curveMultiplier", effect.curveMultiplier);
}

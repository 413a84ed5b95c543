/*
 * Bends text by moving the corners of each character quad in place. It relies on four consecutive
 * vertices per character and leaves their other attributes as they were.
 */
#include "foundation/components/CircleTextEx.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/VertexHelper.h"
#include "foundation/components/MeshEffectMath.h"

#include <array>

void CircleTextEx::ModifyMesh(engine::VertexHelper& vertices)
{
    const int count = vertices.CurrentVertCount();
    if (!IsActiveAndEnabled() || radius == 0 || count < 4) {
        return;
    }
    // Whole quads only: with 10 vertices the quads start at 0 and 4, and the last two vertices
    // stay untouched.
    for (int first = 0; first + 3 < count; first += 4) {
        std::array<engine::UIVertex, 4> quad;
        std::array<engine::Vector3, 4> corners;
        for (int k = 0; k < 4; ++k) {
            quad[k] = vertices.PopulateUIVertex(first + k);
            corners[k] = quad[k].position;
        }
        // The four corners go in together because the character is turned as one piece.
        MeshEffectMath::BendQuadOntoCircle(corners, static_cast<float>(radius), spaceCoff);
        for (int k = 0; k < 4; ++k) {
            quad[k].position = corners[k];
            vertices.SetUIVertex(quad[k], first + k);
        }
    }
}

void CircleTextEx::ReadTemplate(engine::TemplateReader& reader, CircleTextEx& effect)
{
    reader("radius", effect.radius)("spaceCoff", effect.spaceCoff);
}

/*
 * Hit-tests a UI element against its rectangle and builds the mesh it would draw. Mesh building
 * runs in a fixed order: clear, let the virtual OnPopulateMesh fill in the shape, then pass the
 * result through the object's mesh effects. The rectangle is looked up on the object at each use,
 * and a missing one means no hits and a default Rect for the mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const
{
    Canvas* found = nullptr;
    for (const GameObject* object = &GetGameObject(); object != nullptr && found == nullptr;
         object = object->Parent()) {
        object->ForEachComponent<Canvas>([&found](Canvas& canvas) {
            // The visitor cannot end the component loop, so the null test is what keeps the first
            // enabled canvas when an object has several.
            if (found == nullptr && canvas.Enabled()) {
                found = &canvas;
            }
        });
    }
    return found;
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const
{
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera) &&
           IsRaycastLocationValid(screenPoint, eventCamera);
}

void Graphic::Awake()
{
    if (GetRectTransform() == nullptr) {
        Log::Warning("\"" + GetGameObject().Path() +
                     "\" shows a UI graphic without a rectangle: give it a \"rect\" block");
    }
}

Rect Graphic::GetPixelAdjustedRect() const
{
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->GetRect() : Rect{};
}

void Graphic::GenerateMesh(VertexHelper& vertices)
{
    // An override of OnPopulateMesh that only appends still starts from an empty mesh.
    vertices.Clear();
    OnPopulateMesh(vertices);
    for (BaseMeshEffect* effect : GetGameObject().GetComponents<BaseMeshEffect>()) {
        if (effect->IsActiveAndEnabled()) {
            // Effects run in turn on the same vertices, so each one works on what the previous one
            // left.
            effect->ModifyMesh(vertices);
        }
    }
}

void Graphic::OnPopulateMesh(VertexHelper& vertices)
{
    const Rect r = GetPixelAdjustedRect();
    const Color32 colour(m_Fields.color);
    vertices.Clear();
    vertices.AddVert({r.XMin(), r.YMin(), 0.0f}, colour, {0, 0, 0, 0});
    vertices.AddVert({r.XMin(), r.YMax(), 0.0f}, colour, {0, 1, 0, 0});
    vertices.AddVert({r.XMax(), r.YMax(), 0.0f}, colour, {1, 1, 0, 0});
    vertices.AddVert({r.XMax(), r.YMin(), 0.0f}, colour, {1, 0, 0, 0});
    // Corners run lower left, upper left, upper right, lower right; both triangles share the
    // diagonal 0-2. The indices count from the Clear above.
    vertices.AddTriangle(0, 1, 2);
    vertices.AddTriangle(2, 3, 0);
}

void Graphic::ReadTemplate(TemplateReader& reader, Graphic& graphic)
{
    reader("color", graphic.m_Fields.color)("raycastTarget", graphic.m_Fields.raycastTarget);
    if (reader.Has("material")) {
        std::string path;
        reader("material", path);
        if (!path.empty()) {
            // An empty path keeps the current material, whereas a failed load has already replaced
            // it with null when the failure is reported.
            graphic.m_Fields.material = Material::Load(path);
            if (graphic.m_Fields.material == nullptr) {
                reader.Fail("material \"" + path + "\" could not be loaded");
            }
        }
    }
}

} // namespace engine
